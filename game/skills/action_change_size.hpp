#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

/// Sets the step's own object to a uniform size at init (`defSize`, times slot `sizeIndex` for
/// the player) and advances as soon as it plays.
class ActionChangeSize : public ActionBase {
 public:
  std::vector<eng::Vec2> dir;  // carried by templates; not read
  int sizeIndex = -1;
  float defSize = 1;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override { ActionEnd(); }
};
