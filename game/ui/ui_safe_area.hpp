#pragma once
#include "engine/core/component.hpp"

/// Keeps its rect over the screen's safe area (clear of notches and rounded corners): its
/// anchors follow the safe area as fractions of the screen, so its parent must cover the whole
/// screen (a canvas root). Checked each frame; setters compare, so an unchanged area costs
/// nothing.
class UI_SafeArea : public eng::Component {
 public:
  void OnCreate() override { Apply(); }
  void OnFrame() override { Apply(); }
  void Apply();
};
