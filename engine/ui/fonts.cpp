/*
 * Keeps the text system's shared state in one function-local static: the current backend, the
 * faces opened through it and the glyph atlas. A face request clamps its size, searches the map
 * and asks the backend only on a miss, storing the outcome either way. Swapping the backend
 * empties both caches and raises the generation, so holders of older faces can notice.
 */
#include "engine/ui/fonts.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/null/null_font_backend.hpp"

namespace eng {
namespace {

// Faces are found by (path, size) without building a string on every lookup.
struct FaceKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    // Both sides become string views, so a stored std::string key and a lookup's view order alike;
    // size decides between equal paths.
    const int c = std::string_view(a.first).compare(std::string_view(b.first));
    return c != 0 ? c < 0 : a.second < b.second;
  }
};

struct State {
  std::unique_ptr<FontBackend> backend = std::make_unique<NullFontBackend>();
  std::uint32_t generation = 1;
  // Faces by path and size; a failed open is kept as null so it is logged once.
  std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>, FaceKeyLess> faces;
  GlyphAtlas atlas;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Fonts::SetBackend(std::unique_ptr<FontBackend> backend) {
  State& s = S();
  s.faces.clear();
  s.atlas.Clear();
  s.backend = backend ? std::move(backend) : std::make_unique<NullFontBackend>();
  ++s.generation;
}

FontBackend& Fonts::Backend() { return *S().backend; }

std::uint32_t Fonts::Generation() { return S().generation; }

std::shared_ptr<FontFace> Fonts::Face(std::string_view path, int pixelSize) {
  State& s = S();
  // Clamped before the lookup, so requests for 300 and 999 share one entry.
  pixelSize = std::clamp(pixelSize, kMinFontSize, kMaxFontSize);
  auto it = s.faces.find(std::make_pair(path, pixelSize));
  if (it != s.faces.end()) return it->second;
  auto key = std::make_pair(std::string(path), pixelSize);
  std::shared_ptr<FontFace> face;
  auto opened = s.backend->Open(path, pixelSize);
  if (opened.Ok() && opened.Value())
    face = std::make_shared<FontFace>(key.first, pixelSize, std::move(opened).Value());
  else
    LogError("fonts: cannot open \"" + key.first + "\" at size " + std::to_string(pixelSize) + ": " +
             (opened.Ok() ? std::string("no font") : opened.Error()));
  // The key is moved only here, after the face and the log message have read it.
  s.faces.emplace(std::move(key), face);
  return face;
}

GlyphAtlas& Fonts::Atlas() { return S().atlas; }

}  // namespace eng
