#pragma once
#include <cstddef>
#include <memory>

namespace eng {

class Texture;

/// Textures made on the CPU from a sprite texture, for backends without shaders: a white
/// silhouette (hit flash), a white outline around the silhouette, and a grey copy. Cached per
/// source texture and rebuilt when the source's pixels change (its version). Main thread only.
class DerivedTextures {
 public:
  enum class Kind { Silhouette, Outline, Grey };

  /// The derived texture, the same size as `source`; null for a null or empty source. The
  /// outline covers transparent pixels within `outlineWidth` pixels (1..16) of an opaque one,
  /// inside the texture's bounds. The pointer stays valid while the source lives and keeps its
  /// pixels, and at least until the next call.
  static const Texture* Get(const std::shared_ptr<Texture>& source, Kind kind, int outlineWidth = 1);
  /// Drops every cached texture.
  static void Clear();
  static std::size_t CacheSize();
};

}  // namespace eng
