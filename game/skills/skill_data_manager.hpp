#pragma once
#include <memory>
#include <string>

#include "engine/serial/dotnet_collections.hpp"
#include "game/skills/skill_data.hpp"

/// Skill timeline data kept for editing; play never reads it.
class SkillDataManager {
 public:
  static inline eng::Dictionary<std::string, std::shared_ptr<SkillData>> skillDic;
  static inline bool isApply = false;
  /// Called at start-up; nothing to prepare, since play runs skills from their templates.
  static void init();
};
