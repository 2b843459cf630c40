#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class CharacterEntity;

/// Shuts a boss arena until its bosses are dead; when it cannot find its boss it opens after
/// 20 seconds. Opening deactivates the door and fades the music out.
class SCA_BOSS_Door : public eng::Component {
 public:
  static constexpr float kGiveUpTime = 20;  // seconds

  /// Enemy id of the boss to look for.
  int bossEid = 0;
  bool isDeath = false;
  /// The bosses to wait for; entries no longer present are ignored.
  std::vector<eng::Ref<CharacterEntity>> boss;
  float findTime = 0;

  /// Hands over the bosses to wait for (a story trigger that spawned them); an empty list keeps
  /// the door shut.
  void SetBoss(std::vector<eng::Ref<CharacterEntity>> list);
  bool hasBoss() const { return bossSet_; }
  /// Opens for good.
  void Open();

  void OnFrame() override;

 private:
  bool bossSet_ = false;
};
