#pragma once
#include <memory>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

class TreasuresData;
class UI_ItemExtract;

/// The injection window the priest opens: one worn treasure at a time (stepped with the item
/// keys or the slot buttons' taps) with an extraction panel in injection mode that writes a
/// stored extract into one of its lines. The game keeps running. The template holds "Grid" (one
/// ButtonPro per slot 0 to 5) and the embedded panel `itemExtract`. Main thread only.
class UI_ItemExtract_Injection : public WindowBase {
 public:
  // Set on the template.
  eng::Ref<UI_ItemExtract> itemExtract;
  /// The worn treasure shown.
  std::shared_ptr<TreasuresData> treasuresData;

  /// The width the window's content is drawn for, in units of a 1080-high screen.
  static constexpr float kContentWidth = 2150;

  /// Shows the first worn treasure with stored extract 0.
  void init() override;
  /// The panel for the shown treasure (`isInit`: stored extract 0, else the same one), then
  /// the slot buttons.
  void UpView(bool isInit);
  /// Slot buttons: disabled when empty, pressed for the shown treasure.
  void SetGrid();
  void Destroy() override;
  /// The item keys step to the previous or next worn slot.
  void OnFrame() override;

 private:
  /// Shows the worn treasure of the first occupied slot from `slot` in direction `dir`.
  void Step(int slot, int dir);
};
