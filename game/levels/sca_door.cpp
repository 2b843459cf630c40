/*
 * Polls the watched character every frame and opens once. `targetSet_` is kept apart from `target`
 * because an empty reference alone cannot tell a door that was never given a target, which stays
 * shut, from one whose target is gone, which opens.
 */
#include "game/levels/sca_door.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"

bool SCA_Door::ShowOpen(eng::SceneObject& door) {
  eng::Transform* close = door.transform.Find("Close");
  if (close) close->sceneObject()->SetActive(false);
  if (eng::Transform* open = door.transform.Find("Open")) open->sceneObject()->SetActive(true);
  return close != nullptr;
}

void SCA_Door::ReleaseUnguarded(const std::vector<SCA_Door*>& doors, const char* why) {
  for (SCA_Door* door : doors)
    if (!door->guardMarker.empty() && !door->hasTarget()) {
      eng::Log("SCA_Door: \"" + door->sceneObject()->name + "\" opens: " + why);
      // Null with the flag raised reads as a vanished target, so the door's next OnFrame opens it.
      door->SetTarget(nullptr);
    }
}

void SCA_Door::SetTarget(CharacterEntity* c) {
  target = c;
  targetSet_ = true;
}

void SCA_Door::OnCreate() {
  // A target assigned straight to the field never went through SetTarget; without the flag OnFrame
  // would ignore it.
  if (target.IsAlive()) targetSet_ = true;
}

void SCA_Door::OnFrame() {
  if (isOn || !targetSet_) return;
  const CharacterEntity* t = target.Get();
  if (!t || t->isDeath) OnSwitch();
}

void SCA_Door::OnSwitch() {
  if (isOn) return;
  isOn = true;
  eng::Log("SCA_Door: \"" + sceneObject()->name + "\" opens");
  if (!ShowOpen(*sceneObject()))
    eng::LogError("SCA_Door: \"" + sceneObject()->name + "\" has no \"Close\"; nothing blocked the way");
  AudioManager::PlayEffect("anniu-shitou2", false, 1);
  AudioManager::PlayEffect("铁门开", false, 1);
}
