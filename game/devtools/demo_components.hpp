#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

/// Demo scene "Demo": shows sprites, a component moving its object each frame and a routine.

/// Swings its object left and right around where it started.
class DemoMover : public eng::Component {
 public:
  float speed = 1;  // radians of swing per second
  float range = 2;  // world units either side
  void OnCreate() override;
  void OnFrame() override;

 private:
  eng::Vec3 start_;
  float phase_ = 0;
};

/// Flips its sprite's colour every `interval` seconds from a routine.
class DemoBlinker : public eng::Component {
 public:
  float interval = 0.5f;
  eng::Color colorA = eng::Color::White();
  eng::Color colorB{1, 0.4f, 0.3f, 1};
  int blinks = 0;  // how many flips so far
  void OnEnabled() override;

 private:
  eng::Routine Blink();
};
