#pragma once
#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

class UI_ItemTips;

/// The revival choice, opened by the game-over screen on the after layer when a treasure is
/// worn and none was carried through a revival before. The player picks one worn treasure (the
/// slot buttons of "Root/Grid", or the previous and next item keys) and confirms it with the
/// tips panel's "BtnBack" or with the cancel key's message box; the run ends and the treasure,
/// marked as kept through a revival, is worn from the next run's first stage. There is no way
/// to decline. For 2 s after opening the keys are ignored; taps are not. Its template keeps the
/// window manager's cancel from closing it (`isRightClose` false) and has an inactive
/// "CloseBtn", so it makes no close button. Main thread only.
class UI_RelifeItemSelect : public WindowBase {
 public:
  /// Seconds after opening during which keys are ignored.
  static constexpr float kLockSec = 2;
  /// The content width the window is drawn for; narrower screens scale it down to fit.
  static constexpr float kContentWidth = 1400;

  // Set on the template.
  /// The treasure tips panel inside the window; its child "BtnBack" confirms.
  eng::Ref<UI_ItemTips> itemTips;

  /// The selected treasure slot, 0 to 5.
  int nowIndex = 0;
  /// Seconds during which keys are still ignored.
  float animeTime = 0;

  /// Set-up at each opening: the sound, the root canvas drawn by the main camera, the first worn
  /// slot selected, the touch panel's accept and cancel buttons hidden, "BtnBack" wired.
  void init() override;
  /// Closes the window (the base's close).
  void Destroy() override;
  /// Shows the selected treasure on the tips panel, redraws the slot buttons and puts the time
  /// scale back to 1.
  void UpView();
  /// The slot buttons: a worn slot's button selects it, the selected one looks pressed, an empty
  /// one disabled.
  void initGrid();
  /// Ends the run carrying the selected treasure: closes the window, ends the run as the
  /// game-over screen does, then stores the treasure as the revival treasure, marked. Runs once
  /// per opening: a second tap, or the box after a tap, does nothing.
  void ReSatart();
  /// After the lock, and never while a message box is open: the item keys step between the worn
  /// slots, the cancel key asks for the confirmation.
  void OnFrame() override;

 private:
  /// From the selected slot towards `dir` (-1 or 1), the first worn slot is selected; none: no
  /// change.
  void Step(int dir);
  /// Selects `slot` with the click sound and redraws.
  void Select(int slot);
  /// "BtnBack": a treasure already kept through a revival plays "错误"; otherwise ReSatart.
  void Confirm();

  bool restarted_ = false;
};
