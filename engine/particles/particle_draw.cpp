// ParticleEmitter: drawing every particle as one batch of textured quads.
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"

namespace eng {
namespace {

// A soft white dot, the look of a particle without a sprite.
const std::shared_ptr<Texture>& DefaultDot() {
  // Built at the first call and then shared by every emitter that draws without a sprite.
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture>(kSize, kSize);
    t->name = "ParticleDot";
    t->filter = TextureFilter::Bilinear;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres mapped to -1..1, so the dot is symmetric: pixel 0 gives -0.96875 and pixel
        // 31 gives 0.96875.
        float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // Full strength out to half the radius, then a fade to 0 at the rim; the corners, beyond
        // the rim, clamp to 0.
        float a = std::clamp((1 - d) * 2, 0.0f, 1.0f);
        t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
      }
    return t;
  }();
  return dot;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void ParticleEmitter::Draw(const RenderContext& ctx) {
  if (particles_.empty()) return;
  const Texture* texture = DefaultDot().get();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // The size checks also keep the divisions below from dividing by zero.
  if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
    texture = sprite->texture.get();
    u0 = static_cast<float>(sprite->x) / texture->width();
    u1 = static_cast<float>(sprite->x + sprite->w) / texture->width();
    v0 = static_cast<float>(sprite->y) / texture->height();
    v1 = static_cast<float>(sprite->y + sprite->h) / texture->height();
  }
  const Transform& t = transform();
  const bool local = simulationSpace == SimulationSpace::Local;
  Vec3 scale = t.lossyScale();
  if (scale.x < 0) std::swap(u0, u1);  // a mirrored emitter mirrors its particles' art
  // World-space particles took the emitter's scale into their size when emitted, so only local
  // ones are scaled here; a scale of (2, 4) gives 3.
  float localSize = local ? (std::abs(scale.x) + std::abs(scale.y)) * 0.5f : 1.0f;
  float ppu = ctx.camera.PixelsPerUnit(ctx.width, ctx.height);

  // Every emitter every frame: the lists keep their capacity.
  static ScratchLists<Vertex> vertexLists;
  static ScratchLists<int> indexLists;
  const auto vertexLease = vertexLists.Take();
  const auto indexLease = indexLists.Take();
  // These refer into the leased lists, so the leases must last until the draw call.
  std::vector<Vertex>& vertices = *vertexLease;
  std::vector<int>& indices = *indexLease;
  vertices.reserve(particles_.size() * 4);
  indices.reserve(particles_.size() * 6);
  for (const Particle& p : particles_) {
    float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    float size = p.size * localSize * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
    float half = size * ppu * 0.5f;
    // Written as a negation so that NaN is skipped as well as tiny quads.
    if (!(half > 0.01f) || !std::isfinite(half)) continue;
    Color color = colorOverLifetime ? Mul(p.color, Color::Lerp(Color::White(), endColor, life)) : p.color;
    Vec2 c = ctx.ToScreen(local ? t.TransformPoint(p.position) : p.position);
    // Counter-clockwise in the world is clockwise on a screen whose y runs down.
    float a = -p.rotation * kDeg2Rad;
    float cs = std::cos(a) * half, sn = std::sin(a) * half;
    // Unrotated, the corners run bottom left, bottom right, top right, top left on the y-down
    // screen. The uvs below keep that order, so v1 belongs to the bottom edge.
    const Vec2 corners[4] = {{-cs - sn, -sn + cs}, {cs - sn, sn + cs}, {cs + sn, sn - cs}, {-cs + sn, -sn - cs}};
    const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    // Taken from the vertex count, not the particle's index, because skipped particles add no
    // vertices.
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({c + corners[i], color, uvs[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
  if (!indices.empty()) ctx.renderer.DrawTriangles(texture, vertices, indices, blendMode);
}

}  // namespace eng
