#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"

/// A story trigger reduced to its flag: it stands only when its needed flag is set as it is made
/// ("" counts as set), and the player's first entry sets its own flag. The story pages and
/// dialogues come later.
class Event_StoryTrige : public eng::Component {
 public:
  // Set on the scene.
  std::string flagName;
  std::string flagNeed;

  void OnCreate() override;
  void OnTriggerBegin(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override;
};
