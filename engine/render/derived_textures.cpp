/*
 * Builds white, outlined and grey versions of a texture pixel by pixel and keeps them in one map
 * for the whole process. Get looks up the source's address, the kind and the outline width, and
 * calls Build when there is no entry or the entry is out of date. An entry holds its source weakly
 * and the derived texture strongly, so caching does not keep a source alive, but a derived texture
 * stays until its entry is rebuilt, swept or cleared.
 */
#include "engine/render/derived_textures.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/texture.hpp"

namespace eng {
namespace {

// A pixel counts as part of the silhouette from half coverage up, as an alpha-tested shader would.
constexpr std::uint8_t kSolid = 128;

struct Entry {
  std::weak_ptr<Texture> source;
  std::uint32_t version = 0;
  std::shared_ptr<Texture> derived;
};

using Key = std::tuple<const Texture*, int, int>;
std::map<Key, Entry>& Cache() {
  static std::map<Key, Entry> cache;
  return cache;
}

std::shared_ptr<Texture> Build(const Texture& src, DerivedTextures::Kind kind, int width) {
  RgbaImage out;
  out.width = src.width();
  out.height = src.height();
  out.pixels.assign(src.image().pixels.size(), 0);
  const std::vector<std::uint8_t>& in = src.image().pixels;
  const int w = out.width, h = out.height;
  auto at = [w](int x, int y) { return (static_cast<std::size_t>(y) * w + x) * 4; };
  if (kind == DerivedTextures::Kind::Silhouette) {
    for (std::size_t i = 0; i < in.size(); i += 4) {
      out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 255;
      out.pixels[i + 3] = in[i + 3];
    }
  } else if (kind == DerivedTextures::Kind::Grey) {
    for (std::size_t i = 0; i < in.size(); i += 4) {
      // The weights add up to 1000, and the 500 rounds to nearest: pure red gives (76245 + 500) /
      // 1000 = 76.
      int grey = (299 * in[i] + 587 * in[i + 1] + 114 * in[i + 2] + 500) / 1000;
      out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = static_cast<std::uint8_t>(std::min(grey, 255));
      out.pixels[i + 3] = in[i + 3];
    }
  } else {
    // Distance to the nearest solid pixel in 4-neighbour steps, grown one ring per pass.
    std::vector<int> dist(static_cast<std::size_t>(w) * h, width + 1);
    // Solid pixels start at 0 and the rest keep width + 1, which means not reached.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (in[at(x, y) + 3] >= kSolid) dist[static_cast<std::size_t>(y) * w + x] = 0;
    for (int pass = 1; pass <= width; ++pass)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int& d = dist[static_cast<std::size_t>(y) * w + x];
          // Working in place does not let a ring spread further in one pass: a pixel set now holds
          // `pass`, while its neighbours look for `pass - 1`.
          if (d <= pass) continue;
          bool near = (x > 0 && dist[static_cast<std::size_t>(y) * w + x - 1] == pass - 1) ||
                      (x + 1 < w && dist[static_cast<std::size_t>(y) * w + x + 1] == pass - 1) ||
                      (y > 0 && dist[static_cast<std::size_t>(y - 1) * w + x] == pass - 1) ||
                      (y + 1 < h && dist[static_cast<std::size_t>(y + 1) * w + x] == pass - 1);
          if (near) d = pass;
        }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int d = dist[static_cast<std::size_t>(y) * w + x];
        // Solid pixels stay transparent, so only the ring is painted. With width 1, a lone solid
        // pixel gets its four side neighbours and no diagonals.
        if (d == 0 || d > width) continue;
        std::size_t i = at(x, y);
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = out.pixels[i + 3] = 255;
      }
  }
  auto t = std::make_shared<Texture>(std::move(out));
  t->name = src.name;
  t->filter = src.filter;
  return t;
}

}  // namespace

const Texture* DerivedTextures::Get(const std::shared_ptr<Texture>& source, Kind kind, int outlineWidth) {
  if (!source || source->width() <= 0 || source->height() <= 0) return nullptr;
  // The other kinds use 0, so they share one entry whatever outlineWidth is passed.
  int width = kind == Kind::Outline ? std::clamp(outlineWidth, 1, 16) : 0;
  auto& cache = Cache();
  Key key{source.get(), static_cast<int>(kind), width};
  auto it = cache.find(key);
  if (it != cache.end()) {
    // The same address may belong to a new texture once the old one died.
    if (it->second.source.lock() == source && it->second.version == source->version()) return it->second.derived.get();
  } else if (cache.size() >= 256) {
    // Only entries of dead sources go, so the map can pass 256 while sources live; dropping live
    // ones would break pointers already handed out.
    std::erase_if(cache, [](const auto& e) { return e.second.source.expired(); });
  }
  // A stale entry is reused, and replacing its derived texture ends the pointers given out for it.
  Entry& e = cache[key];
  e.source = source;
  e.version = source->version();
  e.derived = Build(*source, kind, width);
  return e.derived.get();
}

// Pointers from earlier Get calls end here, as the cache owns the textures.
void DerivedTextures::Clear() { Cache().clear(); }
std::size_t DerivedTextures::CacheSize() { return Cache().size(); }

}  // namespace eng
