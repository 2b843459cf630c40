#pragma once
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/combat/controller_base.hpp"

class SkillBase;

/// The monster AI. A shell until the monster AI is built: it keeps the target, does nothing
/// and records the skills the cast animations hand it.
class AIController : public ControllerBase {
 public:
  explicit AIController(eng::SceneObject* obj) { init(obj); }
  eng::Ref<CharacterEntity> target;
  void initSkill() {}
  void Run() {}
  /// The cast event's skill; here only recorded in `castSkills`.
  void CastSkill(std::shared_ptr<SkillBase> skill) { castSkills.push_back(std::move(skill)); }
  std::vector<std::shared_ptr<SkillBase>> castSkills;
};
