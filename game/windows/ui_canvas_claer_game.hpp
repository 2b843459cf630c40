#pragma once
#include "engine/core/component.hpp"

/// The clear screen at the end of a cycle, on the pooled full-screen canvas "UI_CanvasClaerGame"
/// (child "Text"): after `delayTime` any key, button or touch starts the next cycle in the hub.
class UI_CanvasClaerGame : public eng::Component {
 public:
  /// The hub scene the next cycle starts in.
  static constexpr const char* kNextScene = "Level_Chaos_ResetArea";

  /// Seconds left before input counts.
  float delayTime = 1;
  /// The next cycle was asked for.
  bool isGo = false;

  /// The text with the played difficulty, the sound, and the wait.
  void OnEnabled() override;
  void OnFrame() override;
};
