/*
 * Compares the player's distance with two radii each fixed step: the inner one raises or drops the
 * interact prompt, the outer one activates the portal. Being active is not stored in the object;
 * it means that `uid` stands in the level save's `portalList`, so a portal needs its number before
 * isOn can answer true. Interact is reached through the armed prompt and hands over to the map
 * window.
 */
#include "game/levels/portal_entity.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_map.hpp"

namespace {

constexpr float kPromptReach = 2.5f;
constexpr float kActivateReach = 5;
constexpr float kHealShare = 0.25f;
constexpr int kPromptText = 10004;

}  // namespace

void PortalEntity::OnCreate() {
  if (eng::SceneObject* effect = par.Get()) effect->SetActive(false);
  OnFixedUpdateFunc(true);
}

void PortalEntity::NumberPortals() {
  const std::vector<PortalEntity*> portals = eng::Scene::FindAll<PortalEntity>();
  int next = kFirstUid;
  // Counting starts above the highest number in use: with 101 and 103 taken the next is 104, so a
  // gap is never refilled and no number is given twice.
  for (const PortalEntity* p : portals) next = std::max(next, p->uid + 1);
  for (PortalEntity* p : portals)
    if (p->uid == 0) p->initUid(next++);
}

void PortalEntity::initUid(int id) {
  if (uid != 0) return;
  uid = id;
  OnEft();
}

bool PortalEntity::isOn() const {
  if (uid == 0 || !LevelSaveData::body) return false;
  const auto& list = LevelSaveData::body->portalList;
  return std::find(list.begin(), list.end(), uid) != list.end();
}

void PortalEntity::OnEft() {
  const bool on = isOn();
  // Only ever switches the effect on; OnCreate is what hides it at the start.
  if (eng::SceneObject* effect = par.Get(); on && effect && !effect->IsActiveSelf()) effect->SetActive(true);
  UIProcessing::SetActive(sceneObject(), "HealTip", !on);
}

void PortalEntity::FixedUpdateFunc() {
  if (uid == 0) NumberPortals();
  CharacterEntity* player = InteractPrompt::Player();
  if (!player) {
    Hide();
    return;
  }
  const float d = (player->transform().position() - transform().position()).Length();
  if (d > kPromptReach) {
    Hide();
  } else if ((!isShow || InteractPrompt::LostKey(isShow)) && UIManager::windowCount <= 0) {
    // The condition holds a handle, not `this`, so it simply answers false once the portal is
    // gone.
    eng::Ref<PortalEntity> self(this);
    InteractPrompt::Arm(
        isShow, [self] { return self.Get() && self.Get()->isShow; }, kPromptText, sceneObject(), {0, -0.5f, 0},
        GameAction::Bind<&PortalEntity::Interact>(this));
  }
  if (d <= kActivateReach && uid != 0 && !isOn()) {
    AudioManager::PlayEffect("光魔法闪", false, 1);
    LevelSaveData::body->OnPortal(uid);
    // OnEft reads the save's list again, so the portal has to be recorded before this call.
    OnEft();
    player->Heal(player->hpMax() * kHealShare);
  }
}

void PortalEntity::Hide() { InteractPrompt::Disarm(isShow); }

void PortalEntity::Interact() {
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || !InteractPrompt::OnGround(*player)) return;
  Hide();
  if (UI_Map* map = UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true)) map->initMap(true);
}
