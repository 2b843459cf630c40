#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng
class UI_TipsWindow;

/// The title menu of the scene "Login". It starts behind the press-any-key prompt (one per
/// language); the first key or tap shows the notice box and the menu "Root", whose buttons are
/// the children of `grid`: "Load" (continue the slot, shown only when its last save was made in
/// battle), "Start" (a new run on the slot, or the tutorial for a slot never saved), "SaveSlect"
/// (the save-slot window), "Seting" (the settings window) and "Quit". Cancel or Escape goes back
/// to the prompt. The up and down keys move the cursor `select`; a button acts when it is clicked
/// or tapped, or when the accept key is pressed on it.
class UI_Login : public eng::Component {
 public:
  // Set on the template.
  eng::Ref<eng::SceneObject> grid;
  /// The selection cursor, moved level with the selected button.
  eng::Ref<eng::SceneObject> select;

  /// The selected entry of `buttonList`.
  int index = 0;
  /// The menu is shown.
  bool isShow = false;
  /// The active buttons of `grid`, in child order.
  std::vector<eng::Transform*> buttonList;

  /// Rebuilds the menu for the selected slot (also called by the save-slot window) and writes
  /// the global save 0.1 s later.
  void UpView();
  void Select(int i);
  /// What a click on the button named `name` does.
  void Action(const std::string& name);

  /// The cold-start time has been logged (once per process: the title's first frame).
  static inline bool startLogged = false;

  /// The scene on screen has a title menu; null otherwise.
  static UI_Login* Find();

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ShowStartTips();
  /// The slot button's label: text 301 and the slot's mark.
  void RefreshSlotLabel();
  /// The notice box takes only taps; on the title the accept key closes it too, so a player
  /// with keys or a pad is not stuck behind it.
  void CloseNoticeByKey();
  bool windowWasOpen_ = false;
  eng::Ref<UI_TipsWindow> notice_;
};
