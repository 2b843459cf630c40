#pragma once
#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

/// The save-slot window of the title: one row per slot (children of `grid`, in slot order) with
/// the slot's mark ("ID"), the time of its last save ("Time"), its highest difficulty
/// ("MaxLevel") and its fusion count ("Fusion"), and the marker "Select" on the chosen slot. The
/// up and down keys move the choice, which goes into the global save at once and into the title
/// menu. Closed by the cancel key or its close button.
class UI_SelectSaveSlot : public WindowBase {
 public:
  // Set on the template.
  eng::Ref<eng::SceneObject> grid;

  /// Clamps the selected slot to the slots there are, redraws the rows and refreshes the title.
  void UpView();

  void init() override;
  void OnFrame() override;
};
