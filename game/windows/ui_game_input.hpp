#pragma once
#include <set>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

/// The touch controls on the "GameInputCanavs" canvas. Thin until the touch-control issue: it
/// remembers the button set shown, the menu buttons windows asked for and the arrow type, so
/// the window manager and the message box can drive it and tests can read it.
class UI_GameInput : public eng::Component {
 public:
  /// The panel of the current scene (found by type and cached); null when the scene has none.
  static UI_GameInput* instance();

  void init();
  /// The button set: -1 hidden, 0 battle, 1 menu.
  void ChangeType(int type);
  /// Shows or hides a button by short name ("AcceptBtn", "CancelBtn").
  void SetBtn(const std::string& name, bool isShow);
  void ShowArrow(int type, eng::Vec2 pos) { ShowArrow(type, pos, {1, 1, 1}); }
  void ShowArrow(int type, eng::Vec2 pos, eng::Vec3 scale);
  void HideArrow() { isArrowShow = false; }

  bool isInit = false;
  int lastType = -1;
  /// Short names of the buttons shown through SetBtn.
  std::set<std::string> shownBtns;
  bool isArrowShow = false;
  int arrowType = 0;
};
