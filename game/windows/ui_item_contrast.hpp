#pragma once
#include <memory>

#include "game/ui/window_base.hpp"

class TreasuresData;

/// The pause and treasure comparison window. Thin until the windows are built: it pauses the
/// game while open and counts its openings, so the window manager's pause keys can be seen.
/// Its template shows and hides without animation, as time stands still while it is open.
class UI_ItemContrast : public WindowBase {
 public:
  /// A pause or comparison window is shown (class-wide; the damage pipeline reads it).
  static inline bool isShow = false;
  /// Openings through init, for tests and the devtools.
  static inline int openCount = 0;

  using WindowBase::init;
  /// Set-up right after AddWindow: `treasure` is the new treasure (null for the pause window),
  /// `uid` its pickup's uid (-1 for the pause window). Pauses the game.
  void init(std::shared_ptr<TreasuresData> treasure, int uid, bool isGoods);
  /// Resumes the game, drops the interact key's events, then closes.
  void Destroy() override;
  /// Closes the shown window (the player was hit); without one, only clears `isShow`.
  static void CloseShown();

  int uid = -1;
};
