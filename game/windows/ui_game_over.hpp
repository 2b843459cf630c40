#pragma once
#include "game/ui/window_base.hpp"

/// The game-over window, opened silently on the after layer when the player dies. Thin until
/// the windows are built: it shows its title and marks the game over (no pause or map key
/// then); the settlement, the souls it drops and the revival choice come with the windows.
class UI_GameOver : public WindowBase {
 public:
  void init() override;
  /// Back to a running game, then closes.
  void Destroy() override;

  /// Openings, for tests and the devtools.
  static inline int openCount = 0;
};
