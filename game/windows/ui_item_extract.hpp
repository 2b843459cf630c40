#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/ui/window_base.hpp"

class HitActionData;
class TreasuresAttr;
class TreasuresDashData;
class TreasuresData;
class UI_ItemTips;
namespace eng {
class Transform;
class UiRect;
}  // namespace eng

/// The extraction window: one part of a treasure lying in the stage (an extra skill, an
/// attribute line or a dash effect) is chosen with the up and down keys, confirmed through the
/// message box and stored on the run's extract list, and the treasure is consumed. With the
/// list at its cap the stored extracts open as a row list to choose the one to drop (left and
/// right, or a tap). The game is paused while it is open. Opened by the floating tips' extract
/// key once "Priests_ON" is set.
///
/// The template holds `itemTipsA` (the treasure), the highlight `selectTargetA`, "Target" (the
/// extract being made, with "ExSkills", "Attrs" and its confirm button "BackBtn") and
/// "OverlapUI" ("NowTarget" and the rows of `targetGrid`, each with "ExSkills", "Attrs",
/// "BackBtn", "Title/R_Arrow" and "Title/L_Arrow"). Main thread only.
class UI_ItemExtract : public WindowBase {
 public:
  /// A row's glide target.
  struct TargetItemData {
    eng::Vec3 pos;
    eng::Vec3 scl;
    eng::Transform* transform = nullptr;
  };

  // Set on the template.
  eng::Ref<UI_ItemTips> itemTipsA;
  eng::Ref<UI_ItemTips> itemTipsB;
  eng::Ref<eng::UiRect> selectTargetA;
  eng::Ref<eng::UiRect> selectTargetB;
  eng::Ref<eng::UiRect> attrGridRoot;
  eng::Ref<eng::UiRect> endTips;
  eng::Ref<eng::UiRect> targetGrid;

  /// The panel showing the extract being made, or the selected stored extract.
  eng::Transform* targetRoot = nullptr;
  /// The extract being made.
  std::shared_ptr<LevelSaveData::ExtractData> extractData;
  /// The pickup of the treasure worked on, and the treasure.
  int uid = -1;
  std::shared_ptr<TreasuresData> treasuresData;
  /// The selectable lines of `itemTipsA`, in order, and the highlighted one.
  std::vector<eng::Transform*> itemList;
  int selectIndex = 0;
  bool isInjection = false;
  bool isErro = false;
  int subIndex = 0;
  /// The redraw run at the start of the next frame, once.
  std::function<void()> upViewAction;
  /// The stored extracts are open for choosing the one to replace.
  bool isShowOverlapUI = false;
  int selectExtractIndex = 0;
  std::vector<TargetItemData> targetItemDataList;
  /// The glide target of `targetGrid`.
  eng::Vec3 ctPos;

  /// The width the window's content is drawn for, in units of a 1080-high screen.
  static constexpr float kContentWidth = 1500;

  using WindowBase::init;
  /// Set-up right after AddWindow: `_treasuresData` lies in the stage as the pickup `_uid`.
  /// Pauses the game while extracting.
  void init(std::shared_ptr<TreasuresData> _treasuresData, int _uid, bool _isInjection, bool isInitSelect);
  /// Opens extraction for the pickup `eUid` (the floating tips' extract key); false when the
  /// window cannot be made.
  static bool Open(const std::shared_ptr<TreasuresData>& treasuresData, int eUid);

  /// The treasure's panel and its selectable lines; the first is selected.
  void UpView();
  /// Highlights line `target` and shows in "Target" what it would store; `isFast` draws once
  /// more next frame, after the panel's layout.
  void SelectTarget(eng::Transform* target, bool isFast);
  /// An extra skill's description in `skillTransform`; returns its height. While extracting
  /// it becomes the extract's hit action.
  float SetExSkill(const std::shared_ptr<HitActionData>& hitData, eng::Transform* skillTransform, bool isInjection);
  /// A dash effect, the attribute at `index` of the treasure, or the one of `subAttr`, as the
  /// first line of `attrGrid`. While extracting the extract takes it.
  void SetAttr(eng::Transform* attrGrid, int index, const std::shared_ptr<TreasuresAttr>& subAttr,
               const std::shared_ptr<TreasuresDashData>& dashData, bool isInjection);
  /// `extract` shown in `root`; returns the root's new height.
  float UpRoot(eng::Transform* root, const LevelSaveData::ExtractData& extract);
  /// The rows of the stored extracts, their glide targets and the selected one's place.
  void initTargetGrid();
  /// Opens or closes the list of stored extracts.
  void ShowOverlapUI(bool isShow);
  /// Redraws the list after a change of selection.
  void ChangeOverlapUI();
  /// Stores the extract (dropping the selected stored one at the cap), consumes the treasure
  /// and closes.
  void AddExtract();
  /// Binds the confirm button again and shows the on-screen arrows.
  void initKey();
  /// With the list of stored extracts open only the list closes; otherwise the game resumes
  /// and the window closes.
  void Destroy() override;
  /// The redraw, the glide, and the keys (only while this is the one window open).
  void OnFrame() override;

  /// The selected stored extract written into `newTreasuresData` at line `index` (an attribute
  /// at the receiver's rank, cursing it when the stored value is negative; a dash effect or an
  /// extra skill rebuilt at its rank); returns it.
  std::shared_ptr<TreasuresData> UpTreasuresData(std::shared_ptr<TreasuresData> newTreasuresData, int index);
  /// Injection: the totals before and after, on the confirmation panel.
  void ShowTotals();

 private:
  /// The highlight `frame` over `target`, its height grown to frame it.
  void Frame(eng::UiRect* frame, eng::Transform* target) const;
  /// Why the selected stored extract cannot be injected (a text id, 0 for no text), or -1.
  int InjectionRefusal() const;
  void UpInjectionView();
  void SelectInjectionTarget(eng::Transform* target, bool isFast);
  /// Selects `target` once more at the start of the next frame, after the panels' layout.
  void SelectAgainNextFrame(eng::Transform* target);
  /// The message box asking whether to inject; apply injects.
  void ConfirmInjection();
  void Inject();
  /// The confirmation of "Target/BackBtn".
  void Confirm();
  /// The message box asking whether to extract: apply stores, cancel rebinds.
  void AskToExtract();
};
