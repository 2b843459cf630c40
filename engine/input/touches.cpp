/*
 * Keeps the current touches in one process-wide list, one entry per finger id, in the order they
 * were added. An ended or canceled touch stays listed until the next BeginFrame, so readers can
 * still see its last position; BeginFrame must therefore run before a frame's events.
 */
#include "engine/input/touches.hpp"

#include <algorithm>
#include <vector>

namespace eng {
namespace {

std::vector<Touch>& S() {
  static std::vector<Touch> touches;
  return touches;
}

Touch* FindLive(int fingerId) {
  for (Touch& t : S())
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

}  // namespace

int Touches::Count() { return static_cast<int>(S().size()); }

// The span views the list itself, so Begin, BeginFrame and Clear can invalidate it.
std::span<const Touch> Touches::All() { return S(); }

std::optional<Touch> Touches::Get(int index) {
  if (index < 0 || index >= Count()) return std::nullopt;
  return S()[static_cast<std::size_t>(index)];
}

std::optional<Touch> Touches::Find(int fingerId) {
  for (const Touch& t : S())
    if (t.fingerId == fingerId) return t;
  return std::nullopt;
}

void Touches::Begin(int fingerId, Vec2 pixels) {
  for (Touch& t : S())
    if (t.fingerId == fingerId) {
      // A finger that ended and lands again in the same frame takes over its old entry, which
      // keeps ids unique.
      t.position = pixels;
      t.phase = TouchPhase::Began;
      return;
    }
  S().push_back(Touch{fingerId, pixels, TouchPhase::Began});
}

void Touches::Move(int fingerId, Vec2 pixels) {
  Touch* t = FindLive(fingerId);
  if (!t) return;
  t->position = pixels;
  // A finger that began this frame reports Began until the next frame.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Touches::End(int fingerId, Vec2 pixels, bool canceled) {
  Touch* t = FindLive(fingerId);
  if (!t) return;
  t->position = pixels;
  t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Touches::BeginFrame() {
  auto& v = S();
  v.erase(
      std::remove_if(v.begin(), v.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      v.end());
  // Ended touches must be gone by now, or this would bring them back to life.
  for (Touch& t : v) t.phase = TouchPhase::Stationary;
}

void Touches::Clear() { S().clear(); }

}  // namespace eng
