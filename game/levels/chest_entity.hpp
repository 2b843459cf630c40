#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/name.hpp"
#include "game/framework/mono_update_base.hpp"

class TreasuresData;

/// A chest in the stage holding one treasure. It stays locked while an enemy stands within 10
/// units of it (the red lock shows), may carry a deadline on the run clock, and opens on the
/// interact keys while the player stands in its trigger: the lid rises 0.2 s later and after
/// 0.4 s the treasure lies 2 units above it and coins fly out. Chests are pooled: `init` clears
/// what an earlier use left.
///
/// Closed → (interact, not locked, deadline not passed) opening → (0.4 s) emptied. The state a
/// slot save keeps is "open" only once emptied, so a chest saved while opening comes back shut
/// with its treasure.
class ChestEntity : public MonoUpdateBase<ChestEntity> {
 public:
  /// Beyond this distance from the player a chest counts as openable without looking further.
  static constexpr float kFarAway = 80;
  /// An enemy at this distance or nearer locks the chest.
  static constexpr float kLockRange = 10;
  static constexpr float kLidDelaySec = 0.2f;
  static constexpr float kContentsDelaySec = 0.4f;
  /// How far above the chest its treasure appears.
  static constexpr float kContentsRise = 2;
  static constexpr int kOpenText = 10003;
  static constexpr int kSealedText = 50003;
  static constexpr int kLockedText = 50004;

  /// The chest has been opened (stays open).
  bool isOpen = false;
  std::shared_ptr<TreasuresData> treasuresData;
  /// The chest's number from the treasure save's chest counter.
  int uid = 0;
  /// The opening deadline in run-clock seconds; 0 for none.
  float timeChest = 0;
  /// The treasure's id, copied at `init`.
  int id = 0;
  /// The interaction prompt is up.
  bool isShow = false;
  /// The red lock effect while it exists.
  eng::Ref<eng::SceneObject> unLockEft;
  /// Called once when the chest opens, when set.
  std::function<void()> upIcon;

  /// Fills a chest taken from the pool with its treasure, number and deadline: it starts shut,
  /// its earlier lock effects go back to the pool and a new one is attached (the grey seal when
  /// the deadline has already passed, else the red lock), and its per-frame work starts.
  void init(const std::shared_ptr<TreasuresData>& treasure, int _uid, float time);
  /// After `init` on a restore: sets the open state; an open chest sets its state machine's
  /// "isOpen" and hides its red lock.
  void Load(bool _isOpen);

  /// The lock test with its looks: the red lock shows exactly while locked, and a prompt armed
  /// while locked turns to the opening text once it is not.
  bool isCanOpen();
  /// The bare lock test: open chests, and chests farther than 80 units from the player (or
  /// with no player at all), are openable; otherwise any enemy of the player within 10 units
  /// locks.
  // NOLINTNEXTLINE(bugprone-reserved-identifier): the game's own name for the bare test
  bool _isCanOpen() const;
  /// The deadline has passed on the run clock (a deadline of 0 never does).
  bool isExpired() const;
  /// The interact keys' action while the prompt is up: opens the chest when it is not locked,
  /// else floats text 50004 over it.
  void Interact();
  /// The interaction's effect: opens the chest, or tells why not (the seal's time once the deadline
  /// has passed; then it stays shut and the prompt up).
  void Open();
  /// The contents: the treasure as a pickup 2 units above, and coins.
  void Get();
  /// Takes the prompt down and frees the interact keys and the touch button.
  void Hide();
  /// The contents have come out, or the chest was restored open: a save keeps it open.
  bool isEmptied() const { return isOpen && given_; }

  /// Coins for a treasure whose price row costs `cost`, with the draw `r` (0.6 to 1.4) and the
  /// player's coin gain `coinGain` (treasure attribute 3); truncated, never below 0.
  static int Coins(int cost, float r, float coinGain);

  void UpdateFunc() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  /// The player's character coming and going through the trigger; its colliders are counted,
  /// so the first to enter arms the prompt and the last to leave takes it down.
  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override;

 private:
  /// Arms the prompt as the player comes into reach.
  void Arm();
  void SetLid(bool open);
  bool IsPlayer(const eng::Collider& c) const;

  int playerColliders_ = 0;
  bool given_ = false;
  /// The prompt's text while armed.
  int shownText_ = 0;
  /// Counts the chest's uses, so the delayed steps of an earlier use do nothing.
  std::uint32_t useSerial_ = 0;
};
