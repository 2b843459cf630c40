#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/ui/font_atlas.hpp"
#include "engine/ui/font_backend.hpp"
#include "engine/ui/font_face.hpp"

namespace eng {

/// The font with Chinese glyphs the build copies into the content folder.
inline constexpr std::string_view kDefaultFontPath = "Fonts/wqy-microhei";

/// The text system: the backend the app picked, the faces opened so far and the glyph atlas.
/// Without a chosen backend a NullFontBackend is used, so text code never checks. Main thread.
class Fonts {
 public:
  /// Replaces the backend (null: a fresh NullFontBackend), drops every face and empties the
  /// atlas. Layouts made before keep their faces alive and see a new Generation(). Only app/ and
  /// tests call this.
  static void SetBackend(std::unique_ptr<FontBackend> backend);
  static FontBackend& Backend();
  /// Bumped by every SetBackend.
  static std::uint32_t Generation();

  /// The face of `path` at `pixelSize` (clamped to kMinFontSize..kMaxFontSize), opened on first
  /// use and kept until the backend changes. Null when it cannot be opened; that is logged once.
  static std::shared_ptr<FontFace> Face(std::string_view path, int pixelSize);

  static GlyphAtlas& Atlas();
};

}  // namespace eng
