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

std::size_t HashOf(const std::pair<std::uint64_t, std::uint64_t>& key) {
  std::uint64_t h = key.first * 0x9E3779B97F4A7C15ULL ^ (key.second + 0x632BE59BD9B4E019ULL);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

ContactTracker::Key ContactTracker::KeyOf(Collider* a, Collider* b) {
  std::uint64_t sa = a->serial(), sb = b->serial();
  return sa < sb ? Key{sa, sb} : Key{sb, sa};
}

void ContactTracker::BeginPass() {
  for (Pair& p : pairs_) p.seen = false;
  added_.clear();
  if (indexStale_) IndexKept();
}

void ContactTracker::IndexKept() {
  indexStale_ = false;
  // Sized from the lists' storage rather than the count, so it grows only when they do.
  const std::size_t room = std::max(pairs_.capacity(), merged_.capacity());
  std::size_t size = 16;
  while (size < 2 * room) size *= 2;
  if (index_.size() < size) index_.resize(size);
  std::fill(index_.begin(), index_.end(), 0);
  const std::size_t mask = index_.size() - 1;
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    std::size_t slot = HashOf(pairs_[i].key) & mask;
    while (index_[slot]) slot = (slot + 1) & mask;
    index_[slot] = static_cast<int>(i) + 1;
  }
}

int ContactTracker::FindKept(const Key& key) {
  if (indexStale_) IndexKept();
  const std::size_t mask = index_.size() - 1;
  for (std::size_t slot = HashOf(key) & mask; index_[slot]; slot = (slot + 1) & mask) {
    const int i = index_[slot] - 1;
    if (pairs_[static_cast<std::size_t>(i)].key == key) return i;
  }
  return -1;
}

void ContactTracker::Touch(Collider* a, Collider* b, bool trigger) {
  const Key key = KeyOf(a, b);
  if (const int i = FindKept(key); i >= 0) {
    pairs_[static_cast<std::size_t>(i)].seen = true;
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
  indexStale_ = true;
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
  indexStale_ = true;
  // A pair found in this pass but not yet reported ends with the others and never begins.
  EndAll(added_, c, notifySelf);
}

void ContactTracker::Forget(Collider* c) {
  auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
  std::erase_if(pairs_, involves);
  indexStale_ = true;
  std::erase_if(added_, involves);
  std::erase_if(pending_, [c](const PhysicsEvent& e) { return e.self == c || e.other == c; });
}

void ContactTracker::TakePending(std::vector<PhysicsEvent>& out) {
  KeepRoom(out, out.size() + pending_.size());
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace eng
