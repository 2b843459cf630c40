#pragma once
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"

class TreasuresAttr;
class TreasuresData;
class UI_ItemTips;
namespace eng {
class UiRect;
}

/// One window with two uses, both pausing the game while open. The pause window (no new
/// treasure) shows one worn treasure at a time, the six slots (stepped with the previous and
/// next item keys, or clicked), the player's total attributes and skills and the system
/// buttons. The comparison window (opened by the tips when the new treasure's slot is worn)
/// shows the worn treasure beside the new one and the totals as they would change; the new
/// treasure's "BackBtn", or the interact key, takes it.
///
/// The template holds "Root" (moved sideways by the use) with "Back", "ErroTips", "SwitchBtn",
/// "EquipArrow", "Arrow", "Grid" (one ButtonPro per slot 0 to 5) and the two panels; beside it
/// "UI_SystemBtns", "UI_ItemExtractTips" and the scrolling total grid. The template shows and
/// hides without animation, as time stands still while it is open. Main thread only.
class UI_ItemContrast : public WindowBase {
 public:
  /// The width the window's content is drawn for; narrower screens scale it down to fit.
  static constexpr float kContentWidth = 2450;

  // Set on the template.
  /// The panel of the worn treasure (A) and of the new one (B).
  eng::Ref<UI_ItemTips> tipsA;
  eng::Ref<UI_ItemTips> tipsB;
  /// The total-attribute grid: the scrolled content of a scroll view.
  eng::Ref<eng::UiRect> attrGrid;

  /// A pause or comparison window is shown (class-wide; the damage pipeline reads it).
  static inline bool isShow = false;
  /// The new treasure's pickup; -1 for the pause window.
  int uid = -1;
  /// The worn treasure shown (A) and the new one (B; null in the pause window).
  std::shared_ptr<TreasuresData> treasuresDataA;
  std::shared_ptr<TreasuresData> treasuresDataB;
  /// B is shop goods.
  bool isGoods = false;
  /// The pause window with nothing worn.
  bool isErro = false;
  /// The rebuild of the total grid waiting for `delayCount` to reach 5 frames.
  std::function<void()> upViewAction;
  int delayCount = 0;

  using WindowBase::init;
  /// Set-up right after AddWindow: `treasure` is the new treasure (null for the pause window),
  /// `uid` its pickup's uid (-1 for the pause window). Shows the window and pauses the game.
  void init(std::shared_ptr<TreasuresData> treasure, int uid, bool isGoods);
  /// Redraws everything and pauses again: the slots, the panels, what shows by use, the
  /// placement of "Root", and the total grid now and once more 5 frames later.
  void UpView();
  /// The total grid for the player's attributes now and with B worn, both capped.
  void UpAttrGrid();
  /// Draws a total-attribute grid for any two attribute sets (the same set twice shows no
  /// change): attributes and dash effects, the worn and fusion shuriken, the skill slots and
  /// the worn extra skills, then sizes the grid to them.
  static void UpAttrGrid(eng::UiRect* attrGrid, const TreasuresAttr& treasuresAttr,
                         const TreasuresAttr& newTreasuresAttr);
  /// The slot buttons' clicks and looks, and the arrow at A's slot.
  void initGrid();
  /// Resumes the game, drops the interact key's events, then closes.
  void Destroy() override;
  /// Closes the shown window (the player was hit); without one, only clears `isShow`.
  static void CloseShown();

  /// The delayed rebuild, then (unless the settings window is open) scrolling by the up and
  /// down move keys and, in the pause window, stepping between the worn slots. Runs at time
  /// scale 0 too.
  void OnFrame() override;

 private:
  /// Buys B when it is goods (a refusal changes nothing), wears it, removes its pickup and
  /// closes the window.
  void TakeB();
  /// From A's slot towards `dir` (-1 or 1), the first worn slot becomes A; none: no change.
  void Step(int dir);
};
