#pragma once
#include <functional>
#include <set>
#include <string>

#include "engine/core/handle.hpp"
#include "game/framework/instance_base.hpp"

namespace eng {
class ClipPlayer;
class SceneObject;
class UiLabel;
}  // namespace eng
class UI_TipsWindow;

/// The in-scene dialogue: two speech bubbles that follow the speaking character on screen, filled
/// row by row from the dialogue lines of the StoryText table and advanced by a tap or the accept
/// key. A few rows are commands (a message box, a heal, a character animation). While it shows,
/// the player has no control and the touch controls are hidden; time keeps running. It sits on
/// the float layer and is not a window of the window manager. Main thread only.
///
/// `instance()` is the dialogue being shown or opened, made on first use; a closing one is no
/// longer it, so a dialogue opened while the last one fades out gets an object of its own.
class UI_Story : public InstanceBase<UI_Story> {
 public:
  /// Seconds a row waits before a tap is taken.
  static constexpr float kRowDelay = 0.1f;
  /// Seconds a closing dialogue stays before it is destroyed: fast, and with its fades.
  static constexpr float kFastCloseTime = 0.1f, kCloseTime = 0.6f;

  // Set on the template.
  /// Plays "UI_Story_Show" and "UI_Story_Hide".
  eng::Ref<eng::ClipPlayer> anime;
  /// The bubbles' texts; each label's parent is its bubble.
  eng::Ref<eng::UiLabel> textUIA;
  eng::Ref<eng::UiLabel> textUIB;
  /// Shown when a tap will advance.
  eng::Ref<eng::SceneObject> nextBtn;

  /// Runs once when the dialogue closes, then is cleared; callers set it after StartText.
  std::function<void()> endAction;
  /// A dialogue is up.
  static inline bool isShow = false;
  bool isFast = false;
  /// Seconds until a tap is taken.
  float delayTime = 0;
  int startIndex = 0;
  int endIndex = 0;
  /// The row shown now.
  int nowId = 0;
  bool isEnd = false;

  /// The dialogue being shown, made from the template "UI_Story" on the float layer when there
  /// is none; null when it cannot be made (logged).
  static UI_Story* instance();
  /// Places the template; true, so a later call may try again.
  bool init() override;

  /// Opens the dialogue: hides the tips panel and the touch controls, takes the player's control.
  /// Unless `_isFast`, the other UI fades out and the show clip plays.
  void Show(bool _isFast);
  /// Shows the rows `start` to `end`, in id order.
  void StartText(int start, int end);
  /// Shows row `id`, running the commands on the way.
  void SetText(int id);
  /// Closes the dialogue: runs `endAction`, gives the player control and the camera back and
  /// destroys the object 0.1 s (fast) or 0.6 s later. No longer the instance from now on.
  void Hide();

  void OnFrame() override;
  void OnDestroyed() override;

  /// Forgets the shown dialogue and the problems already logged (ResetGameState).
  static void ResetForTests();

 private:
  /// Logs `message` the first time of the process for `key`.
  static void LogOnce(const std::string& key, const std::string& message);
  /// Shows the line in the bubble on the speaker's side of the screen; false when the speaker
  /// is unknown or absent (logged once).
  bool ShowLine(int id, int textId, bool isShake, const std::string& charName);
  /// The row after `nowId`, or the end of the dialogue when it was the last.
  void Next();

  static inline eng::Ref<UI_Story> current_;
  static inline std::set<std::string> reported_;
  /// The message box a row opened.
  eng::Ref<UI_TipsWindow> box_;
  /// A message box was open in the last frame: the tap that closes it does not advance too.
  bool tipsWasOpen_ = false;
};
