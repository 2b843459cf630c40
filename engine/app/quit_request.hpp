#pragma once
#include <functional>

namespace eng {

/// Ending the program on purpose. Game code calls Request and the main loop stops once the
/// frame is done. The window's close button goes to `onClose` first, which ends the program at
/// once by returning true, or returns false and calls Request itself when its work (a save,
/// say) is finished; the loop stops on its own after `kCloseGraceFrames` frames of waiting.
/// Main thread only.
class QuitRequest {
 public:
  static constexpr int kCloseGraceFrames = 300;

  static void Request() { requested_ = true; }
  static bool IsRequested() { return requested_; }
  /// The game's answer to the window closing; unset, the program ends at once.
  static inline std::function<bool()> onClose;
  /// No request and no close handler (a new App, tests).
  static void Reset() {
    requested_ = false;
    onClose = nullptr;
  }

 private:
  static inline bool requested_ = false;
};

}  // namespace eng
