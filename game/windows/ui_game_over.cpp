/*
 * Runs the game-over sequence: init slows and saves the game and spills souls, then OnFrame counts
 * scaled time up to a single decision while it zooms the camera and brings the time scale back.
 * CanRevive then chooses between the revival window and EndRun, which an endless run reaches
 * through UploadScore. init changes the global time scale and game state, and EndRun sets both to
 * normal running again.
 */
#include "game/windows/ui_game_over.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_relife_item_select.hpp"

namespace {

constexpr int kKeptSoulsText = 201009;
constexpr int kSlots = 6;
// The zoom step only acts at this many art pixels per unit or fewer.
constexpr int kZoomUpTo = 12;
constexpr float kSoulThrowPower = 30;
constexpr float kSceneDelaySec = 1;

// Seconds with two decimals, for the log.
std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s));
  return text;
}

}  // namespace

// Half the souls, rounded down and kept within 0 to kMaxSpill: 7 give 3, 200 give 50, and 1 gives
// 0.
int UI_GameOver::SpillCount(int souls) { return std::clamp(souls / 2, 0, kMaxSpill); }

std::string UI_GameOver::KeptSoulsText(int souls) {
  // The line carries the uncapped half, so 200 souls give 100 here while SpillCount gives 50; with
  // 0 or 1 soul there is no line.
  if (SpillCount(souls) <= 0) return "";
  return StringTools::Format(CFG_Text::GetText(kKeptSoulsText), {std::to_string(souls / 2)});
}

// Empty slots are passed over, and a single treasure marked isReLifeItem settles the answer as
// false. Two unmarked ones in slots 0 and 3 give true; six empty slots give false.
bool UI_GameOver::CanRevive() {
  if (LevelSaveData::body->isEndless) return false;
  bool worn = false;
  for (int i = 0; i < kSlots; ++i) {
    const auto treasure = TreasuresManager::GetTreasuresData(i);
    if (!treasure) continue;
    if (treasure->isReLifeItem) return false;
    worn = true;
  }
  return worn;
}

std::string UI_GameOver::NextRunScene() {
  return FusionSaveData::body->treasureBagDic.empty() ? "Level_1" : "Level_Chaos_ResetArea";
}

void UI_GameOver::EndRun(const std::string& scene) {
  eng::Log("UI_GameOver: the run ends; the next one starts in \"" + scene + "\"");
  SceneLoader::SceneChange(scene, false, kSceneDelaySec, nullptr);
  BattleManager::GmmeOver();
  // Undoes the slow time and the gameOver state that init set, so that neither carries over into
  // the next run.
  eng::Clock::timeScale = 1;
  GameManager::gameState = GameState::Run;
}

void UI_GameOver::init() {
  WindowBase::init();
  const float fit = UI_ItemTips::ScreenFit();
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  AudioManager::PlayEffect("Orvelane", false, 1);
  eng::Clock::timeScale = kSlowTimeScale;
  GameManager::gameState = GameState::gameOver;
  CameraController* cameraController = CameraController::instance();
  perfectCamera = cameraController ? cameraController->sceneObject()->Get<eng::Camera>() : nullptr;

  // Every other window and panel of the root canvas fades out, and so does the HUD, which
  // draws on a canvas of its own. Gathered first: a fade's start may change the hierarchy.
  std::vector<eng::Ref<eng::SceneObject>> others;
  if (eng::SceneObject* parent = sceneObject()->parent())
    for (const auto& child : parent->children())
      if (child.get() != sceneObject() && child->IsActiveSelf() && child->Get<eng::UiRect>())
        others.emplace_back(child.get());
  if (eng::SceneObject* hud = BattleUIManager::hud.Get(); hud && hud->IsActiveSelf()) others.emplace_back(hud);
  for (const auto& ref : others)
    if (eng::SceneObject* o = ref.Get()) UIAnimeManager::Play("UI_Fade_Out", o);

  GameRequests::SaveGame(0);
  // init runs at each opening; with stop left on from the last one, OnFrame would return at once
  // and no decision would come.
  stop = false;
  deathTime = 0;
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", false);
    panel->SetBtn("CancelBtn", false);
  }

  // Read once before the spill, so the spill, the line and the log rest on the same number.
  // Without a player object nothing is spilled and LoseText is not written.
  const int souls = AssetManager::GetAsset(AssetType::soul);
  if (eng::SceneObject* player = BattleManager::PlayerObject()) {
    const int spill = SpillCount(souls);
    AssetManager::CreateSoul(spill, player->transform.position(), false, kSoulThrowPower);
    const std::string kept = KeptSoulsText(souls);
    UIProcessing::SetText(sceneObject(), "Image/LoseText", kept);
    eng::Log("UI_GameOver: " + std::to_string(souls) + " souls held, " + std::to_string(spill) + " spilled, \"" + kept +
             "\" shown; time scale " + StringTools::ToText(eng::Clock::timeScale));
  }
}

void UI_GameOver::OnFrame() {
  if (stop) return;
  // One step a frame, not scaled by time: a camera at 10 goes to 11, 12 and 13 and stops there,
  // and one that starts above 12 is left alone.
  if (eng::Camera* camera = perfectCamera.Get(); camera && camera->assetsPPU <= kZoomUpTo) ++camera->assetsPPU;
  deathTime += eng::Clock::frameDelta;
  if (deathTime >= kDecisionSec) {
    // Set before the decision is carried out, so it is made once per opening. CanRevive is false
    // in endless mode, so such a run falls through to UploadScore.
    stop = true;
    if (CanRevive()) {
      eng::Log("UI_GameOver: the revival choice opens");
      UIManager::AddWindow<UI_RelifeItemSelect>("UI_RelifeItemSelect", UILayers::AFTER_LAYER, true);
    } else if (LevelSaveData::body->isEndless) {
      UploadScore();
    } else {
      EndRun(NextRunScene());
    }
    return;
  }
  if (eng::Clock::timeScale < 1) {
    // The scale and deathTime grow by the same delta, so the climb from 0.4 to 1 takes 0.6 of the
    // 2 seconds; min ends it at exactly 1.
    eng::Clock::timeScale = std::min(1.0f, eng::Clock::timeScale + eng::Clock::frameDelta);
    if (eng::Clock::timeScale >= 1) eng::Log("UI_GameOver: time scale 1 after " + Seconds(deathTime) + " s");
  }
}

void UI_GameOver::UploadScore() {
  // The reached layer is not submitted anywhere; the completion a submission would run comes now.
  eng::Log("UI_GameOver: endless mode, layer " + std::to_string(RunTimeSaveData::body->layerCount) +
           " reached; no score is submitted");
  EndRun("Level_Chaos_ResetArea");
}
