#pragma once
#include <string>

#include "game/skills/action_base.hpp"

/// Turns the casting monster into the character of template `targetName`: the caster is switched
/// off and unregistered 0.1 s later, the new character takes its place, scale, team and AI
/// target. A caster without an AI controller, or an empty `targetName`, is a content error:
/// logged, nothing changes, the step advances.
class ActionHenshin : public ActionBase {
 public:
  std::string targetName;

  void Play() override;
};
