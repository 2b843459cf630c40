#pragma once
#include "engine/core/component.hpp"

/// Carries the text id of the label on its object. Templates name their fixed texts by id this
/// way, so when it is enabled the label shows that text in the player's language (ids above 0;
/// 0 or less leaves the label as it is). Lists read the ids through UIComponent::RefreshTextList.
class UINode : public eng::Component {
 public:
  int textId = -1;

  void OnEnabled() override;
};
