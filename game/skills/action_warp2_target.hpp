#pragma once
#include <string>
#include <vector>

#include "game/skills/action_base.hpp"

/// Teleports the caster to one of the stage's warp points (scene objects named in
/// `targetName`, one picked at random), turns it to the facing listed at the same place in
/// `dir` (90 left, 270 right) and advances, all in Play. With `isSEF` warp effects show at both
/// ends and "传送" plays. A point missing from the stage is a content error: the caster stays.
class ActionWarp2Target : public ActionBase {
 public:
  std::vector<std::string> targetName;
  std::vector<float> dir;
  bool isSEF = false;
  bool isChangeObjPos = false;  // the step's own object comes along

  void Play() override;
};
