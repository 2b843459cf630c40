#pragma once
#include "game/combat/controller_base.hpp"

/// The shuriken launcher. A shell until throwing is built.
class ShotContoller : public ControllerBase {
 public:
  explicit ShotContoller(eng::SceneObject* obj) { init(obj); }
  void Update() {}
};
