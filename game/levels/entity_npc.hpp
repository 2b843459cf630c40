#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/levels/trigger_characters.hpp"

/// A non-player character of the rest areas and the hub, acting on the interact key while the
/// player stands in its trigger: the assistant talks, the priest heals and opens injection, the
/// mage opens the talent tree, the soul merchant sells a random reward for 50 souls, and the
/// decorative kind does nothing. All but the merchant turn to face the player. After a window it
/// opened closes, the prompt arms itself again. Main thread only.
class EntityNpc : public eng::Component {
 public:
  enum class NpcType { Shop = 0, Priests = 1, StormMage = 2, SoulItemShop = 3, SoulItemBuff = 4 };
  static constexpr int kSoulPrice = 50;
  /// The engine's random source: a uniform int in [a, b).
  static int DefaultRoll(int a, int b);
  /// The merchant's draws; a test may script them.
  static inline int (*roll)(int a, int b) = &DefaultRoll;

  // Set on the scene.
  NpcType npcType = NpcType::Shop;

  /// The interaction prompt is up.
  bool isShow = false;
  /// The assistant's next line, 0 to 3.
  int talkIndex = 0;

  /// Arms the prompt (in red for the merchant while the souls fall short) and binds the action.
  void initKey();
  /// Disarms: clears `isShow`, unbinds the interact keys and hides the touch button.
  void Hide();
  /// The interact key's action: nothing unless the player stands on the ground with no window
  /// open; then the kind's own act.
  void Action();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override;

 private:
  void SellSoulItem();

  // Who stands in the trigger: the player arms the prompt coming in and disarms it leaving.
  TriggerCharacters inside_;
  bool started_ = false;
};
