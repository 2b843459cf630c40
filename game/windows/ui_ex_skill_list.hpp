#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace eng
class HitActionData;

/// The HUD's list of worn extra skills (hit actions above 4000) with their cooldown or hit count.
/// Each frame it sorts the worn hit-action list itself, ready ones first, and orders its rows
/// the same way. The list is saved in that order; the keys depend only on saved values, so a
/// continued slot sorts to the same rows.
class UI_ExSkillList : public MonoUpdateBase<UI_ExSkillList> {
 public:
  /// Hit actions that show a hit count instead of a cooldown.
  static constexpr int kCountingA = 5017, kCountingB = 5018;
  static constexpr int kFirstExtra = 4001;

  struct SkillUIData {
    eng::Ref<eng::UiImage> cd;
    eng::Ref<eng::UiLabel> textUI;
    eng::Ref<eng::SceneObject> obj;
  };

  eng::Ref<eng::SceneObject> back, grid;
  std::unordered_map<const HitActionData*, SkillUIData> dataDic;

  void OnCreate() override;
  void UpdateFunc() override;
  /// Rebuilds the rows from the worn hit actions.
  void UpView();

  static bool IsCounting(int id) { return id == kCountingA || id == kCountingB; }
  /// The sort key of an extra skill at level `lv` and cooldown fraction `b` (0 ready).
  static float SortKey(int id, int lv, float b) {
    return static_cast<float>(lv) * 100 + (1 - b) * 10000 + static_cast<float>(id);
  }
  /// Grid width, rows and background width for `used` rows: one column up to six, else two.
  struct Layout {
    float gridWidth;
    int rows;
    float backWidth;
  };
  static Layout LayoutFor(int used);

 private:
  // The entries the rows were built from, to notice a change of gear.
  std::vector<const HitActionData*> built, scratch;
  std::vector<float> keys;
  bool NeedsRebuild();
};
