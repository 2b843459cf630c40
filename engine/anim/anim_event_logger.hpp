#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace eng {

/// Receives the animation event "Say" and writes "<label>: <text>" to the ordinary log. For
/// demo scenes and for checking a clip's event timing by eye.
class AnimEventLogger : public Component {
 public:
  std::string label = "Anim";
  /// How many events it has heard.
  int heard = 0;

  void Say(const std::string& text);
  /// Registers "Say" with the event methods (done by RegisterAnimTypes).
  static void RegisterEvents();
};

}  // namespace eng
