#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/ui/rect_f.hpp"

namespace eng {

class Texture;

/// The geometry of one graphic in its own rect's space: canvas units, y up, origin at the
/// rect's pivot. Vertices keep the graphic's colour; the canvas multiplies in the group alpha
/// and maps the vertices to the screen when it draws, so moving or fading an element never
/// rebuilds its mesh.
class UiMesh {
 public:
  /// A run of triangles drawn with one texture and blend.
  struct Part {
    std::shared_ptr<Texture> texture;  ///< null draws flat colour
    BlendMode blend = BlendMode::Alpha;
    int firstIndex = 0;
    int indexCount = 0;
  };

  /// Empties the mesh, keeping its storage.
  void Clear();
  /// Later triangles use `texture`; a change of texture or blend starts a new part.
  void SetTexture(std::shared_ptr<Texture> texture, BlendMode blend = BlendMode::Alpha);
  /// Adds a vertex and returns its index.
  int AddVertex(Vec2 position, Color color, Vec2 uv);
  void AddTriangle(int a, int b, int c);
  /// Adds a quad from corners bottom left, bottom right, top right, top left.
  void AddQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color);
  /// A quad covering `min`..`max` showing the part `uv` of the texture. Texture coordinates are
  /// the backend's (0..1, v down from the texture's top), so the rect's top edge gets `uv.y`.
  void AddRect(Vec2 min, Vec2 max, const RectF& uv, Color color);

  /// Room for `quads` more quads, kept as the mesh is cleared and built again.
  void ReserveQuads(std::size_t quads);

  bool IsEmpty() const { return indices.empty(); }

  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<Part> parts;

 private:
  std::shared_ptr<Texture> texture_;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace eng
