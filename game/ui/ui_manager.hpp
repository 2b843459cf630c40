#pragma once
#include <string>

/// The window manager. Thin until the UI framework issue: the game manager calls Update first in
/// every frame, start-up calls init in window scenes, a normal scene change calls Clear.
class UIManager {
 public:
  static void init();
  static void Clear();
  static void Update();
  static void FloatTips(const std::string& msg);
  /// Open windows; the player controller gives no control input while it is 1 or more.
  static inline int windowCount = 0;
  static inline int initCount = 0;
};
