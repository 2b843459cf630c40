#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

/// The authors' row maker: `Copy` lays `count` copies of the tool's object out under it, each
/// one sprite size further along `dir` (the size of the object's SpriteView, scaled).
class Tools_ModelCopy : public eng::Component {
 public:
  eng::Vec3 dir;
  int count = 0;

  void Copy();
  /// Destroys every child of the tool's object now.
  void Claer();
  /// The SpriteView's size in world units on this object (its sprite, else its flat size),
  /// times the object's scale; zero without one.
  eng::Vec3 BoundsSize() const;
};
