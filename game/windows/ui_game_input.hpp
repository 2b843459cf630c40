#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class SceneObject;
}

/// The touch controls on the "GameInputCanavs" canvas, one panel per scene (the game manager's
/// start-up makes it and calls `init`). Its buttons write the same virtual keys of GameInput
/// that the keyboard and pads write, always the binding's first code: a press is down, then held
/// from the second frame-counted step on, its release up and 0.01 s later idle. It shows one
/// button set at a time: the battle buttons with the stick, the menu buttons (accept, cancel) or
/// none; some windows also show the direction arrows.
///
/// The panel is seen on phones and whenever the last input was a touch, and is hidden (drawn
/// clear and letting touches through) while a keyboard or pad is in use; the button set stays as
/// it is meanwhile, so the controls come back as they were at the next touch.
///
/// The component sits on the canvas's root object, which stays active; `panel` is the node shown
/// and hidden, with its children by name: "BattleBtns" (with "ActionBtns" and "SkillBtns"),
/// "DirBtn" (the stick), "UIBtns" (the menu buttons) and "ArrowBtns" (with "U_Btn", "D_Btn",
/// "L_Btn" and "R_Btn"); button paths are taken from it.
class UI_GameInput : public MonoUpdateBase<UI_GameInput> {
 public:
  /// What the player used last, for showing or hiding the panel.
  enum class LastInput { None, Touch, KeysOrPad };

  /// The node holding the button sets; this object when unset.
  eng::Ref<eng::SceneObject> panel;
  /// Registered buttons by short name, in registration order.
  std::vector<std::pair<std::string, eng::Ref<eng::SceneObject>>> btnDic;
  /// The button set shown: -1 none, 0 battle, 1 menu.
  int lastType = -1;
  bool isInit = false;

  /// Built for a phone or tablet: the panel shows until a keyboard or pad is used.
  static bool isPhone;
  static inline LastInput lastInput = LastInput::None;

  /// Set-up on a fresh panel: registers the eleven buttons, hides "Interactive" and "Extract",
  /// sets the menu buttons' captions and hides the panel (ChangeType(-1)).
  void init();
  /// 0 battle buttons and stick, 1 menu buttons, -1 the panel node hidden; remembered in lastType.
  /// Another number only shows the panel, leaving its sets as they are. A button held down
  /// while its set goes away is released, as its finger's release will not reach it.
  void ChangeType(int type);
  /// Shows or hides a registered button by short name ("Interactive", "Extract"); an unknown
  /// name is logged.
  void ShowBtn(const std::string& name);
  void HideBtn(const std::string& name);
  /// ShowBtn or HideBtn, then UpUIBtnsPos (windows use it for "AcceptBtn" and "CancelBtn").
  void SetBtn(const std::string& name, bool isShow);
  /// The cancel button sits at (-476, 34) while the accept button shows, else at (-72, 16.4).
  void UpUIBtnsPos();
  /// Shows the arrows at `pos` (anchored) and `scale`: up and down for type 1 or 3, left and
  /// right for 2 or 3, none for other types. Type 1 arrows press the move binding's up and down
  /// codes for two frame-counted steps.
  void ShowArrow(int type, eng::Vec2 pos) { ShowArrow(type, pos, {1, 1, 1}); }
  void ShowArrow(int type, eng::Vec2 pos, eng::Vec3 scale);
  void HideArrow();

  /// A registered button by short name; null when there is none.
  eng::SceneObject* GetBtn(const std::string& name) const;

  /// The panel is seen for the device in use (see the class comment).
  static bool IsShownForDevice();
  /// Once a frame, as input arrives: notes whether a finger touched down or a key, button or
  /// stick was used, and shows or hides the current panel to match.
  static void WatchDevices();

  /// Forgets the last input and puts `isPhone` back to what this build is for (ResetGameState).
  static void ResetDeviceForTests();

  void UpdateFunc() override {}
  void OnDisabled() override;

 private:
  using KeyGetter = GameInput::KeyArray& (*)();
  eng::SceneObject& Panel() const;
  void initKey(const std::string& path, KeyGetter keys);
  void SetChildActive(const char* path, bool on);
  void ApplyDeviceLook();
  void ReleasePressed();

  // The bindings of the buttons held down now, in press order.
  std::vector<KeyGetter> pressed;
};
