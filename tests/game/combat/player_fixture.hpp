#pragma once
#include <memory>
#include <string>

#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "game/combat/anime_event_receiver.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/weapon_hit.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_input_bridge.hpp"
#include "game/framework/object_pool.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_player_state.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {

/// The test stage with no device backend (the game's reset leaves the engine's alone) and no
/// window open.
class PlayerWorld : public TestStageWorld {
 protected:
  void SetUp() override {
    eng::InputSystem::ResetForTests();
    TestStageWorld::SetUp();
  }
  void TearDown() override {
    TestStageWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }

  /// `dmg` raised by the worn treasures' melee damage (attribute 5), as the player's melee hits
  /// are: the stage's set-up wears a weapon that always has some.
  static float Melee(float dmg) { return dmg * (1 + TreasuresManager::treasuresAttr().GetAttr(5)); }

  /// Replays `file` (a path from the source tree's root) through the scripted device backend.
  static void ReplayFile(const std::string& file) {
    auto script = std::make_unique<eng::ScriptedInput>();
    ASSERT_TRUE(script->LoadFile(file)) << file;
    eng::InputSystem::SetBackend(std::move(script));
  }

  /// The stage with the player alone at `pos`, or with the characters of `others` too, set up
  /// and settled on the ground, with GameInput started and the controller's input lock over.
  CharacterEntity* StartPlayer(eng::Vec3 pos, std::vector<TestStageSpawn> others = {}) {
    others.insert(others.begin(), Player(pos));
    Start(others);
    Seconds(0.5f);
    EXPECT_TRUE(GameInput::IsReady());
    return Char(0);
  }

  /// A virtual key as the touch controls press it: down, then held the next frame.
  static void TouchDown(GameInput::KeyArray& key) { GameInput::SetKeyDown(key); }
  static void TouchHold(GameInput::KeyArray& key) { GameInput::SetKeyHold(key); }
  static void TouchUp(GameInput::KeyArray& key) { GameInput::SetKeyUp(key); }
  static void TouchDown(eng::KeyCode code) { GameInput::SetKeyDown(code); }
  static void TouchHold(eng::KeyCode code) { GameInput::SetKeyHold(code, false); }
  static void TouchUp(eng::KeyCode code) { GameInput::SetKeyUp(code, false); }
  /// Entry `entry` of the move binding: 0 up, 1 right, 2 down, 3 left.
  static eng::KeyCode MoveCode(int entry) { return GameInput::moveKey()[static_cast<std::size_t>(entry)]; }
  /// Presses a key for one frame, then holds it for `heldFrames` more.
  void Tap(GameInput::KeyArray& key, int heldFrames = 0) {
    TouchDown(key);
    Frames(1);
    TouchHold(key);
    Frames(heldFrames);
    TouchUp(key);
  }

  static AnimeEventReceiver* Receiver(CharacterEntity* c) {
    eng::Transform* anime = c->transform().Find("Anime");
    return anime ? anime->sceneObject()->Get<AnimeEventReceiver>() : nullptr;
  }
  static WeaponHit* Weapon(CharacterEntity* c) {
    eng::Transform* w = c->transform().Find("Anime/WeaponRoot/Weapon");
    return w ? w->sceneObject()->Get<WeaponHit>() : nullptr;
  }
};

}  // namespace combat_test
