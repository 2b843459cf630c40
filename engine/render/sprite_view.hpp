#pragma once
#include <memory>
#include <vector>

#include "engine/core/transform.hpp"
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

 private:
  // The quad's screen corners and what they were made from, drawn again while nothing of it
  // changed (a still sprite under a still camera).
  struct Kept {
    bool valid = false;
    Affine toWorld;
    float x0 = 0, y0 = 0, w = 0, h = 0;
    Vec3 viewCentre;
    float pixelsPerUnit = 0;
    int width = 0, height = 0;
    Vec2 screen[4];
  };
  // The quad in the object's own space: lower left corner and size.
  void LocalQuad(float& x0, float& y0, float& w, float& h) const;
  Kept kept_;
};

}  // namespace eng
