#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

/// The first scene's language page ("SelectLanguage"). On the first start of an installation it
/// lets the player pick Chinese ("CN") or English ("EN") from the buttons under "Language/Grid",
/// writes the global save and goes on to the title, or first to the button test (the sibling
/// "UI_ButtonTest") when a gamepad is in use. On any later start it changes to the title at once.
///
/// The first start is told by the save folder holding no save (SystemSave::IsFirstStart) as well
/// as by a selected slot of -1: a fresh global save holds slot 0, so the slot alone would never
/// show the page.
class UI_SlectLanguage : public eng::Component {
 public:
  /// The button shown as selected.
  eng::Ref<eng::SceneObject> lastSelect;
  int index = 0;
  std::vector<eng::Transform*> buttonList;

  /// Shows the page and collects its buttons.
  void UpView();
  /// Collects the language buttons, all in their normal look, and selects the first.
  void initLanguage();
  void Select(int i);

  /// Runs after the scene's game manager has read the global save.
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Accept();
  bool shown_ = false;
};
