#include "game/levels/sca_door_switch.hpp"

#include "engine/anim/clip_player.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"

namespace {

void ShowChild(eng::SceneObject& parent, const char* name, bool on) {
  if (eng::Transform* child = parent.transform.Find(name)) child->sceneObject()->SetActive(on);
}

}  // namespace

void SCA_DoorSwitch::OnSwitch(bool isLoad) {
  if (isOn) return;
  isOn = true;
  if (eng::SceneObject* d = door.Get()) {
    ShowChild(*d, "Close", false);
    ShowChild(*d, "Open", true);
  }
  if (!isLoad) {
    AudioManager::PlayEffect("anniu-shitou2", false, 1);
    AudioManager::PlayEffect("铁门开", false, 1);
  }
  if (auto* anim = sceneObject()->Get<eng::ClipPlayer>()) anim->Play("DoorSwitchDown");
}

void SCA_DoorSwitch::OnTriggerBegin(eng::Collider& other) {
  const auto* c = other.sceneObject()->GetInParent<CharacterEntity>();
  if (c && c->isPlayer() && !c->isDeath) OnSwitch(false);
}
