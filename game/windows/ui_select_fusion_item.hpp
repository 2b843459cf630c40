#pragma once
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

class LoopListView;
class LoopListViewItem;
class TreasuresData;
class UI_ItemTips;
namespace eng {
class UiImage;
class UiRect;
}  // namespace eng

/// The fusion bag window: the carried treasures of one type at a time in a grid of cells (type
/// tabs "Root/Grid" stepped with the previous and next item keys or tapped; cells moved through
/// with the move keys or tapped). A press of accept equips the selected treasure for the next
/// runs or unequips it; holding accept one second dismantles it for souls. Every change applies
/// at once (`TreasuresManager::UpFusion`). Main thread only.
class UI_SelectFusionItem : public WindowBase {
 public:
  static constexpr int kTypes = 6;
  static constexpr int kColumns = 5;
  /// The cells shown with fewer carried treasures: seven rows of five.
  static constexpr int kMinCells = 35;
  /// Seconds of holding that dismantle, and after which the bar shows.
  static constexpr float kSellHoldSec = 1;
  static constexpr float kBarShowSec = 0.2f;

  // Set on the template.
  eng::Ref<LoopListView> loopList;
  eng::Ref<UI_ItemTips> itemTips;
  eng::Ref<eng::UiRect> attrGrid;
  eng::Ref<eng::UiImage> pctBar;

  int equipIndex = 0;
  int selectIndex = 0;
  int maxIndex = kMinCells;
  std::shared_ptr<TreasuresData> treasuresData;
  float downTime = 0;
  bool isSell = false;

  /// The first type with carried treasures, then ChangeType.
  void init() override;
  void Destroy() override;
  /// Selects the type's equipped carried treasure (or the first cell), then UpView.
  void ChangeType();
  /// The selection, tabs, effects, totals, cells and tips.
  void UpView();
  /// Tabs: disabled for an empty bag, pressed for the shown type, else normal.
  void initGrid();
  /// The cells: 35, or the bag's count rounded up to a multiple of 5 when larger.
  void initLoopList();
  /// The bag of type `type` as listed: treasures with a row of that type, in bag order. An entry
  /// without a row (or of another type) is logged once and left out.
  std::vector<std::shared_ptr<TreasuresData>> ShownBag(int type);
  /// The number of cells for a bag of `count` treasures.
  static int CellCount(int count);

  void OnFrame() override;

 private:
  /// The total grid for the totals now and with the selected treasure worn.
  void DrawTotals();
  void FillCell(LoopListViewItem* cell, int index);
  /// Scrolls so that the selected cell is in view.
  void KeepSelectionInView();
  void SelectCell(int index);
  void TabType(int type);
  void ShowBar(bool on);
  bool StepType(int dir);

  std::vector<std::shared_ptr<TreasuresData>> shown_;
  bool redrawTotals_ = false;
  bool acceptHeld_ = false;
  std::vector<const TreasuresData*> loggedBad_;
};
