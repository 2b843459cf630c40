#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace eng {

/// Writes trigger enters and exits of its object to the ordinary log, as
/// "<label>: enter <other object>" and "<label>: exit <other object>". For demo scenes and
/// for checking a room's trigger zones by eye.
class TriggerLogger : public Component {
 public:
  std::string label = "Trigger";

  void OnTriggerBegin(Collider& other) override;
  void OnTriggerEnd(Collider& other) override;
};

}  // namespace eng
