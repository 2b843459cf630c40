#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/configs.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/devtools/test_stage_goods.hpp"
#include "game/devtools/test_stage_setup.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "tests/support/game_world.hpp"

namespace combat_test {

/// One character a test places in the test stage: a template under a team folder of
/// "BattleObjects/Characters" at a position.
struct TestStageSpawn {
  std::string templatePath;  // "Prefabs/Characters/PlayerChar"
  std::string team = "Team1";
  eng::Vec3 position;
};

/// The built content's template map, read now as a run's later scenes find it, so the game
/// manager's start-up (and with it the battle manager's set-up) runs as a scene loads.
inline void LoadTemplateMap() {
  auto file = eng::Assets::Load<eng::BinaryAsset>("library");
  ASSERT_NE(file, nullptr) << "the built content has no library.data";
  auto map = eng::nrbf::Deserialize<eng::Dictionary<std::string, std::string>>(file->bytes);
  ASSERT_TRUE(map && map.Value());
  ObjectPool::nameDic = std::move(*map.Value());
}

/// The real test stage from the built content pack, with the characters a test asks for
/// instead of the stage's own. The room (painted from its position, (-14, -14)): floor top at
/// y = -4 from x = -11 to 47, a ledge (x 6 to 20, top y = -1), a brick pillar (x -9 to -8, y -4
/// to 0, wall at the sides, ground on top) and a low one (x 39 to 40, y -4 to -2), one-way
/// platforms (x -3 to 3, top y = 1; x 27 to 33, top y = 0), ceiling at y = 6; the floor is solid
/// from y = -14 to -4, the outer walls three cells thick. Its characters stand under
/// "BattleObjects/Characters".
class TestStageWorld : public testing_support::GameWorld {
 protected:
  static constexpr float kFloorY = -4;
  static constexpr float kLedgeY = -1;
  static constexpr float kLedgeLeft = 6;
  static constexpr float kPillarRight = -8;

  void SetUp() override {
    GameWorld::SetUp();
    LoadTemplateMap();
    // While its story page is unread a chest may come up as the story paper instead: tests
    // that keep the chests read every page first, so the stage's chests are always chests.
    if (stageChests) ReadEveryStoryPage();
    ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
    setup = eng::Scene::FindFirst<TestStageSetup>();
    ASSERT_NE(setup, nullptr);
    // The stage's start shower of coins and souls flies at random, sounds as it lands and is
    // picked up, and takes its work off the update list mid-pass (so later work misses a frame):
    // only the tests about it keep it.
    if (!stageDrops)
      if (TestStageDrops* drops = eng::Scene::FindFirst<TestStageDrops>()) drops->gold = drops->souls = 0;
    // The stage's chests (one may be the story paper) arm their prompt on the interact keys as
    // the player comes by: only the tests about them keep them. They are destroyed, not pooled,
    // so no idle pickup of the stage's is reused for a test's own.
    if (!stageChests)
      if (eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects"))
        if (eng::Transform* placed = battle->transform.Find("Treasures")) Sundries::ChildClear(placed, true);
    // Likewise the stage's own treasures, due half a second in, would lie among a test's.
    if (!stageTreasures) {
      TreasuresEntity::CancelPendingSpawns();
      if (TestStageGoods* goods = eng::Scene::FindFirst<TestStageGoods>()) goods->treasure = 0;
    }
    // Queued before the stage registers its characters, so this runs ahead of their steps.
    EachStep([this] {
      if (stillMonsters) StillMonsters();
    });
  }

  static void ReadEveryStoryPage() {
    const JsonData pages = Configs::story.jsonData();
    for (int i = 0; i < pages.Count(); ++i)
      if (auto key = pages.KeyAt(i))
        if (auto row = Configs::story.Item(key.Value())) FlagSaveData::SetFlag(row->flagName, 1);
  }
  /// A fresh stage, for tables whose cases each need one.
  void Restart() {
    TearDown();
    SetUp();
  }
  /// Replaces the stage's characters by `spawns`, sets them up and runs the first frame.
  void Start(const std::vector<TestStageSpawn>& spawns) {
    Place(spawns);
    Frames(1);
  }
  /// Replaces the stage's characters by `spawns`, equips the stage's treasures and registers
  /// the characters as the battle manager does for the stage's own.
  void Place(const std::vector<TestStageSpawn>& spawns) {
    Replace(spawns);
    ASSERT_TRUE(BattleManager::isInit) << "the stage started without the battle manager";
    setup->SetUp();
    BattleManager::initEntity(false);
    // The set-up switches each character off for 0.05 s; tests start them at once, so every
    // test counts its frames from a standing start.
    for (const auto& r : BattleManager::entityList)
      if (CharacterEntity* c = r.Get()) c->sceneObject()->SetActive(true);
    if (stillMonsters) StillMonsters();
  }
  /// Takes the AI off every registered monster, so it stands where it was put.
  static void StillMonsters() {
    for (const auto& r : BattleManager::entityList)
      if (CharacterEntity* c = r.Get(); c && c->teamId != 0) c->aiCtrl.reset();
  }
  static void Replace(const std::vector<TestStageSpawn>& spawns) {
    eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects");
    ASSERT_NE(battle, nullptr);
    // The stage's own characters go, switched off (as the set-up leaves them a moment) or not.
    for (const char* team : {"Characters/Team1", "Characters/Team2"})
      if (eng::Transform* folder = battle->transform.Find(team)) {
        std::vector<eng::SceneObject*> old;
        for (const auto& child : folder->sceneObject()->children()) old.push_back(child.get());
        for (eng::SceneObject* o : old) eng::DestroyNow(o);
      }
    for (const TestStageSpawn& s : spawns) {
      eng::Transform* team = battle->transform.Find("Characters/" + s.team);
      ASSERT_NE(team, nullptr) << s.team;
      eng::SceneObject* obj = eng::Templates::Spawn(s.templatePath, team->sceneObject());
      ASSERT_NE(obj, nullptr) << s.templatePath;
      obj->transform.SetPosition(s.position);
    }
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
  /// Monsters stand still (no AI) unless a test about the AI clears this before placing them.
  bool stillMonsters = true;
  /// The stage drops its start coins and souls only when a test sets this before SetUp.
  bool stageDrops = false;
  /// The stage keeps its chests only when a test sets this before SetUp.
  bool stageChests = false;
  /// The stage's markers place their treasures, and markers a test adds theirs, only when a
  /// test sets this before SetUp.
  bool stageTreasures = false;
  /// The treasures lying in the stage, in hierarchy order (markers are not set up as pickups).
  static std::vector<TreasuresEntity*> Pickups() {
    std::vector<TreasuresEntity*> out;
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (t->isInit) out.push_back(t);
    return out;
  }
};

}  // namespace combat_test
