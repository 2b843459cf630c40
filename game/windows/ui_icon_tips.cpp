/*
 * Switches the HUD's named icon children on and off to match the player's state. All start hidden;
 * the static calls reach the row through the instance and find an icon by its child name, while
 * OnFrame drives the dash cooldown.
 */
#include "game/windows/ui_icon_tips.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/treasures/talent_tree_save_data.hpp"

namespace {

// The one buff whose icon also gets a number, taken from exCount.
constexpr int kStackBuff = 1000002;

CharacterEntity* Player() {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

}  // namespace

void UI_IconTips::OnCreate() {
  SetInstance(this);
  for (const auto& child : sceneObject()->children()) child->SetActive(false);
}

// The fill is the share of the cooldown left: 1.5 of 3 gives 0.5. A full time of 0 gives an empty
// fill instead of a division by zero. At the end the icon is hidden; showing it again is left to
// Show.
void UI_IconTips::OnFrame() {
  CharacterEntity* player = Player();
  const float c = player && player->rigidbodyCtrl ? player->rigidbodyCtrl->dashIISenCD : 0;
  if (c > 0) {
    const float full = TalentTreeSaveData::GetTalentData(207, 0);
    if (eng::UiImage* fill = iisenCD.Get()) fill->SetFillAmount(full > 0 ? std::min(c / full, 1.0f) : 0);
  } else {
    UIProcessing::SetActive(sceneObject(), "DashIISen", false);
  }
}

void UI_IconTips::UpRevive() {
  UI_IconTips* tips = instance();
  if (!tips) return;
  // One revival lights the first marker, two or more light both; without a player body the count
  // is 0.
  const int revives = PlayerData::body ? PlayerData::body->reviveCount : 0;
  UIProcessing::SetActive(tips->sceneObject(), "Revive_1", revives > 0);
  UIProcessing::SetActive(tips->sceneObject(), "Revive_2", revives > 1);
  UpBuff();
}

void UI_IconTips::UpBuff() {
  UI_IconTips* tips = instance();
  if (!tips) return;
  eng::SceneObject* self = tips->sceneObject();
  const std::string stack = std::to_string(kStackBuff);
  // Hidden ahead of the early return, so the stack icon also goes when there is no player.
  UIProcessing::SetActive(self, stack, false);
  CharacterEntity* player = Player();
  if (!player || !player->entityData) return;
  for (const auto& buff : player->entityData->Buffs()) {
    if (!buff) continue;
    const std::string name = std::to_string(buff->id);
    eng::Transform* icon = self->transform.Find(name);
    // A buff without a child named after its id has no icon and is passed over.
    if (!icon) continue;
    icon->sceneObject()->SetActive(true);
    if (buff->id == kStackBuff)
      if (auto* count = icon->sceneObject()->GetInChildren<eng::UiLabel>(true))
        count->SetText(std::to_string(buff->exCount));
  }
}

void UI_IconTips::Show(const std::string& str, eng::SceneObject*, eng::Vec3, bool) {
  if (UI_IconTips* tips = instance()) UIProcessing::SetActive(tips->sceneObject(), str, true);
}

bool UI_IconTips::IsShown(const std::string& name) {
  UI_IconTips* tips = instance();
  if (!tips) return false;
  eng::Transform* icon = tips->sceneObject()->transform.Find(name);
  return icon && icon->sceneObject()->IsActiveSelf();
}
