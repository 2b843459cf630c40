#pragma once
#include "game/ui/window_base.hpp"

/// The map window. Thin until the maps are built: it remembers how it was started, so the
/// window manager's map key can be seen.
class UI_Map : public WindowBase {
 public:
  /// Set-up right after AddWindow; `isWarp` opens it for a portal warp.
  void initMap(bool isWarp);

  bool isWarp = false;
  /// Starts through initMap, for tests.
  static inline int openCount = 0;
};
