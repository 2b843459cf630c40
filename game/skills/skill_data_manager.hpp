#pragma once

/// Skill timeline data kept for editing; set up at every scene start.
class SkillDataManager {
 public:
  static void init();
};
