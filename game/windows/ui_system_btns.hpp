#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
}

/// The pause window's row of system buttons: "Reset" (abandon the run and start again),
/// "Option" (the settings), "Title" (back to the title) and "Quit". The buttons are the children
/// of its object from child 1 to the fifth from last (child 0 is the cursor, the last four are
/// decoration); a button of another name does nothing. Leaving for the title or quitting saves
/// the slot first, unless an enemy is within 10 units: then it leaves unsaved, and its box
/// warns in red with the time since the last save. A click presses a button; while the pause
/// window is the window on top, left and right step the cursor and accept presses. Main thread
/// only.
class UI_SystemBtns : public eng::Component {
 public:
  // Set on the template.
  /// The selection cursor; child 0 when unset.
  eng::Ref<eng::SceneObject> select;

  /// The buttons, in child order.
  std::vector<eng::Ref<eng::SceneObject>> buttonList;
  /// The selected button.
  int index = 0;

  /// Moves the cursor onto button `i`.
  void Select(int i);
  /// What the button named `keyName` does: a box to confirm (none for "Option").
  void OnDown(const std::string& keyName);
  /// The box's line under the question: the red warning with the time since the last save when
  /// an enemy is near, else the note that progress is saved.
  static std::string Warning(bool isBattle);

  void OnCreate() override;
  void OnFrame() override;

 private:
  /// Leaves for the title now (the run ends).
  static void ToTitle();
};
