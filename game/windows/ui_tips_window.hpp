#pragma once
#include <functional>
#include <string>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

namespace eng {
class SceneObject;
class UiLabel;
}  // namespace eng

/// The game's modal message box: a title, a message, and either one continue prompt (a tap
/// anywhere confirms) or a choice (the accept key confirms; the cancel and pause keys cancel;
/// on touch screens the touch panel's accept and cancel buttons press those keys). It sits on
/// the top layer; while it is open the window manager handles no keys at all. Only one box
/// exists: a second Show while one is open refills it.
///
/// The class-wide `isShow` (a box is open) hides the window's own `WindowBase::isShow` (this
/// box may be closed) inside this class. Sounder than the box it follows: input waits until
/// the box has finished its show animation as well as the short delay (so a confirmation can
/// always close it), a box that confirmed takes no cancel in the same frame, and a Show while
/// the last box is still hiding finishes that close first and opens afresh. Its template shows
/// and hides without animation: UI animations run on scaled time, and the box also opens over
/// windows that stop time. Main thread only.
class UI_TipsWindow : public WindowBase {
 public:
  /// A message box is open: set by Show, cleared by Destroy.
  static inline bool isShow = false;
  /// The box opened last.
  static inline eng::Ref<UI_TipsWindow> lastShow;

  // Set on the template.
  eng::Ref<eng::UiLabel> text;
  eng::Ref<eng::UiLabel> title;
  /// The box's own buttons: hidden by Show (the touch panel's buttons stand in), their "R_Text"
  /// labels filled.
  eng::Ref<eng::SceneObject> applyBtn;
  eng::Ref<eng::SceneObject> cancelBtn;

  std::function<void()> apply;
  std::function<void()> cancel;
  /// Seconds during which input is ignored.
  float delyTime = 0;
  /// Single-prompt mode.
  bool isOne = false;

  /// Opens or refills the box. Single-prompt mode when both actions are missing or
  /// `cancelString` is ""; otherwise a choice. `toggleStr` and `toggleAct` are accepted and
  /// ignored. Nothing opens when the template cannot be made (the pool logs it).
  static void Show(const std::string& message, const std::string& title, const std::string& applyString,
                   const std::string& cancelString, std::function<void()> apply = nullptr,
                   std::function<void()> cancel = nullptr, const std::string& toggleStr = "",
                   std::function<void()> toggleAct = nullptr);
  /// Writes `cancelString` into the label "Text" of the last box's cancel button.
  static void UPText(const std::string& applyString, const std::string& cancelString);

  /// Hides the touch panel's accept and cancel buttons, drops the events of those keys, clears
  /// `isShow` and closes.
  void Destroy() override;
  /// Reads the box's input (the engine's per-frame call).
  void OnFrame() override;
  /// A box destroyed while open (its scene ended) no longer counts as open.
  void OnDestroyed() override;

 private:
  void Answer(bool confirm);
};
