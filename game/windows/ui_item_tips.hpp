#pragma once
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/framework/instance_base.hpp"
#include "game/ui/ui_helper.hpp"

class BulletData;
class HitActionData;
class SkillBase;
class TreasuresAttr;
class TreasuresDashData;
class TreasuresData;
namespace eng {
class SceneObject;
class Transform;
class UiImage;
}  // namespace eng

/// The treasure tips panel: one treasure described on a panel. As the floating tips (one shared
/// panel on the bottom layer) it shows while the player stands at a pickup and turns the
/// interact key into take or buy (a tap), sell (a hold of 1 s, with the flag "FAST_SHOP") and
/// the extract key into extraction (with "Priests_ON"); windows that show treasures embed
/// panels of their own and fill them with the six-flag `Show`. Its static layout routines draw
/// treasure sections into any sub-panel, moving a layout cursor down in canvas units.
///
/// Children are found by path under the panel's "Root" (see `Show`). Heights come from the
/// labels' preferred heights, current at once (headless runs too); the redraw one frame later
/// is kept all the same. Main thread only.
class UI_ItemTips : public InstanceBase<UI_ItemTips> {
 public:
  /// The comparison value of `GetDataStr` that stands for "no comparison".
  static constexpr float kNoValue = std::numeric_limits<float>::lowest();
  /// The floating panel's scale while shown.
  static constexpr float kFloatScale = 1.1f;

  // Set on the template.
  /// Fill image of the hold-to-sell ring; its parent is the ring, whose parent holds "BtnIcon".
  eng::Ref<eng::UiImage> pctBar;

  /// The shown treasure is shop goods: bought instead of taken, never sold.
  bool isGoods = false;
  /// The treasure the floating tips show.
  std::shared_ptr<TreasuresData> treasuresData;
  /// The uid of the pickup the floating tips belong to.
  int eUid = 0;
  /// Seconds the interact key has been held.
  float downTime = 0;
  /// The floating tips take keys; set by the floating Show, never cleared.
  bool isOnKey = false;
  /// Extraction is offered for the shown treasure (the last six-flag Show decides).
  bool isExtract = false;
  /// The redraw run at the start of the next frame, once.
  std::function<void()> upViewAction;
  /// The pickup's object: where sold coins appear.
  eng::Ref<eng::SceneObject> treTrans;

  /// The floating panel (never one embedded in a window): the one `init` placed, made again on
  /// first use in a scene that has none. Null when it cannot be made.
  static UI_ItemTips* instance();
  /// Places the template "UI_ItemTips" on the bottom layer, inactive, as the floating panel.
  /// True even when it cannot be made (logged), so a later scene tries again.
  bool init() override;

  /// The floating tips for the pickup `eUid` lying at `target`. `offset` and `isAction` are
  /// not used: the panel stays where its template puts it.
  void Show(const std::shared_ptr<TreasuresData>& treasuresData, int eUid, bool isGoods, eng::SceneObject* target,
            eng::Vec3 offset, std::function<void(UIHelper::ShowData&)> isAction);
  /// Fills the panel with `treasuresData` and returns the laid-out height. `isFloatTips`: the
  /// floating tips (key hints, prices, the panel's size); `isContrast`: the new treasure of a
  /// comparison; `isGoods`: shop goods; `isFast`: draw once more at the start of the next frame;
  /// `isFusion`: seen as a fusion-carried treasure. A treasure without a row is logged and
  /// leaves the panel as it was (0).
  float Show(const std::shared_ptr<TreasuresData>& treasuresData, bool isFloatTips, bool isContrast, bool isGoods,
             bool isFast, bool isFusion);
  /// Hides the panel and the touch buttons "Interactive" and "Extract".
  void Hide();
  /// The panel is shown (active in the scene).
  bool isActive() const;

  /// The pending redraw, then (floating tips only, no window open) take, buy, sell, extract.
  void OnFrame() override;

  // Layout routines: each fills a sub-panel and moves the layout cursor `pos` down. A null
  // comparison set (`newTreasuresAttr`, `subTreasuresAttr`) shows no comparison.

  /// The shuriken lines of "Name", "DMG_Text", "Num_Text" and "Change_Text" under `transform`
  /// with `treasuresAttr` as the current attributes; the cursor drops 150.
  static void SetShuriken(eng::Transform* transform, const TreasuresData* treasuresData,
                          const TreasuresAttr& treasuresAttr, const BulletData& bulletData, eng::Vec3& pos,
                          const TreasuresAttr* newTreasuresAttr);
  /// A skill box placed at the cursor and sized to its description; the cursor drops its height.
  static void SetSkill(eng::Transform* transform, const SkillBase& skillBase, const TreasuresAttr& treasuresAttr,
                       eng::Vec3& pos, const TreasuresAttr* newTreasuresAttr, bool isFusion);
  /// An extra-skill box (not placed) with the level and colour the worn extra skills give it;
  /// `y` and the cursor grow by its height and 5.
  static void SetExSkill(const TreasuresData& treasuresData, const TreasuresAttr& treasuresAttr,
                         const HitActionData& hitData, eng::Transform* skillTransform, bool isFloatTips,
                         bool isContrast, eng::Vec3& pos, float& y, const TreasuresAttr* newTreasuresAttr,
                         bool isFusion);
  /// One line per attribute of `attrData` (in `attrList` order, or with no list the non-zero
  /// attributes of both sets in id order), then one per dash effect, on the lines of `attrGrid`,
  /// placed at the cursor. Lines beyond the grid's children are logged once and left out.
  static void SetAttrAndDash(const TreasuresAttr& attrData, const std::vector<int>* attrList,
                             const std::vector<int>* attrStateList,
                             const std::vector<std::shared_ptr<TreasuresDashData>>& dashList, eng::Transform* attrGrid,
                             const TreasuresAttr* treasuresAttr, eng::Vec3& pos, const TreasuresAttr* subTreasuresAttr);
  /// "a" + unit, then "(b" + unit ")" when the current value differs, or the change "(b -> c)"
  /// coloured green when better (smaller for "/S", larger otherwise) and red when worse. `numStr`
  /// is "0", "0.0" or "0.00"; any other shows the default number text. `c` = kNoValue: none.
  static std::string GetDataStr(float a, float b, const std::string& lastStr, const std::string& numStr,
                                float c = kNoValue);

  /// The scale at which content made for a screen 1080 canvas units tall, and `contentWidth`
  /// wide when given, fits the root canvas (1 without one); the floating panel and windows that
  /// show treasures take it as their own scale.
  static float ScreenFit(float contentWidth = 0);

  /// Logs once per grid name that `grid` has fewer lines (or boxes) than it needs.
  static void LogShortGrid(const eng::Transform* grid, std::size_t needed, std::size_t lines);

  /// Forgets the floating panel and the grids logged as short (ResetGameState).
  static void ResetInstanceForTests();

 private:
  /// A tap: buys (goods), opens the comparison when the slot is worn, or takes the treasure.
  /// False when the shop keeper refused.
  bool TakeOrBuy();
  void Sell();
  /// Shows the hold ring and hides the key icon beside it, or the other way round.
  void ShowRing(bool show);
  eng::SceneObject* BtnIcon() const;

  /// The interact key was held at the last handled frame.
  bool keyHeld_ = false;

  static inline eng::Ref<UI_ItemTips> floating_;
  static inline std::set<std::string> shortGridsLogged_;
};
