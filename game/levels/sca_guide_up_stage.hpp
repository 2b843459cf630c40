#pragma once
#include "engine/core/component.hpp"

/// A trigger of the tutorial stage: the player walking in shows this trigger's hint picture and,
/// the first time, raises the guide to this trigger's stage and starts that stage's texts.
class SCA_GuideUpStage : public eng::Component {
 public:
  /// The guide stage this trigger starts (set in the scene).
  int stageIndex = 0;
  /// This trigger has already advanced the guide.
  bool isSet = false;

  void OnTriggerBegin(eng::Collider& other) override;
};
