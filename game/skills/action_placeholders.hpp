#pragma once
#include <string>
#include <vector>

#include "game/skills/action_base.hpp"

/// A step that never advances by itself: content ends it with an animation event calling
/// ActionEnd. Its fields are carried by the templates without behaviour.
class ActionTrail : public ActionBase {
 public:
  bool start = true;
  bool changed = false;
  void UpTime(float, int) override {}
};

/// Placeholder: keeps the caster and advances at once; its fields have no effect.
class ActionBoomChess : public ActionBase {
 public:
  std::vector<std::string> chessNames;
  int skillId = 175;
  void Play() override { ActionEnd(); }
};

/// Placeholder: keeps the caster and advances at once; `exKey` has no effect.
class ActionEXSkill : public ActionBase {
 public:
  std::string exKey;
  void Play() override { ActionEnd(); }
};
