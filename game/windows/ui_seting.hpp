#pragma once

/// The settings window. Thin until the menus are built: only the flag the window manager reads.
class UI_Seting {
 public:
  /// The settings window is open; the window manager takes no pause or map key then.
  static inline bool isShow = false;
};
