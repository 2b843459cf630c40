#pragma once
#include "engine/ui/font_backend.hpp"

namespace eng {

/// Fonts without font files, for tests and as the fallback when no backend was chosen: any path
/// opens. At size S the ascent is 4S/5 rounded, the descent the rest of S, the line skip S;
/// a CJK character advances S, anything else half of S rounded up, and every glyph but a
/// space is a solid box one pixel inside its advance from the baseline to the ascent.
class NullFontBackend : public FontBackend {
 public:
  Result<std::unique_ptr<FontRasterizer>> Open(std::string_view path, int pixelSize) override;
};

}  // namespace eng
