/*
 * Gives floor switches an identity computed from where they stand, and opens the linked door
 * through SCA_Door::ShowOpen. OnSwitch serves both the player's step and the restoring of a save,
 * and `isOn` makes it work once.
 */
#include "game/levels/sca_door_switch.hpp"

#include <string>
#include <unordered_set>

#include "engine/anim/clip_player.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/levels/sca_door.hpp"

int SCA_DoorSwitch::UidAt(eng::Vec3 pos) {
  // In single precision, as the saved uids were made.
  const float v = pos.y * 1000.0f + pos.x * 100.0f;
  // Converting a float outside the range of int is undefined. The negated test also catches NaN,
  // which fails both comparisons.
  if (!(v > -2147483520.0f && v < 2147483520.0f)) return 0;
  // A switch at x 12.5, y 3 gets 3000 + 1250 = 4250.
  return static_cast<int>(v);
}

void SCA_DoorSwitch::TakeUids() {
  // Different places can share a value: x 0, y 1 and x 10, y 0 both give 1000, so the later one
  // takes 1001. The result depends on the visiting order, which must therefore stay the same
  // between builds.
  std::unordered_set<int> taken;
  for (SCA_DoorSwitch* sw : eng::Scene::FindAll<SCA_DoorSwitch>()) {
    const int wanted = UidAt(sw->transform().position());
    int uid = wanted;
    while (!taken.insert(uid).second) ++uid;
    if (uid != wanted)
      eng::Log("SCA_DoorSwitch: \"" + sw->sceneObject()->name + "\" would share uid " + std::to_string(wanted) +
               " with an earlier switch; it takes " + std::to_string(uid));
    sw->uid = uid;
  }
}

void SCA_DoorSwitch::OnSwitch(bool isLoad) {
  if (isOn) return;
  isOn = true;
  eng::SceneObject* d = door.Get();
  if (!d) {
    eng::LogError("SCA_DoorSwitch: \"" + sceneObject()->name + "\" has no door; the press opens nothing");
  } else if (!SCA_Door::ShowOpen(*d)) {
    eng::LogError("SCA_DoorSwitch: the door \"" + d->name + "\" of \"" + sceneObject()->name +
                  "\" has no \"Close\"; nothing blocked the way");
  }
  eng::Log("SCA_DoorSwitch: \"" + sceneObject()->name + "\" (uid " + std::to_string(uid) + ") is on" +
           (isLoad ? ", as saved" : ""));
  if (!isLoad) {
    AudioManager::PlayEffect("anniu-shitou2", false, 1);
    AudioManager::PlayEffect("铁门开", false, 1);
  }
  if (auto* anim = sceneObject()->Get<eng::ClipPlayer>()) anim->Play("DoorSwitchDown");
}

void SCA_DoorSwitch::OnTriggerBegin(eng::Collider& other) {
  const CharacterEntity* c = inside_.Enter(other);
  if (c && c->isPlayer() && !c->isDeath) OnSwitch(false);
}

void SCA_DoorSwitch::OnTriggerEnd(eng::Collider& other) { inside_.Exit(other); }
