#pragma once
#include <functional>

namespace eng {

/// The desktop's mouse cursor in desktop pixels (not the game's pointer, which is relative to
/// the window). A platform backend fills it in; without one (headless runs, tests) reading and
/// moving fail.
class DesktopCursor {
 public:
  using Getter = std::function<bool(int& x, int& y)>;
  using Setter = std::function<bool(int x, int y)>;

  static bool Get(int& x, int& y);
  static bool Set(int x, int y);
  /// Installs the backend; empty functions remove it.
  static void SetBackend(Getter get, Setter set);
};

}  // namespace eng
