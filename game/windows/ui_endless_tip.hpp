#pragma once
#include "engine/core/component.hpp"

/// The endless mode's HUD panel. Thin until the HUD is built: no view, but the countdown runs.
/// Each frame while the player lives it lowers the run's `countDown` by the frame time; at 0 it
/// starts the next wave while waves remain, and kills the player when the last wave's time runs
/// out. A countdown of -1 (no layer yet, or a cleared layer) does not run.
class UI_EndlessTip : public eng::Component {
 public:
  /// The panel of the loaded scenes, or null outside the endless stage.
  static UI_EndlessTip* instance();
  /// Writes the layer and wave texts. Thin: counted in `upViewCount`.
  void UpView() { ++upViewCount; }
  void OnFrame() override;
  static inline int upViewCount = 0;
};
