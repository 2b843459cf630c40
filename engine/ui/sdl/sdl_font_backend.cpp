/*
 * Opens font files and turns their glyphs into alpha bitmaps through SDL2_ttf. Open takes the
 * file's bytes from a weak cache or reads them, wraps them in a memory stream and gives the opened
 * font to an SdlRasterizer, which shares ownership of the bytes. The backend and its rasterizers
 * each hold their own TTF_Init, so a rasterizer can outlive the backend.
 */
#include "engine/ui/sdl/sdl_font_backend.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/assets/assets.hpp"

namespace eng {
namespace {

// SDL2_ttf counts TTF_Init and TTF_Quit, so each rasterizer holds the library open for itself.
class SdlRasterizer : public FontRasterizer {
 public:
  // Takes over the font and one successful TTF_Init made by the caller; the destructor releases
  // both.
  SdlRasterizer(std::shared_ptr<const std::vector<std::uint8_t>> bytes, TTF_Font* font)
      : bytes_(std::move(bytes)), font_(font) {}
  ~SdlRasterizer() override {
    // The font must close while the library is still up. The bytes it reads from are a member, so
    // they are released only after this body.
    TTF_CloseFont(font_);
    TTF_Quit();
  }
  SdlRasterizer(const SdlRasterizer&) = delete;
  SdlRasterizer& operator=(const SdlRasterizer&) = delete;

  FontVerticalMetrics VerticalMetrics() const override {
    // SDL2_ttf gives the descent as negative below the baseline, so -5 becomes 5 here.
    return {TTF_FontAscent(font_), -TTF_FontDescent(font_), TTF_FontLineSkip(font_)};
  }

  GlyphMetrics Metrics(char32_t code) override {
    GlyphMetrics m;
    // A failed lookup returns fresh zeros rather than a partly filled m, and Rasterise then takes
    // the glyph as blank.
    if (TTF_GlyphMetrics32(font_, code, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) != 0) return {};
    return m;
  }

  int Kerning(char32_t left, char32_t right) override { return TTF_GetFontKerningSizeGlyphs32(font_, left, right); }

  bool Rasterise(char32_t code, GlyphBitmap& out) override;

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;  // TTF reads the font from here lazily
  TTF_Font* font_;
};

bool SdlRasterizer::Rasterise(char32_t code, GlyphBitmap& out) {
  out = GlyphBitmap{};
  const GlyphMetrics m = Metrics(code);
  if (m.maxX <= m.minX || m.maxY <= m.minY) return true;  // blank
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, code, SDL_Color{255, 255, 255, 255});
  if (!rendered) return false;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return false;
  // SDL2_ttf draws a lone glyph with its pen shifted right by any overhang to the left and its
  // baseline at the ascent, or lower for a glyph taller than the ascent.
  const int penX = std::max(0, -m.minX);
  const int baseline = std::max(TTF_FontAscent(font_), m.maxY);
  // Crops to the ink box. With minX -2, maxX 9, minY -4, maxY 18 and ascent 20, the pen is at 2
  // and the baseline at 20, giving columns 0 to 11 and rows 2 to 24: an 11 x 22 bitmap with left
  // -2 and top 18.
  const int x0 = std::max(0, penX + m.minX), y0 = std::max(0, baseline - m.maxY);
  const int x1 = std::min(surface->w, penX + m.maxX), y1 = std::min(surface->h, baseline - m.minY);
  if (x1 > x0 && y1 > y0 && SDL_LockSurface(surface) == 0) {
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.left = x0 - penX;
    out.top = baseline - y0;
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < out.height; ++y) {
      // Rows are stepped by pitch, as a surface may pad them beyond width * 4 bytes.
      const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y0 + y) * surface->pitch;
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<std::size_t>(y) * out.width + x] = row[(x0 + x) * 4 + 3];
    }
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace

SdlFontBackend::SdlFontBackend() {
  ok_ = TTF_Init() == 0;
  if (!ok_) error_ = std::string("SDL2_ttf: ") + TTF_GetError();
}

SdlFontBackend::~SdlFontBackend() {
  if (ok_) TTF_Quit();
}

Result<std::unique_ptr<FontRasterizer>> SdlFontBackend::Open(std::string_view path, int pixelSize) {
  if (!ok_) return Fail(error_);
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  auto cached = files_.find(path);
  // Yields null once the last rasterizer using the file is gone; the file is then read again and
  // the expired entry replaced.
  if (cached != files_.end()) bytes = cached->second.lock();
  if (!bytes) {
    static const std::string kExtensions[] = {".ttf", ".ttc", ".otf"};
    auto file = Assets::Resolve(path, kExtensions);
    if (!file) return Fail("no font file");
    auto read = ReadFileBytes(*file);
    if (!read || read->empty()) return Fail("cannot read " + file->string());
    bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*read));
    files_.insert_or_assign(std::string(path), bytes);
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (!rw) return Fail(std::string("SDL: ") + SDL_GetError());
  if (TTF_Init() != 0) {
    SDL_RWclose(rw);
    return Fail(std::string("SDL2_ttf: ") + TTF_GetError());
  }
  // The 1 makes SDL2_ttf close the stream, even on failure, so it isn't closed below.
  TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, pixelSize, 0);
  if (!font) {
    std::string why = std::string("not a font SDL2_ttf can read: ") + TTF_GetError();
    TTF_Quit();
    return Fail(why);
  }
  return std::unique_ptr<FontRasterizer>(std::make_unique<SdlRasterizer>(std::move(bytes), font));
}

}  // namespace eng
