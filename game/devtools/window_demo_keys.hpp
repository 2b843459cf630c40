#pragma once
#include "engine/core/component.hpp"

/// Developer keys of the test stage for the windows: F1 shows a message box with one prompt,
/// F2 a choice box whose answer comes back as a floating tip, F3 queues three floating tips,
/// T opens the talent tree window.
/// Escape (no window open) opens the pause stand-in. It binds the window manager to the
/// scene's canvas on its first frame, as the battle HUD will once it exists.
class WindowDemoKeys : public eng::Component {
 public:
  void OnFirstFrame() override;
  void OnFrame() override;
};
