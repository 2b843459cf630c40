#pragma once
#include <string>
#include <vector>

#include "engine/core/handle.hpp"

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class CharacterEntity;

/// Developer keys of the test stage that lay out the dash and drop-attack scenarios, read from
/// the keyboard directly so input scripts can pick them. Each clears the stage's monsters,
/// places the player on the floor at x -5 facing right and adds slimes with 1000 HP:
///   F6  a slime right beside it, with the double-jump hit actions 5037 and 5038 ready;
///   F7  a slime standing 3 units ahead and a wall 3 units behind (where the pillar stands);
///   F8  an unbalanced slime 3 units ahead and a standing one 1.5 units behind that;
///   F9  a slime 3 units ahead, with talent 207 (the keyed dash-slash) at 5;
///   F10 one-cell blocks with a slime on each, 2 and 4 units above the floor.
class TestStageScenarios : public eng::Component {
 public:
  void OnFrame() override;
  /// Lays out scenario `key` (6 to 10, as the keys); other numbers do nothing.
  static void LayOut(int key);
};

/// Logs for the test stage: each change of the player's state with its position, each change of
/// a character's HP (a set-up that changes its maximum HP is not logged) and the dash-slash icon
/// going on or off, one "trace:" line each, numbered by the fixed step since the stage started.
class PlayerStateTrace : public eng::Component {
 public:
  void OnFixedStep() override;

 private:
  struct HpSeen {
    eng::Ref<CharacterEntity> who;
    float hp = 0;
    float hpMax = 0;
  };
  std::vector<HpSeen> hp_;
  int step_ = 0;
  std::string state_;
  bool icon_ = false;
};
