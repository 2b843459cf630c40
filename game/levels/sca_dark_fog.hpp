#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "game/levels/trigger_characters.hpp"

/// A pit of dark fog: the player falling in loses a tenth of the maximum health and is put back
/// where they last stood on the ground.
class SCA_DarkFog : public eng::Component {
 public:
  static constexpr float kHpShare = 0.1f;
  /// How far past the fog's box a warp puts the body back: half a body and a little more.
  static constexpr float kEdgeMargin = 0.7f;

  void OnTriggerBegin(eng::Collider& other) override;
  void OnTriggerEnd(eng::Collider& other) override;
  const std::vector<eng::Name>* TriggerTags() const override { return TriggerCharacters::Tags(); }
  void OnDisabled() override { inside_.Clear(); }

 private:
  TriggerCharacters inside_;
};
