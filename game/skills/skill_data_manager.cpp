/*
 * Holds the start-up hook, whose empty body changes nothing.
 */
#include "game/skills/skill_data_manager.hpp"

void SkillDataManager::init() {}
