#include "engine/physics/contact_tracker.hpp"

#include <algorithm>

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
  for (auto& [key, pair] : pairs_) pair.seen = false;
}

void ContactTracker::Touch(Collider* a, Collider* b, bool trigger) {
  Key key = KeyOf(a, b);
  auto [it, added] = pairs_.try_emplace(key, Pair{nullptr, nullptr, trigger, true});
  if (added) {
    // Lower serial first, so both sides' events keep one order.
    it->second.a = a->serial() < b->serial() ? a : b;
    it->second.b = a->serial() < b->serial() ? b : a;
    it->second.seen = false;  // marks "new" until EndPass
    it->second.trigger = trigger;
    newKeys_.push_back(key);
    return;
  }
  it->second.seen = true;
}

void ContactTracker::EndPass(std::vector<PhysicsEvent>& out) {
  std::vector<PhysicsEvent> begins, stays;
  std::sort(newKeys_.begin(), newKeys_.end());
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    bool isNew = std::binary_search(newKeys_.begin(), newKeys_.end(), it->first);
    if (isNew) {
      auto kind = p.trigger ? PhysicsEvent::Kind::TriggerBegin : PhysicsEvent::Kind::ContactBegin;
      begins.push_back(Make(kind, p.a, p.b));
      begins.push_back(Make(kind, p.b, p.a));
      ++it;
    } else if (!p.seen) {
      out.push_back(Make(EndKind(p.trigger), p.a, p.b));
      out.push_back(Make(EndKind(p.trigger), p.b, p.a));
      it = pairs_.erase(it);
    } else {
      if (p.trigger) {
        stays.push_back(Make(PhysicsEvent::Kind::TriggerStay, p.a, p.b));
        stays.push_back(Make(PhysicsEvent::Kind::TriggerStay, p.b, p.a));
      }
      ++it;
    }
  }
  newKeys_.clear();
  out.insert(out.end(), begins.begin(), begins.end());
  out.insert(out.end(), stays.begin(), stays.end());
}

void ContactTracker::Drop(Collider* c, bool notifySelf) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    if (p.a != c && p.b != c) {
      ++it;
      continue;
    }
    Collider* other = p.a == c ? p.b : p.a;
    if (notifySelf) pending_.push_back(Make(EndKind(p.trigger), c, other));
    pending_.push_back(Make(EndKind(p.trigger), other, c));
    it = pairs_.erase(it);
  }
  // A pair found in this pass but not yet reported must not begin after its end.
  std::erase_if(newKeys_, [&](const Key& k) { return pairs_.find(k) == pairs_.end(); });
}

void ContactTracker::Forget(Collider* c) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.a == c || it->second.b == c)
      it = pairs_.erase(it);
    else
      ++it;
  }
  std::erase_if(newKeys_, [&](const Key& k) { return pairs_.find(k) == pairs_.end(); });
  std::erase_if(pending_, [c](const PhysicsEvent& e) { return e.self == c || e.other == c; });
}

void ContactTracker::TakePending(std::vector<PhysicsEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace eng
