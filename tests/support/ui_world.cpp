/*
 * Runs queued test input once per poll and logs pointer events as text.
 */
#include "tests/support/ui_world.hpp"

namespace testing_support {

void QueuedInput::Poll() {
  // Empties the queue before running it, so input queued by an action waits for the next poll.
  auto now = std::move(next);
  next.clear();
  for (auto& f : now) f();
}

void Probe::Note(const char* what, const eng::PointerEvent& e) {
  if (!log) return;
  std::string s = sceneObject()->name + ":" + what;
  if (e.button != eng::PointerButton::Primary) s += std::string(":") + eng::PointerButtonName(e.button);
  log->push_back(s);
}

template class UiWorldOf<HeadlessWorld>;

}  // namespace testing_support
