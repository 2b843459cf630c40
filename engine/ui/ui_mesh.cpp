/*
 * Collects vertices and indices, and splits the indices into parts that each use one texture and
 * blend. SetTexture only stores the state; AddTriangle applies it, so set it before the triangles
 * it is meant for.
 */
#include "engine/ui/ui_mesh.hpp"

#include "engine/core/scratch.hpp"

namespace eng {

void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
  parts.clear();
  texture_.reset();
  blend_ = BlendMode::Alpha;
}

void UiMesh::ReserveQuads(std::size_t quads) {
  KeepRoom(vertices, vertices.size() + 4 * quads);
  // Two triangles share two of the quad's four vertices, hence six indices.
  KeepRoom(indices, indices.size() + 6 * quads);
}

void UiMesh::SetTexture(std::shared_ptr<Texture> texture, BlendMode blend) {
  texture_ = std::move(texture);
  blend_ = blend;
}

int UiMesh::AddVertex(Vec2 position, Color color, Vec2 uv) {
  vertices.push_back({position, color, uv});
  return static_cast<int>(vertices.size()) - 1;
}

void UiMesh::AddTriangle(int a, int b, int c) {
  // Parts open only when a triangle arrives, so an unused SetTexture leaves no empty part. Only
  // the last part is compared: going back to an earlier texture starts a new one, which preserves
  // the triangles' order.
  if (parts.empty() || parts.back().texture != texture_ || parts.back().blend != blend_) {
    Part p;
    p.texture = texture_;
    p.blend = blend_;
    p.firstIndex = static_cast<int>(indices.size());
    parts.push_back(std::move(p));
  }
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
  parts.back().indexCount += 3;
}

void UiMesh::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color) {
  int first = static_cast<int>(vertices.size());
  for (int i = 0; i < 4; ++i) AddVertex(corners[i], color, uvs[i]);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

void UiMesh::AddRect(Vec2 min, Vec2 max, const RectF& uv, Color color) {
  const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  // Bottom corners take yMax because v runs down.
  const Vec2 uvs[4] = {{uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
  AddQuad(corners, uvs, color);
}

}  // namespace eng
