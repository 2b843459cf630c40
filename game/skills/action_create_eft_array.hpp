#pragma once
#include <string>

#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

/// Spawns one effect on every target (`isGrid`, each returned 1.5 s later) or one at the
/// rotated offset times `count` from its object (left to its template); advances in Play.
class ActionCreateEFTArray : public ActionBase {
 public:
  std::string EFTName;
  bool isTarget = false;  // not read
  bool isGrid = false;
  eng::Vec3 offset;
  /// Multiplier of the rotated offset. This step's own field: it hides the base's instance
  /// number of the same name, which this step never reads.
  int count = 0;
  eng::Vec3 targetPos;
  ActionTargets target;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float, int) override {}
  static eng::Vec3 MultiplyVec3(eng::Vec3 a, eng::Vec3 b) { return eng::Vec3::Scale(a, b); }
};
