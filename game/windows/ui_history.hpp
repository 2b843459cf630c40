#pragma once
#include "engine/core/handle.hpp"
#include "engine/input/key_code.hpp"
#include "game/ui/window_base.hpp"

namespace eng {
class UiLabel;
}
class UI_Slide;

/// The story history the hub's bookcase opens: one row object under `grid` per story row in
/// table order, with the page's title ("Title", "? ? ?" while unread) and its stage and
/// difficulty ("Stage"); the selected row shows "Select" and the detail its title and text, or
/// for an unread page where to find it. Up and down move the selection at once, then after
/// 0.3, 0.2 and 0.1 s and every 0.05 s while held; a tap on a row selects it. The list keeps
/// the selection in view: rows 0 to 9 show the top, a later row sits at the view's foot.
class UI_History : public WindowBase {
 public:
  // Set on the template.
  /// The rows' container (a one-column grid of 40-unit rows, under the list's viewport).
  eng::Ref<eng::SceneObject> grid;
  /// The list's scrollbar.
  eng::Ref<UI_Slide> slide;
  eng::Ref<eng::UiLabel> titleText;
  eng::Ref<eng::UiLabel> mainText;

  int selectIndex = 0;
  /// The current key-repeat interval.
  float downTime = 0;
  /// Time left until the next repeat.
  float cd = 0;

  static constexpr float kRowHeight = 40;
  /// Rows the view shows at once.
  static constexpr int kRowsInView = 10;

  void init() override;
  /// Logs the row it closes on, then closes.
  void Destroy() override;
  /// Sizes the list for its rows, binds the scrollbar, fills every row and selects the first.
  void UpView();
  /// Selects row `index` held to the rows there are, scrolls it into view and shows its page.
  void Select(int index) { Select(index, true); }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  /// A tapped row is in view already: it is selected where it stands.
  void Select(int index, bool scroll);
  void Repeat(eng::KeyCode key, int step);
  int RowCount() const;

  bool shownLogged_ = false;
};
