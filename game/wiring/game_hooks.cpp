/*
 * Connects the framework to the game's subsystems by filling hook lists and request handlers with
 * small lambdas. The scene-start steps return a bool, and false ends start-up; the frame,
 * fixed-step and scene-clear steps return nothing. Each list is cleared before it is filled, so a
 * second install does not double the work. The order of the Add calls matters, for example in
 * naming the stage before choosing its music.
 */
#include "game/wiring/game_hooks.hpp"

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/screen.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_manager.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/holad_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/traps_needling.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/skill_data_manager.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/wiring/game_quit.hpp"

namespace {

using Manager = GameManager::ManagerType;

// The list holds plain function pointers, so these lambdas cannot capture anything; what varies by
// scene comes in through the GameManager argument.
void FillSceneStart(HookList<bool (*)(GameManager&)>& list) {
  list.Clear();
  list.Add("UI_GameInput.init", [](GameManager&) {
    eng::SceneObject* canvas = ObjectPool::Instantiate("GameInputCanavs", nullptr);
    // The pool logged the missing template; start-up ends at this step.
    if (!canvas) return false;
    // A canvas without a UI_GameInput still returns true; only a missing canvas stops start-up.
    if (auto* input = canvas->GetInChildren<UI_GameInput>()) input->init();
    return true;
  });
  list.Add("HoladManager.init", [](GameManager&) {
    HoladManager::init();
    return true;
  });
  list.Add("CharacterManager.init", [](GameManager&) {
    CharacterManager::init();
    return true;
  });
  list.Add("SkillDataManager.init", [](GameManager&) {
    SkillDataManager::init();
    return true;
  });
  list.Add("GameInput.init", [](GameManager&) {
    GameInput::init();
    return true;
  });
  list.Add("AudioManager.instance", [](GameManager&) {
    AudioManager::instance();  // made from its template on the run's first scene
    return true;
  });
  // A battle scene names its stage first, so the music comes from the stage's scene row.
  list.Add("LevelSaveData.UpScene", [](GameManager& gm) {
    if (gm.managerType == Manager::Battle) LevelSaveData::body->UpScene(eng::Scenes::ActiveName());
    return true;
  });
  list.Add("AudioManager.DefaultBGM", [](GameManager&) {
    AudioManager::DefaultBGM();
    return true;
  });
  // Comes after UpScene, so the stage is already named when battle start-up begins. Other scene
  // types pass through with true.
  list.Add("BattleManager.init", [](GameManager& gm) {
    if (gm.managerType == Manager::Battle) BattleManager::init();
    return true;
  });
  list.Add("UIManager.init", [](GameManager& gm) {
    // There is no default case, so a compiler can warn when a new ManagerType is not handled.
    // Battle and loading scenes skip UIManager::init here.
    switch (gm.managerType) {
      case Manager::Story:
      case Manager::City:
      case Manager::Map:
      case Manager::login: UIManager::init(); break;
      case Manager::Battle:
      case Manager::loading: break;
    }
    return true;
  });
}

void FillFrame(GameManager::Hooks& hooks) {
  hooks.frameStart.Clear();
  hooks.frameStart.Add("UIManager.Update", [] { UIManager::Update(); });
  hooks.frameStart.Add("GameInput.Update", [] { GameInput::Update(); });
  // The delta is read when the hook runs, not when the list is filled, so each frame passes its
  // own value.
  hooks.frameStart.Add("UIAnimeManager.Update", [] { UIAnimeManager::Update(eng::Clock::frameDelta); });
  hooks.frameEnd.Clear();
  hooks.frameEnd.Add("UIHelper.FollowSceneTarget.Update", [] { UIHelper::FollowSceneTarget::Update(); });
  hooks.frameEnd.Add("UIHelper.Shake.Update", [] { UIHelper::Shake::Update(); });
  hooks.trapUpdate.Clear();
  hooks.trapUpdate.Add("Traps_Needling.hitCdTime", [] {
    // One static cooldown serves the whole trap class and is counted down here, not by each trap.
    // It stops at or below zero: 0.01 less a frame of 0.016 leaves -0.006, which the next frame
    // leaves alone.
    if (Traps_Needling::hitCdTime > 0) Traps_Needling::hitCdTime -= eng::Clock::frameDelta;
  });
}

void FillFixedStep(GameManager::Hooks& hooks) {
  hooks.fixedStepEnd.Clear();
  // Treasure times are added before PlayerData's own fixed step, so keep this order when adding
  // steps.
  hooks.fixedStepEnd.Add("TreasuresManager.UpTime", [] { TreasuresManager::UpTime(eng::Clock::fixedDelta); });
  hooks.fixedStepEnd.Add("PlayerData.FixedUpdate", [] { PlayerData::FixedUpdate(); });
}

void FillSceneClear(GameManager::Hooks& hooks) {
  hooks.sceneClear.Clear();
  hooks.sceneClear.Add("UIHelper.Manager.Clear", [] { UIHelper::Manager::Clear(); });
  hooks.sceneClear.Add("GameInput.ClearDeviceListeners", [] { GameInput::ClearDeviceListeners(); });
  hooks.sceneClear.Add("UIManager.Clear", [] { UIManager::Clear(); });
}

// A new window size (the settings, or the player dragging the window's edge): the canvas, the
// screen centre and the camera's pixels follow it.
void FollowScreenSize() {
  // Assigning replaces the handler set before, so installing again still leaves one.
  eng::Screen::onResized = [] {
    UIManager::FitScreen();
    Sundries::init();
    // Looked up on each resize and not kept, since a scene may have no camera controller and a
    // kept pointer could outlive its scene.
    if (CameraController* camera = eng::Scene::FindFirst<CameraController>()) camera->initPixelPerfectCamera(1);
  };
}

}  // namespace

void InstallGameHooks() {
  GameManager::Hooks& hooks = GameManager::hooks();
  FillSceneStart(hooks.sceneStart);
  FillFrame(hooks);
  FillFixedStep(hooks);
  FillSceneClear(hooks);

  // The framework calls upward through these handlers, so it does not have to include game/save.
  // Each lambda reads SaveManager when called, so isLoadingSave and lastSaveTime give the current
  // values.
  GameRequests::handlers.autoSaveData = [](bool isNow) { SaveManager::AutoSaveData(isNow); };
  GameRequests::handlers.saveGame = [](int type) { SaveManager::SaveGame(type, nullptr); };
  GameRequests::handlers.loadGame = [](bool isRestart, int gameMode) { SaveManager::LoadGame(isRestart, gameMode); };
  GameRequests::handlers.isLoadingSave = [] { return SaveManager::isLoad; };
  GameRequests::handlers.quit = [] { GameQuit::Quit(); };
  // The action is moved on into SaveGame, whose result goes back to the caller. The plain saveGame
  // handler passes null in its place and returns nothing.
  GameRequests::handlers.saveGameThen = [](int type, std::function<void()> action) {
    return SaveManager::SaveGame(type, std::move(action));
  };
  GameRequests::handlers.lastSaveTime = [] { return SaveManager::lastSaveTime; };
  FollowScreenSize();
}
