#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace eng
class UI_StateSlider;

/// The HUD's player panel: HP and NP bars, level, attack, the demon-blood gauge, the run clock,
/// the extraction bottle and the pause button. Its fixed step is the one place that advances the
/// run clock `LevelSaveData.body.gameTime`, in scenes whose row has `maxCount` 1 or more.
class UI_PlayerState : public MonoUpdateBase<UI_PlayerState> {
 public:
  eng::Ref<UI_StateSlider> hpBar, npBar;
  eng::Ref<eng::UiImage> demonBlodImage;
  eng::Ref<eng::UiLabel> demonBlodText;
  /// The run clock's label.
  eng::Ref<eng::UiLabel> gameTime;
  eng::Ref<eng::UiLabel> lvText, atkText;
  eng::Ref<eng::SceneObject> priestsBottle;
  eng::Ref<eng::UiImage> PriestsBottleImg;
  /// Seconds until the clock label is written again.
  float delayTime = 0;
  /// The bottle is in use (the priest's flag, read when the panel starts).
  bool isExtract = false;

  void OnCreate() override;
  void FixedUpdateFunc() override;
  /// Writes the clock label once a second of game time.
  void UpTime();

  /// Shakes the NP bar when `isCost`, else the weapon slot (index 0) or the ninjutsu slot.
  /// Nothing while the scene has no panel.
  static void ShakeSkill(int index, bool isCost);
  /// A throw with no shuriken left; the panel shows nothing for it.
  static void ShakeShuriken() {}

  /// One step of the demon-blood gauge from the shown percentage toward `target` with frame time
  /// `dt`: unchanged within 0.1, otherwise a tenfold-speed step that snaps within 0.5.
  static float EaseDemonBlood(float shown, float target, float dt);
};
