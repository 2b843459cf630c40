#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "game/framework/instance_base.hpp"

namespace eng {
class UiLabel;
}

/// The endless mode's HUD panel: the layer, the wave and the wave's countdown, on a canvas of its
/// own drawn by the main camera. It also runs the countdown: each frame while the player lives
/// it lowers the run's `countDown` by the scaled frame time; at 0 it starts the next wave while
/// waves remain and kills the player when the last wave's time runs out. A countdown of -1 (no
/// wave coming, or a cleared layer) does not run. Outside the endless mode the panel hides itself
/// and does nothing.
class UI_EndlessTip : public InstanceBase<UI_EndlessTip> {
 public:
  static constexpr int kLayerText = 301001;
  static constexpr int kWaveText = 301002;
  /// The countdown to the next wave; the one above it is the last wave's time left.
  static constexpr int kCountDownText = 301003;
  static constexpr int kWaitText = 301005;

  eng::Ref<eng::UiLabel> layerText;
  eng::Ref<eng::UiLabel> waveText;
  eng::Ref<eng::UiLabel> countDownText;

  /// Writes the layer and wave texts.
  void UpView();
  /// The panel leaves the HUD to be a root canvas of the scene (drawn by the main camera) and
  /// stays active only in the endless mode.
  void OnCreate() override;
  void OnFrame() override;

  /// The whole seconds shown for a countdown: rounded up, never below 0 (and never "-0") nor
  /// past a day, whatever the slot held.
  static int ShownSeconds(float countDown);

 private:
  /// The countdown label: text `textId` with `seconds`, or empty for 0.
  void ShowCountDown(int textId, int seconds);
  int shownTextId_ = -1;
  int shownSeconds_ = -1;
  int formatId_ = -1;
  std::string format_;     // the text of formatId_
  std::string countText_;  // the countdown as shown, kept with its room
};
