#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "game/skills/action_base.hpp"

/// Shows (or, with `isHide`, hides) the child object at the path `target`, found under the
/// step object's parent (`isParent`) or under the step object; advances at the first tick.
class ActionHideObject : public ActionBase {
 public:
  bool isParent = true;
  bool isHide = false;
  std::string target;
  eng::Ref<eng::SceneObject> target_Body;
  float nowTime = 0;  // not read

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
};
