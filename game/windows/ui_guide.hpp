#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/instance_base.hpp"

namespace eng {
class UiLabel;
}

/// The tutorial stage's overlay: a hint line walking through chained texts, 5 s each, and the
/// hint pictures under "Root" ("Guide_0", "Guide_1", ...) of which one shows. Static calls do
/// nothing outside the tutorial (no guide in the scene).
class UI_Guide : public InstanceBase<UI_Guide> {
 public:
  static constexpr int kFirstText = 200001;
  static constexpr int kWarpHintFirst = 200011, kWarpHintLast = 200014;
  static constexpr float kStartDelay = 1.5f, kTextSec = 5, kWarpHintSec = 2;

  /// The hint line; its parent has a group alpha and fades with "UI_GuideFade".
  eng::Ref<eng::UiLabel> textUI;
  /// The highest tutorial stage reached (the stage triggers raise it).
  static inline int stageIndex = 0;

  void OnCreate() override;
  void OnDestroyed() override;
  /// The stage rose to `index`: 8, 9 and 10 start their chains.
  void Play(int index);
  /// Shows only picture `index` (none on a touch screen); picture 0 in its keyboard or gamepad
  /// variant.
  void ChangeGuide(int index);
  /// Shows text `id` on the guide of the scene and schedules what follows.
  static void UpText(int id);

  /// What follows text `id` at tutorial stage `stage` after 5 s: the next id, or 0 when the
  /// chain ends and the line fades.
  static int NextText(int id, int stage);

 private:
  void ShowText(int id);
};
