#pragma once
#include "engine/core/handle.hpp"
#include "game/combat/controller_base.hpp"

/// The monster AI. A shell until the monster AI is built: it keeps the target and does nothing.
class AIController : public ControllerBase {
 public:
  explicit AIController(eng::SceneObject* obj) { init(obj); }
  eng::Ref<CharacterEntity> target;
  void initSkill() {}
  void Run() {}
};
