#include "engine/physics/contact_tracker.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scratch.hpp"
#include "engine/physics/collider.hpp"

namespace eng {
namespace {

PhysicsEvent::Kind EndKind(bool trigger) {
  return trigger ? PhysicsEvent::Kind::TriggerEnd : PhysicsEvent::Kind::ContactEnd;
}

PhysicsEvent Make(PhysicsEvent::Kind kind, Collider* self, Collider* other) {
  return {kind, self, other, self->PhysicsInternal().liveEpoch};
}

}  // namespace

ContactTracker::Key ContactTracker::KeyOf(Collider* a, Collider* b) {
  std::uint64_t sa = a->serial(), sb = b->serial();
  return sa < sb ? Key{sa, sb} : Key{sb, sa};
}

void ContactTracker::BeginPass() {
  for (Pair& p : pairs_) p.seen = false;
  added_.clear();
}

void ContactTracker::Touch(Collider* a, Collider* b, bool trigger) {
  const Key key = KeyOf(a, b);
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, const Key& k) { return p.key < k; });
  if (it != pairs_.end() && it->key == key) {
    it->seen = true;
    return;
  }
  // New this pass; a collider pair made of many fixtures may come more than once.
  const bool aFirst = a->serial() < b->serial();
  added_.push_back({key, aFirst ? a : b, aFirst ? b : a, trigger, false});
}

void ContactTracker::EndPass(std::vector<PhysicsEvent>& out) {
  // Repeats of a new pair agree on being a trigger pair: a collider's fixtures share the flag.
  std::sort(added_.begin(), added_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  added_.erase(std::unique(added_.begin(), added_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               added_.end());
  begins_.clear();
  stays_.clear();
  merged_.clear();
  // Each pair gives at most two events and one kept pair.
  const std::size_t most = pairs_.size() + added_.size();
  KeepRoom(out, out.size() + 2 * most);
  KeepRoom(begins_, 2 * most);
  KeepRoom(stays_, 2 * most);
  KeepRoom(merged_, most);
  // One walk over both sorted lists, in key order: ends go out at once, begins and stays after.
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < added_.size()) {
    if (j == added_.size() || (i < pairs_.size() && pairs_[i].key < added_[j].key)) {
      const Pair& p = pairs_[i++];
      if (!p.seen) {
        out.push_back(Make(EndKind(p.trigger), p.a, p.b));
        out.push_back(Make(EndKind(p.trigger), p.b, p.a));
        continue;
      }
      if (p.trigger) {
        stays_.push_back(Make(PhysicsEvent::Kind::TriggerStay, p.a, p.b));
        stays_.push_back(Make(PhysicsEvent::Kind::TriggerStay, p.b, p.a));
      }
      merged_.push_back(p);
    } else {
      const Pair& p = added_[j++];
      const auto kind = p.trigger ? PhysicsEvent::Kind::TriggerBegin : PhysicsEvent::Kind::ContactBegin;
      begins_.push_back(Make(kind, p.a, p.b));
      begins_.push_back(Make(kind, p.b, p.a));
      merged_.push_back(p);
    }
  }
  pairs_.swap(merged_);
  added_.clear();
  out.insert(out.end(), begins_.begin(), begins_.end());
  out.insert(out.end(), stays_.begin(), stays_.end());
}

void ContactTracker::EndAll(std::vector<Pair>& list, Collider* c, bool notifySelf) {
  std::erase_if(list, [&](const Pair& p) {
    if (p.a != c && p.b != c) return false;
    Collider* other = p.a == c ? p.b : p.a;
    if (notifySelf) pending_.push_back(Make(EndKind(p.trigger), c, other));
    pending_.push_back(Make(EndKind(p.trigger), other, c));
    return true;
  });
}

void ContactTracker::Drop(Collider* c, bool notifySelf) {
  EndAll(pairs_, c, notifySelf);
  // A pair found in this pass but not yet reported ends with the others and never begins.
  EndAll(added_, c, notifySelf);
}

void ContactTracker::Forget(Collider* c) {
  auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
  std::erase_if(pairs_, involves);
  std::erase_if(added_, involves);
  std::erase_if(pending_, [c](const PhysicsEvent& e) { return e.self == c || e.other == c; });
}

void ContactTracker::TakePending(std::vector<PhysicsEvent>& out) {
  KeepRoom(out, out.size() + pending_.size());
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace eng
