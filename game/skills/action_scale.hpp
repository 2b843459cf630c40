#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/skills/action_base.hpp"

/// Grows or shrinks `targetTrans` (the step's own object when none) from `start` towards
/// `target`: each tick covers the share nowTime / needTime of the remaining gap, so the scale
/// is exactly `target` at the tick where `needTime` is reached; then the step advances.
class ActionScale : public ActionBase {
 public:
  eng::Vec3 start;   // local scale at the start
  eng::Vec3 target;  // local scale to reach
  float needTime = 1;
  /// Object whose scale changes; none means the step's own object, which init then keeps here.
  eng::Ref<eng::SceneObject> targetTrans;
  float nowTime = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
};
