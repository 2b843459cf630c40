#pragma once
#include "game/ui/window_base.hpp"

class TreasuresEntity;

/// The story page a story paper opens. Stand-in until the story pages are built: there is no
/// page yet, so the paper cannot be read and stays where it lies.
class UI_StoryText : public WindowBase {
 public:
  /// Opens the page for `paper` on the window layer; null when it cannot. Stand-in: always null,
  /// logged the first time of the process (or since ResetGameState).
  static UI_StoryText* Open(TreasuresEntity* paper);
  static inline bool isToldMissing = false;
};
