#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

class ActionSequence;

/// Fires `shotNum` projectiles from the caster, one every `dealyTime` seconds (the first after
/// one wait), each a step-form projectile that flies the way the caster faces; it advances at
/// the first tick after its last shot. Needs no target, so the player's skills use it.
class ActionShoter : public ActionBase {
 public:
  float dmgPct = 1;  // not read
  std::string shotTemplateName;
  float dealyTime = 0.1f;
  float shotNum = 10;
  /// Muzzle offset from the caster; x points the way the caster faces.
  eng::Vec3 offset;
  std::shared_ptr<eng::SoundClip> clip;
  /// Nested runs the step waits for; nothing fills them.
  std::vector<eng::Ref<ActionSequence>> actList;
  std::vector<eng::Ref<ActionSequence>> endList;
  std::function<void(int)> createAction;
  float _delay = 0;
  int nowIndex = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;

 private:
  // What each shot is fired with, kept here so the shot action is small enough to take no memory.
  eng::Ref<CharacterEntity> shotCaster_;
  std::shared_ptr<SkillBase> shotSkill_;
  ActionTargets shotTargets_;
  float shotHitDmg_ = 0;
};
