#include "game/skills/skill_base.hpp"

#include "game/config/configs.hpp"

SkillBase::SkillBase(int skillId) : id(skillId), row(Configs::monsterSkills.Item(skillId)) {}
