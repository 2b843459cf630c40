#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/skills/action_base.hpp"

/// Turns the step's own object from its local Euler angles at init to `rot` over `needTime`
/// seconds, axis by axis on the numbers (350 to 10 turns 340 degrees back), then advances.
class ActionRotationFade : public ActionBase {
 public:
  eng::Vec3 rot;       // local Euler angles to reach
  float needTime = 1;  // seconds; 0 or less reaches `rot` at the first tick
  eng::Vec3 oldRot;    // working
  /// Working: the step's own object (beside the base's caster field).
  eng::Ref<eng::SceneObject> selfObj;
  float nowTime = 0;

  /// Only takes the start angles; the caster, skill and targets are not needed.
  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void UpTime(float time, int frameCount) override;
};
