#pragma once
#include "engine/core/component.hpp"

/// Scales its object for screens whose aspect ratio is not 16:9: when created, the local scale
/// becomes (1, 1, 1) times (width / height) / (16 / 9), or 1 on a 16:9 screen (or one with no
/// height yet).
class AN_ImageAutoSize : public eng::Component {
 public:
  void OnCreate() override;
};
