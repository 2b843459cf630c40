#pragma once
#include "engine/core/component.hpp"

/// Developer keys of the test stage for the HUD's prompts: F4 shows or hides the interaction
/// prompt, with a soul price, over the first monster, following it as it moves; F5 floats a
/// shaking message over the player. They read the keyboard directly.
class HudDemoKeys : public eng::Component {
 public:
  void OnFrame() override;

 private:
  bool prompt = false;
};
