#pragma once
#include "engine/core/component.hpp"

/// Developer key of the title scene "Login" until the title window comes: Enter continues the
/// selected slot (the title's "Load"), through the loading scene back to the saved stage. A
/// missing or damaged slot shows the tip and leaves the title as it was.
class ContinueKeys : public eng::Component {
 public:
  void OnFrame() override;
};
