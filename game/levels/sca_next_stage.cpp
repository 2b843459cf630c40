/*
 * Polls the distance to the player on each fixed step, arming the prompt within reach and taking
 * it down outside it. The prompt's action stores progress, picks a target by game mode and either
 * builds the next layer in place or hands a scene to the loader. The flag isRun, set while
 * leaving, stops both the polling and a second interaction.
 */
#include "game/levels/sca_next_stage.hpp"

#include "engine/assets/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

constexpr int kPromptText = 67;
constexpr int kLayersPerArea = 10;
constexpr int kLastArea = 5;

}  // namespace

std::string SCA_NextStage::EndlessTarget(const std::string& sceneName, int layerCount) {
  // This test comes before the layer test: in a reset area at layer 10 the count still divides by
  // ten, and the player would be sent to the same area again.
  if (sceneName.find("ResetArea") != std::string::npos) return "Level_EndlessLoop";
  if (layerCount % kLayersPerArea != 0) return "";
  // Layer 10 gives area 1 and layer 30 area 3; from layer 60 on the area stays at 5.
  const int area = layerCount < kLayersPerArea * (kLastArea + 1) ? layerCount / kLayersPerArea : kLastArea;
  return "Level_" + std::to_string(area) + "_ResetArea";
}

std::string SCA_NextStage::NormalTarget(const std::string& name) { return name == "Level_4" ? "Level_3" : name; }

void SCA_NextStage::OnCreate() { OnFixedUpdateFunc(true); }

void SCA_NextStage::FixedUpdateFunc() {
  if (isRun) return;
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || (player->transform().position() - transform().position()).Length() > disRange) {
    Hide();
    return;
  }
  // The end room's portal stands in reach of the exit: leaving it frees the key the exit needs.
  InteractPrompt::LostKey(isShow);
  if (isShow || UIManager::windowCount > 0) return;
  eng::Ref<SCA_NextStage> self(this);
  InteractPrompt::Arm(
      isShow, [self] { return self.Get() && self.Get()->isShow && !self.Get()->isRun; }, kPromptText,
      player->sceneObject(), {0, -1, 0}, GameAction::Bind<&SCA_NextStage::Interact>(this));
}

void SCA_NextStage::Hide() { InteractPrompt::Disarm(isShow); }

void SCA_NextStage::Interact() {
  if (isRun) return;
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || !InteractPrompt::OnGround(*player)) return;
  PlayerData::UpBuff();
  if (SystemSave::body) {
    auto& save = *SystemSave::body;
    if (!save.useState) save.useState = std::make_shared<eng::Dictionary<std::int32_t, bool>>();
    // A slot that already has an entry keeps its value, and the map itself is created on first
    // use.
    if (!save.useState->ContainsKey(save.selectSaveDataIndex)) save.useState->Add(save.selectSaveDataIndex, true);
  }
  if (LevelSaveData::body->isEndless) {
    const std::string target = EndlessTarget(eng::Scenes::ActiveName(), RunTimeSaveData::body->layerCount);
    if (target.empty())
      BattleManager::EndlessNextLayer(false);
    else
      Leave(target);
    Hide();
    sceneObject()->SetActive(false);
    return;
  }
  Leave(NormalTarget(nextStageNmae));
  Hide();
}

void SCA_NextStage::Leave(const std::string& scene) {
  CharacterEntity* player = InteractPrompt::Player();
  if (!player) return;
  // Read before SceneChange, which may itself start a change. If one was already running, a false
  // result is not taken as a refusal, and the exit stays inert with control off.
  const bool busy = SceneLoader::IsChanging();
  isRun = true;
  if (player->rigidbodyCtrl) player->rigidbodyCtrl->isCanCtrl = false;
  // The stats have to be in the level save before the loader is called, as the player belongs to
  // the scene being left.
  if (player->entityData) LevelSaveData::body->playerBattleData = player->entityData->battleDatas;
  if (SceneLoader::SceneChange(scene, false, 1, nullptr) || busy) return;
  // The loader refused the scene (it logged why): the exit stays usable.
  eng::LogError("SCA_NextStage: cannot leave for \"" + scene + "\"; the player keeps control");
  isRun = false;
  if (player->rigidbodyCtrl) player->rigidbodyCtrl->isCanCtrl = true;
}
