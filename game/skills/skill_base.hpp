#pragma once
#include <memory>

#include "game/config/char_tables.hpp"

/// A skill instance over a monster-skill row. Thin until skills are built.
class SkillBase {
 public:
  explicit SkillBase(int skillId);
  int id = 0;
  std::shared_ptr<const CFGName::MonsterSkills> row;
};
