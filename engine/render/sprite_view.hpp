#pragma once
#include <memory>
#include <vector>

#include "engine/render/drawable.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace eng {

/// Draws a sprite as a quad of its object's full 3D transform projected onto XY, so mirrors
/// (negative scale, a Y rotation of 180) and edge-on angles show right.
class SpriteView : public Drawable {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  /// Size in world units when there is no sprite (a flat coloured quad).
  Vec2 size{1, 1};
  /// This renderer's own material (flash, outline, grey); none draws the plain sprite.
  MaterialInstance material;
  /// More material passes, each drawing the same quad again over the first (a white look laid
  /// over a sprite, say); empty entries draw nothing.
  std::vector<MaterialInstance> extraMaterials;

  void Draw(const RenderContext& ctx) override;
  /// World corners: bottom left, bottom right, top right, top left.
  void Corners(Vec3 out[4]) const;
};

}  // namespace eng
