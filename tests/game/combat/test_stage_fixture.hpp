#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/tile_map.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/devtools/test_stage_setup.hpp"
#include "game/framework/game_manager.hpp"
#include "tests/support/game_world.hpp"

namespace combat_test {

/// The real test stage from the built content pack, with the characters a test asks for
/// instead of the stage's own. The room (painted from its position, (-14, -14)): floor top at
/// y = -4 from x = -11 to 47, a ledge (x 6 to 20, top y = -1), a wall pillar (x -9 to -8, y -4
/// to 0) and a low one (x 39 to 40, y -4 to -2), one-way platforms (x -3 to 3, top y = 1; x 27
/// to 33, top y = 0), ceiling at y = 6; the floor is solid from y = -14 to -4, the outer walls
/// three cells thick.
class TestStageWorld : public testing_support::GameWorld {
 protected:
  static constexpr float kFloorY = -4;
  static constexpr float kLedgeY = -1;
  static constexpr float kLedgeLeft = 6;
  static constexpr float kPillarRight = -8;

  void SetUp() override {
    GameWorld::SetUp();
    ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
    setup = eng::Scene::FindFirst<TestStageSetup>();
    ASSERT_NE(setup, nullptr);
  }

  /// A fresh stage, for tables whose cases each need one.
  void Restart() {
    TearDown();
    SetUp();
  }
  /// Replaces the stage's characters by `spawns` and runs the first frame, which sets them up.
  void Start(std::vector<TestStageSpawn> spawns) {
    setup->spawns = std::move(spawns);
    Frames(1);
  }
  static TestStageSpawn At(const std::string& name, eng::Vec3 pos, const std::string& team = "Team2") {
    return {"Prefabs/Characters/" + name, team, pos};
  }
  static TestStageSpawn Player(eng::Vec3 pos) { return At("PlayerChar", pos, "Team1"); }

  /// A one-cell-high block of terrain tagged `tag`, cells x to x + width - 1 on row y.
  static void Block(const std::string& tag, int x, int width, int y) {
    eng::SceneObject* o = eng::SceneObject::Create(tag + "Block");
    o->tag = tag;
    auto* map = o->Add<eng::TileMap>();
    map->origin = {x, y};
    map->rows = {std::string(static_cast<std::size_t>(width), '#')};
    map->palette.entries = {{'#', 0}};
    o->Add<eng::TileMapCollider>();
  }
  /// Runs `fn` at every fixed step from now on, after the characters' own work.
  static void EachStep(std::function<void()> fn) { GameManager::AddFixedUpdate(GameAction::Once(std::move(fn))); }

  CharacterEntity* Char(std::size_t i) const {
    return i < BattleManager::entityList.size() ? BattleManager::entityList[i].Get() : nullptr;
  }
  static eng::Vec3 Pos(const CharacterEntity* c) { return c->transform().position(); }
  /// Runs whole fixed steps' worth of frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  TestStageSetup* setup = nullptr;
};

}  // namespace combat_test
