#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

class CharacterEntity;

/// Base of the per-character controllers (plain objects owned by the character, not components).
class ControllerBase {
 public:
  virtual ~ControllerBase() = default;
  /// Binds the controller to a character object and its CharacterEntity.
  void init(eng::SceneObject* obj);

  CharacterEntity* entity() const { return entity_.Get(); }
  CharacterEntity* self() const { return entity(); }
  eng::SceneObject* gameObject() const { return gameObject_.Get(); }
  /// The character object's transform; only valid while gameObject() is alive.
  eng::Transform& transform() const { return gameObject_.Get()->transform; }

 protected:
  eng::Ref<CharacterEntity> entity_;
  eng::Ref<eng::SceneObject> gameObject_;
};
