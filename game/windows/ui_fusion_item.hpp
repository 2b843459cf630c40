#pragma once
#include <memory>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

class TreasuresData;
class UI_ItemTips;

/// The fusion window at the end of a cycle: one worn treasure at a time (stepped with the
/// previous and next item keys, or a tap on its slot button in "Grid") beside the copy that
/// would be carried into the next cycle, cut down to the difficulty the cycle was played at.
/// Holding accept asks to confirm; confirming puts the copy into the fusion bag and ends the
/// cycle (`GameClear`). With nothing worn the cycle ends at once. Main thread only.
class UI_FusionItem : public WindowBase {
 public:
  // Set on the template.
  /// The worn treasure (A) and the copy to carry (B).
  eng::Ref<UI_ItemTips> itemTipsA;
  eng::Ref<UI_ItemTips> itemTipsB;

  std::shared_ptr<TreasuresData> treasuresDataA;

  /// A = the first worn slot; none worn: the clear sequence starts at once.
  void init() override;
  void Destroy() override;
  /// Both panels and the slot buttons.
  void UpView();
  /// Slot buttons: disabled when empty, pressed at A's slot, else normal.
  void initGrid();
  /// The copy of `treasuresData` that fusion carries at difficulty `gameBalance`: rank, kept
  /// attribute lines, dash effects and extra skills cut down to that level. The source and its
  /// records are never changed: the kept records are new ones.
  static std::shared_ptr<TreasuresData> GetNewTreasuresData(const TreasuresData& treasuresData, int gameBalance);
  /// The same at the slot's played difficulty.
  static std::shared_ptr<TreasuresData> GetNewTreasuresData(const TreasuresData& treasuresData);
  /// Ends the cycle: hides every window, starts the camera's clear effect and, 4.25 s of game
  /// time later, unlocks the next difficulty, shows the clear screen and ends the run. Until
  /// the next scene the game counts as over (no pause or map key) and the player has no control.
  static void GameClear();
  /// The clear sequences started, for tests.
  static inline int gameClearCount = 0;

  /// Stepping between worn slots, and holding accept for the confirmation. Nothing while a
  /// message box is open.
  void OnFrame() override;
  void OnEnabled() override;

 private:
  void Step(int dir);
  void Select(int slot);
  bool wasEnabled_ = false;
};
