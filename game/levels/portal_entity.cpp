#include "game/levels/portal_entity.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/save/level_save_data.hpp"

namespace {

constexpr float kReach = 5;
constexpr float kHealShare = 0.25f;

void Show(const eng::Ref<eng::SceneObject>& object, bool on) {
  if (eng::SceneObject* o = object.Get(); o && o->IsActiveSelf() != on) o->SetActive(on);
}

}  // namespace

void PortalEntity::OnCreate() { OnFixedUpdateFunc(true); }

bool PortalEntity::IsActive() const {
  const auto& list = LevelSaveData::body->portalList;
  return std::find(list.begin(), list.end(), uid) != list.end();
}

void PortalEntity::FixedUpdateFunc() {
  if (IsActive()) {
    Show(par, true);
    return;
  }
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  if (!player || player->isDeath) return;
  if ((player->transform().position() - transform().position()).Length() > kReach) return;
  AudioManager::PlayEffect("光魔法闪", false, 1);
  LevelSaveData::body->OnPortal(uid);
  Show(par, true);
  player->Heal(player->hpMax() * kHealShare);
}
