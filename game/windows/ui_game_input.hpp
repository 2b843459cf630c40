#pragma once
#include "engine/core/component.hpp"

/// The touch controls on the "GameInputCanavs" canvas. Thin until the touch-control issue.
class UI_GameInput : public eng::Component {
 public:
  void init();
  bool isInit = false;
};
