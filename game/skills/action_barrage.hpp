#pragma once
#include "engine/core/component.hpp"

class ActionBullet;
class CharacterEntity;

/// The formation on a projectile's object or one of its children. Thin until the bullet
/// spawners are built: the projectile sets it up at its init and flies on its own tick, so
/// the formation only ever places the shot.
class ActionBarrage : public eng::Component {
 public:
  /// Sets the shot up for fan place `count` of `maxCount`. Thin: does nothing.
  void init(ActionBullet* bullet, CharacterEntity* self, int count, int maxCount) {
    (void)bullet, (void)self, (void)count, (void)maxCount;
  }
};
