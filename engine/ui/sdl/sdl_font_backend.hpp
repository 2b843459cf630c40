#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font_backend.hpp"

namespace eng {

/// Fonts on SDL2_ttf: TrueType and OpenType files (".ttf", ".ttc" first face, ".otf") found by
/// resource path in the content roots. Needs no window or video driver, so headless runs
/// measure and draw text exactly as windowed ones do.
class SdlFontBackend : public FontBackend {
 public:
  SdlFontBackend();
  ~SdlFontBackend() override;
  SdlFontBackend(const SdlFontBackend&) = delete;
  SdlFontBackend& operator=(const SdlFontBackend&) = delete;

  /// False when SDL2_ttf could not start; error() says why. Opening then always fails.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  Result<std::unique_ptr<FontRasterizer>> Open(std::string_view path, int pixelSize) override;

 private:
  bool ok_ = false;
  std::string error_;
  // One copy of each font file, shared by its sizes while any of them is open.
  std::map<std::string, std::weak_ptr<const std::vector<std::uint8_t>>, std::less<>> files_;
};

}  // namespace eng
