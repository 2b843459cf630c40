/*
 * Tracks keys in three sets: those held now, and those that went down or up since the last
 * BeginFrame.
 */
#include "engine/input/keys.hpp"

#include <unordered_set>

namespace eng {
namespace {

struct State {
  std::unordered_set<KeyCode> held, down, up;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

bool Keys::IsHeld(KeyCode code) { return S().held.count(code) != 0; }
bool Keys::IsDown(KeyCode code) { return S().down.count(code) != 0; }
bool Keys::IsUp(KeyCode code) { return S().up.count(code) != 0; }
bool Keys::AnyDown() { return !S().down.empty(); }
bool Keys::AnyHeld() { return !S().held.empty(); }

void Keys::Press(KeyCode code) {
  if (code == KeyCode::None) return;
  if (S().held.insert(code).second) S().down.insert(code);
}

void Keys::Release(KeyCode code) {
  // Leaves the down set alone, so a key pressed and released between two BeginFrame calls reads as
  // down and up, but not held.
  if (S().held.erase(code) != 0) S().up.insert(code);
}

void Keys::ReleaseAll() {
  // Copy before clearing, as the held set is the only record of what to report.
  for (KeyCode code : S().held) S().up.insert(code);
  S().held.clear();
}

void Keys::BeginFrame() {
  S().down.clear();
  S().up.clear();
}

void Keys::Clear() {
  S().held.clear();
  S().down.clear();
  S().up.clear();
}

}  // namespace eng
