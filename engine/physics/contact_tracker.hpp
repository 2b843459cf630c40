#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Collider;

/// One physics hook call: `self`'s object hears about `other`.
struct PhysicsEvent {
  enum class Kind { TriggerBegin, TriggerStay, TriggerEnd, ContactBegin, ContactEnd };
  Kind kind;
  Collider* self;
  Collider* other;
  /// `self`'s live epoch when the event was made; a collider disabled and enabled since
  /// (a fresh start for its components) does not hear it.
  std::uint32_t selfEpoch = 0;
};

/// The collider pairs that touch, per pair (a collider made of many fixtures counts once).
/// After every step the world reports each touching pair; new pairs begin, pairs no longer
/// reported end, kept trigger pairs stay. A collider that loses its fixtures ends its pairs at
/// once into a pending list, so the other side hears the end even if the collider is gone by
/// the time events are sent.
class ContactTracker {
 public:
  void BeginPass();
  /// Records one touching fixture pair; `trigger` when either side is a trigger.
  void Touch(Collider* a, Collider* b, bool trigger);
  /// Appends ends, then begins, then stays of this pass to `out`.
  void EndPass(std::vector<PhysicsEvent>& out);
  /// Ends every pair of `c` into the pending list. `notifySelf` false when `c` is being
  /// disabled: its own components then hear no end (sensor counters never go negative).
  void Drop(Collider* c, bool notifySelf);
  /// Removes `c` everywhere without events (it is being freed).
  void Forget(Collider* c);
  /// Moves the pending ends into `out`.
  void TakePending(std::vector<PhysicsEvent>& out);
  bool HasPending() const { return !pending_.empty(); }
  std::size_t PairCount() const { return pairs_.size() + added_.size(); }

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  struct Pair {
    Key key;
    Collider* a;  // the lower serial
    Collider* b;
    bool trigger;
    bool seen;
  };
  static Key KeyOf(Collider* a, Collider* b);
  void EndAll(std::vector<Pair>& list, Collider* c, bool notifySelf);
  /// Index of the kept pair `key` in pairs_, or -1.
  int FindKept(const Key& key);
  void IndexKept();

  // Sorted by creation serials, so events come in the same order on every run. Flat arrays
  // that keep their capacity: a step finds pairs through index_ and allocates nothing.
  std::vector<Pair> pairs_;
  std::vector<Pair> added_;   // found in the current pass, merged in at its end
  std::vector<Pair> merged_;  // the next pairs_, built at the end of a pass
  std::vector<PhysicsEvent> begins_, stays_;
  std::vector<PhysicsEvent> pending_;
  // Open-addressed index of pairs_ (slot: index + 1, 0 empty), so the touching pairs Box2D
  // reports every step are found in a probe or two rather than a binary search each.
  std::vector<int> index_;
  bool indexStale_ = true;
};

}  // namespace eng
