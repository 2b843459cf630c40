#pragma once
#include "engine/core/component.hpp"

/// The button-test page beside the language page, shown after the language choice when a gamepad
/// is in use: the player presses the button that should cast ninjutsu. Pressing the ninjutsu
/// binding turns the shoulder-button swap on, the mujutsu binding turns it off (and wins when
/// both are down); either writes the global save and goes on to the title.
class UI_ButtonTest : public eng::Component {
 public:
  void OnFrame() override;

 private:
  void Choose(bool swap);
};
