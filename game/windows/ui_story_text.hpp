#pragma once
#include <vector>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

namespace eng {
class UiLabel;
}
class TreasuresEntity;

/// The story page a story paper opens: the page of the current scene type and difficulty (story
/// row 100 + 10 x type + difficulty) on every label of `mainText`, its title on "Title". Opening
/// it marks the page read (its flag), stops the clock and spills ceil(difficulty x 5 + 20) souls
/// at the paper, which fly in once the page is closed and the clock runs again.
class UI_StoryText : public WindowBase {
 public:
  // Set on the template.
  /// The labels that show the page.
  std::vector<eng::Ref<eng::UiLabel>> mainText;
  /// The page has a single view.
  int nowPage = 0;

  /// Fits the page to the screen.
  void init() override;
  /// Shows the page for `treasuresEntity` (the paper read; its position is where the souls
  /// come from). A missing or broken story row is logged, grants nothing and closes the page
  /// again: false.
  bool init(TreasuresEntity* treasuresEntity);
  /// Lets the clock run again, then closes.
  void Destroy() override;

  /// Opens the page on the window layer for `paper`; null when no page could be shown.
  static UI_StoryText* Open(TreasuresEntity* paper);
};
