// Writes the characters' and the test stage's placeholder sprites into the built content
// folder: posed silhouettes with a dark outline, so a screenshot reads at a glance. The frame
// names are the ones the clips under assets/Anim/Characters use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/image_codec.hpp"
#include "tools/common/sprite_file.hpp"

namespace {

// Draws posed figures and simple scenery as small pixel images and hands each to the sprite
// writer. A humanoid goes from a table of joint angles to joint positions, then to capsules, discs
// and polygons on a Canvas, while the blob, bat and stage routines plot their shapes directly.
// Drawing works in painter's order, since later shapes replace earlier pixels. The figure routines
// then add the dark rim and, for hurt frames, whiten the result before the canvas is written.
// Write results are gathered into one flag, so a failed image does not stop the rest and is
// reported through the exit code.
constexpr float kPi = 3.14159265f;
constexpr int kPixelsPerUnit = 32;

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
// The casts wrap rather than clamp, so callers must keep channels within 0..255. The shaded stone
// and brick colours do: their noise adds at most 8, giving 128 at the brightest.
constexpr Rgba Rgb(int r, int g, int b) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}
struct P {
  float x = 0, y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }

// An angle measured from straight down, positive swinging forward (toward +x).
P Limb(float degrees, float length) {
  // Sine gives x and negated cosine gives y, so 0 degrees is (0, -length), 90 is (length, 0) and
  // 180 is (0, length). An arm at 170 therefore points almost straight up.
  float a = degrees * kPi / 180;
  return {std::sin(a) * length, -std::cos(a) * length};
}

// Pixels with y up from the bottom row; written flipped, as images are stored top row first.
class Canvas {
 public:
  // Pixels start with alpha 0, which is also how Outline and Tint recognise a pixel nobody has
  // drawn.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
  int w() const { return w_; }
  int h() const { return h_; }

  // Points off the canvas are dropped, so shapes may overhang the edge. The colour replaces what
  // was there instead of blending, so overlapping translucent shapes do not build up opacity.
  void Plot(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  // Outside the canvas reads as transparent, which lets Outline look at the neighbours of border
  // pixels without bounds checks of its own.
  Rgba At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    return px_[static_cast<std::size_t>(y) * w_ + x];
  }
  // Both radii are divisors and must be above zero.
  void Ellipse(P c, float rx, float ry, Rgba col) {
    // The extra pixel on each side makes up for the casts truncating toward zero, which would
    // otherwise cut off part of the box, above all at negative coordinates. The exact test below
    // rejects the surplus.
    for (int y = static_cast<int>(c.y - ry) - 1; y <= static_cast<int>(c.y + ry) + 1; ++y)
      for (int x = static_cast<int>(c.x - rx) - 1; x <= static_cast<int>(c.x + rx) + 1; ++x) {
        float dx = (x + 0.5f - c.x) / rx, dy = (y + 0.5f - c.y) / ry;
        if (dx * dx + dy * dy <= 1) Plot(x, y, col);
      }
  }
  void Disc(P c, float r, Rgba col) { Ellipse(c, r, r, col); }
  // A capsule from a to b.
  void Line(P a, P b, float radius, Rgba col) {
    // Each pixel centre is compared with its nearest point on the segment, which is what rounds
    // the ends. A radius of 0.5 is about the thinnest that leaves no gaps in a line; the bowstring
    // uses it.
    float minX = std::min(a.x, b.x) - radius, maxX = std::max(a.x, b.x) + radius;
    float minY = std::min(a.y, b.y) - radius, maxY = std::max(a.y, b.y) + radius;
    float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
    for (int y = static_cast<int>(minY) - 1; y <= static_cast<int>(maxY) + 1; ++y)
      for (int x = static_cast<int>(minX) - 1; x <= static_cast<int>(maxX) + 1; ++x) {
        float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
        // The projection is clamped to 0..1 so that points beyond an end measure to that end. When
        // a and b coincide len2 is 0, and fixing t at 0 avoids the division and leaves a disc.
        float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0;
        float dx = px - vx * t, dy = py - vy * t;
        if (dx * dx + dy * dy <= radius * radius) Plot(x, y, col);
      }
  }
  // Even-odd fill of a closed outline.
  void Poly(const std::vector<P>& pts, Rgba col) {
    if (pts.size() < 3) return;
    for (int y = 0; y < h_; ++y) {
      float sy = y + 0.5f;
      std::vector<float> xs;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        P a = pts[i], b = pts[(i + 1) % pts.size()];
        // An endpoint lying exactly on the scan line counts as below it, so a vertex passed
        // through is counted once, not twice. Horizontal edges fail the test too, which keeps b.y
        // - a.y from being zero.
        if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
      }
      std::sort(xs.begin(), xs.end());
      // A closed outline crosses a row an even number of times, so sorted crossings pair up into
      // spans. Rounding picks pixels whose centre is at or after the left crossing and before the
      // right one: 2.2 to 5.5 fills x = 2, 3 and 4. Shapes sharing an edge thus neither overlap
      // nor leave a gap.
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); x < static_cast<int>(std::ceil(xs[i + 1] - 0.5f)); ++x)
          Plot(x, y, col);
    }
  }
  void Rect(int x0, int y0, int x1, int y1, Rgba col) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Plot(x, y, col);
  }
  // A dark rim around everything drawn, one pixel wide.
  void Outline(Rgba col) {
    // The rim goes into a copy while At keeps reading the unchanged pixels. Writing in place would
    // make fresh rim pixels count as drawn, and the rim would spread across the canvas. Diagonal
    // neighbours do not count, and a second call would add another pixel of thickness.
    std::vector<Rgba> out = px_;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        if (At(x, y).a) continue;
        if (At(x - 1, y).a || At(x + 1, y).a || At(x, y - 1).a || At(x, y + 1).a)
          out[static_cast<std::size_t>(y) * w_ + x] = col;
      }
    px_ = std::move(out);
  }
  // Blends every drawn pixel toward `col`.
  void Tint(Rgba col, float amount) {
    // Alpha is left alone, so a translucent figure stays translucent. With white at 0.45, a red
    // channel of 14 becomes 14 + 241 * 0.45, stored as 122.
    for (auto& p : px_) {
      if (!p.a) continue;
      p.r = static_cast<std::uint8_t>(p.r + (col.r - p.r) * amount);
      p.g = static_cast<std::uint8_t>(p.g + (col.g - p.g) * amount);
      p.b = static_cast<std::uint8_t>(p.b + (col.b - p.b) * amount);
    }
  }

  // Leaves the canvas unchanged and passes on the sprite writer's result, which callers add to
  // their success flag.
  bool Write(const std::filesystem::path& root, const std::string& name, const std::string& meta) const {
    eng::RgbaImage img;
    img.width = w_;
    img.height = h_;
    img.pixels.resize(static_cast<std::size_t>(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Output row 0 is the top of the picture, so it takes canvas row h_ - 1; without this the
        // figures would be upside down.
        Rgba c = px_[static_cast<std::size_t>(h_ - 1 - y) * w_ + x];
        std::size_t at = (static_cast<std::size_t>(y) * w_ + x) * 4;
        img.pixels[at] = c.r;
        img.pixels[at + 1] = c.g;
        img.pixels[at + 2] = c.b;
        img.pixels[at + 3] = c.a;
      }
    return tools::WriteSprite(root, name, img, meta);
  }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

const Rgba kOutline = Rgb(14, 14, 22);
// Figures are centred on half the canvas width and stand near its bottom, so one pivot serves the
// 80, 64 and 48 pixel wide canvases alike.
const std::string kFeetPivot = "{\"pixelsPerUnit\": " + std::to_string(kPixelsPerUnit) + ", \"pivot\": [0.5, 0]}";

// --- Humanoids (the ninja and the skeleton archer) -------------------------------------------

struct Pose {
  // Thigh and shin are 11 pixels each, so a hip at 22 lets a straight leg just reach the feet
  // point. A lower hip needs bent legs, or the feet go below that point.
  float hipX = 0, hipY = 22;                      // pixels from the feet point
  float lean = 0;                                 // torso, degrees forward of upright
  // The second number is relative to the first: {10, -5} puts the shin at 5 degrees from down. A
  // negative value folds the shin backward, as a knee bends.
  float legF[2] = {10, -5}, legB[2] = {-10, -5};  // thigh and shin, from down, + forward
  // The forearm is likewise relative to the upper arm, and Build adds the torso's lean to both.
  float armF[2] = {15, 30}, armB[2] = {-15, 10};  // upper arm and forearm
  // This is an absolute direction on the canvas: neither lean nor spin alters it, so it has to be
  // chosen to suit the arm angles.
  float weapon = -1000;                           // blade angle in degrees from +x (ccw); -1000 = none
  float spin = 0;                                 // whole figure about the feet, degrees ccw
  P shift;                                        // moves the feet point, so a spun figure stays on the canvas
  // Whitens the finished figure and, on a ninja, lifts the scarf's tip and turns the eye white.
  bool hurt = false;
  bool dizzy = false;
};

struct Look {
  // Looks are filled in by position, so reordering these colours or the flags after them would
  // silently recolour the characters.
  Rgba body, limb, limbBack, head, face, accent;
  bool skeleton = false;
  bool sword = false;  // a blade in the hand whatever the face (the ninja always has one)
  bool crown = false;
  bool wings = false;
};

struct Rig {
  // Joint positions in canvas pixels. F is the front limb, drawn over the torso, and B the back
  // one, drawn behind it.
  P feet, hip, neck, headC, kneeF, footF, kneeB, footB, shoulder, elbowF, handF, elbowB, handB;
};

// Walks outward from the feet point: hip first, then torso and head, then each limb from its
// parent joint, so moving the hip carries the whole body. With the feet at (40, 1), Stand(0) puts
// the hip at y 23, the neck at 40 and the head centre at 47.
Rig Build(const Pose& p, P feet) {
  Rig r;
  r.feet = feet;
  r.hip = feet + P{p.hipX, p.hipY};
  float lean = p.lean * kPi / 180;
  // Lean is measured from straight up, so the cosine is positive here, unlike in Limb. A positive
  // lean moves the neck toward +x, the way the figure faces.
  r.neck = r.hip + P{std::sin(lean) * 17, std::cos(lean) * 17};
  r.headC = r.neck + P{std::sin(lean) * 7, std::cos(lean) * 7};
  r.shoulder = r.hip + P{std::sin(lean) * 15, std::cos(lean) * 15};
  r.kneeF = r.hip + Limb(p.legF[0], 11);
  r.footF = r.kneeF + Limb(p.legF[0] + p.legF[1], 11);
  r.kneeB = r.hip + Limb(p.legB[0], 11);
  r.footB = r.kneeB + Limb(p.legB[0] + p.legB[1], 11);
  // For Swing(80, 10, 15) the upper arm ends at 80 + 15 = 95 degrees, just above level, and the
  // forearm at 105.
  r.elbowF = r.shoulder + Limb(p.armF[0] + p.lean, 8);
  r.handF = r.elbowF + Limb(p.armF[0] + p.armF[1] + p.lean, 8);
  r.elbowB = r.shoulder + Limb(p.armB[0] + p.lean, 8);
  r.handB = r.elbowB + Limb(p.armB[0] + p.armB[1] + p.lean, 8);
  if (p.spin != 0) {
    float a = p.spin * kPi / 180, c = std::cos(a), s = std::sin(a);
    // The turn comes after the joints are placed, so a pose is described upright. The feet point
    // is the centre and is left out of the list; a joint added to Rig must be added here or it
    // would stay behind when the figure spins.
    for (P* q : {&r.hip, &r.neck, &r.headC, &r.shoulder, &r.kneeF, &r.footF, &r.kneeB, &r.footB, &r.elbowF, &r.handF,
                 &r.elbowB, &r.handB}) {
      P d{q->x - feet.x, q->y - feet.y};
      *q = feet + P{d.x * c - d.y * s, d.x * s + d.y * c};
    }
  }
  return r;
}

void DrawHumanoid(Canvas& cv, const Pose& p, const Look& look, bool ninja) {
  // The figure stands one pixel above the bottom edge, in the middle, before the pose's shift is
  // applied.
  Rig r = Build(p, P{cv.w() / 2.0f, 1} + p.shift);
  float spin = p.spin * kPi / 180;
  if (look.wings)
    for (float lift : {0.0f, 6.0f}) {
      // Two dark wings spread up and back from the shoulders, the far one higher.
      P s = r.shoulder + P{-2, -2 + lift * 0.3f};
      // Wings come before everything else so the body covers their roots. Lift 0 is drawn first in
      // the accent colour, then the raised wing over it in the back-limb colour.
      cv.Poly({s, s + P{-16, 10 + lift}, s + P{-22, 2 + lift}, s + P{-18, -6 + lift * 0.5f}, s + P{-8, -8}},
              lift > 0 ? look.limbBack : look.accent);
    }
  // Back limbs first, darker, so the figure reads as turned to the right.
  cv.Line(r.shoulder, r.elbowB, 2.2f, look.limbBack);
  cv.Line(r.elbowB, r.handB, 2.0f, look.limbBack);
  cv.Line(r.hip, r.kneeB, 2.6f, look.limbBack);
  cv.Line(r.kneeB, r.footB, 2.4f, look.limbBack);
  cv.Line(r.footB, r.footB + P{3, 0}, 1.6f, look.limbBack);
  if (ninja) {
    // The scarf trails behind the neck.
    P n = r.neck + P{-1, -1};
    cv.Poly({n, n + P{-12, 2 + (p.hurt ? 4.0f : 0.0f)}, n + P{-10, -3}, n + P{-1, -4}}, look.accent);
  } else if (!look.sword) {
    // A quiver on the back.
    cv.Line(r.shoulder + P{-4, -1}, r.shoulder + P{-7, -12}, 2.5f, Rgb(110, 70, 40));
  }
  if (look.skeleton) {
    cv.Line(r.hip, r.neck, 1.6f, look.body);  // spine
    for (int i = 0; i < 4; ++i) {
      // Ribs sit at 0.35, 0.52, 0.69 and 0.86 of the way up the spine. On a 17 pixel torso that is
      // about 2.9 apart against a thickness of 2.4, so there is little room for a fifth.
      float t = 0.35f + i * 0.17f;
      P c{r.hip.x + (r.neck.x - r.hip.x) * t, r.hip.y + (r.neck.y - r.hip.y) * t};
      cv.Line(c + P{-5, 0}, c + P{5, 0}, 1.2f, look.body);  // ribs
    }
    cv.Ellipse(r.hip, 5, 2.5f, look.body);  // pelvis
  } else {
    cv.Line(r.hip, r.neck, 6.0f, look.body);
    cv.Line(r.hip + P{-5, 0}, r.hip + P{5, 0}, 2.0f, look.accent);  // belt
  }
  cv.Line(r.hip, r.kneeF, 2.6f, look.limb);
  cv.Line(r.kneeF, r.footF, 2.4f, look.limb);
  // The front foot points along the spun forward direction, so it turns with a fallen body instead
  // of staying level.
  cv.Line(r.footF, r.footF + P{std::cos(spin) * 3, std::sin(spin) * 3}, 1.6f, look.limb);
  // Head.
  cv.Disc(r.headC, 6.5f, look.head);
  // Head details are placed along these two axes so they turn with the body: at spin 90, fwd is
  // (0, 1) and up is (-1, 0). Lean is not included, so the face stays level while the torso tilts.
  P fwd{std::cos(spin), std::sin(spin)};
  P up{-std::sin(spin), std::cos(spin)};
  if (ninja) {
    cv.Line(r.headC + up * 0.5f + fwd * 1.0f, r.headC + up * 0.5f + fwd * 5.5f, 1.6f, look.face);     // eye slit
    cv.Line(r.headC + up * 3.0f + fwd * -6.0f, r.headC + up * 3.0f + fwd * 6.0f, 1.0f, look.accent);  // headband
    P eye = r.headC + fwd * 4.0f + up * 0.5f;
    cv.Plot(static_cast<int>(eye.x), static_cast<int>(eye.y), p.hurt ? Rgb(255, 255, 255) : Rgb(20, 20, 30));
  } else {
    cv.Disc(r.headC + fwd * 2.5f + up * 0.5f, 1.6f, Rgb(20, 10, 10));                                    // eye socket
    cv.Disc(r.headC + fwd * 2.5f + up * 0.5f, 0.6f, Rgb(230, 60, 40));                                   // glowing eye
    cv.Line(r.headC + fwd * 2.0f + up * -4.0f, r.headC + fwd * 5.0f + up * -4.0f, 1.0f, look.limbBack);  // jaw
  }
  if (look.crown) {
    // The base is 5 above the head's centre while the head's radius is 6.5, so the crown overlaps
    // the skull and no gap shows.
    P base = r.headC + up * 5.0f;
    cv.Poly({base + fwd * -5.0f, base + fwd * 5.0f, base + fwd * 5.0f + up * 5.0f, base + fwd * 2.5f + up * 2.5f,
             base + up * 5.5f, base + fwd * -2.5f + up * 2.5f, base + fwd * -5.0f + up * 5.0f},
            look.accent);
  }
  // Weapon in the front hand.
  if (p.weapon > -999) {
    float a = p.weapon * kPi / 180;
    P dir{std::cos(a), std::sin(a)};
    if (ninja || look.sword) {
      cv.Line(r.handF + dir * -3.0f, r.handF + dir * 1.0f, 1.4f, Rgb(120, 70, 30));  // grip
      // A short guard, reaching 2.5 pixels to one side of the grip at right angles to the blade.
      cv.Line(r.handF + dir * 1.0f, r.handF + P{-dir.y, dir.x} * 2.5f + dir * 1.0f, 1.0f, Rgb(200, 170, 60));
      cv.Line(r.handF + dir * 2.0f, r.handF + dir * 21.0f, 1.3f, Rgb(215, 225, 240));  // blade
    } else {
      // A bow: an arc around the hand, string back to the rear hand when drawn.
      P perp{-dir.y, dir.x};
      // The tips lie 10 pixels to either side of the hand and 3 behind it, while the stave passes
      // 2 in front, which gives the bend. The string runs through the rear hand in whatever pose,
      // so moving that hand draws the bow.
      P top = r.handF + perp * 10.0f + dir * -3.0f, bottom = r.handF + perp * -10.0f + dir * -3.0f;
      cv.Line(top, r.handF + dir * 2.0f, 1.3f, Rgb(140, 90, 45));
      cv.Line(r.handF + dir * 2.0f, bottom, 1.3f, Rgb(140, 90, 45));
      cv.Line(top, r.handB, 0.5f, Rgb(235, 235, 220));
      cv.Line(r.handB, bottom, 0.5f, Rgb(235, 235, 220));
    }
  }
  // The front arm and hand follow the weapon so that the fist covers the grip.
  cv.Line(r.shoulder, r.elbowF, 2.2f, look.limb);
  cv.Line(r.elbowF, r.handF, 2.0f, look.limb);
  cv.Disc(r.handF, 2.0f, look.face);
  if (p.dizzy)
    for (int i = 0; i < 3; ++i) {
      // Steps of 2.1 radians are close to a third of a turn, spacing the three stars evenly on a
      // flat ellipse above the head.
      float a = i * 2.1f;
      cv.Disc(r.headC + P{std::cos(a) * 9, 9 + std::sin(a) * 2}, 1.6f, Rgb(255, 220, 60));
    }
  // The rim needs the complete silhouette, so it comes after the last shape. The tint follows it
  // so that a hurt figure's outline lightens too.
  cv.Outline(kOutline);
  if (p.hurt) cv.Tint(Rgb(255, 255, 255), 0.45f);
}

struct Frame {
  // Points at a string literal, so frames can be copied freely and own no text.
  const char* name;
  Pose pose;
};

Pose Stand(float breathe) {
  Pose p;
  // Only the hip is lowered, but the joints hang from it, so the whole figure sinks by `breathe`
  // pixels, feet included.
  p.hipY = 22 - breathe;
  p.legF[0] = 6, p.legF[1] = -2, p.legB[0] = -6, p.legB[1] = -2;
  p.armF[0] = 20, p.armF[1] = 40, p.armB[0] = -10, p.armB[1] = 20;
  return p;
}
Pose Run(int phase) {
  // Thigh angles for one stride; `phase` indexes this directly and must be 0 to 3. Phases 1 and 3
  // are the passing step and give identical poses.
  static const float swing[4] = {35, 10, -30, 10};
  Pose p;
  float s = swing[phase];
  p.lean = 15;
  p.hipY = phase % 2 ? 21 : 20;
  // The back leg takes the opposite angle, and each knee bend depends on which way its thigh
  // points. In phase 0 the front thigh is at 35 with its shin at -5, and the back thigh at -35
  // with its shin at -60.
  p.legF[0] = s, p.legF[1] = s > 0 ? -40 : -10;
  p.legB[0] = -s, p.legB[1] = -s > 0 ? -40 : -25;
  // Each arm swings against the leg on its side, at 0.8 of the angle.
  p.armF[0] = -s * 0.8f, p.armF[1] = 60, p.armB[0] = s * 0.8f, p.armB[1] = 60;
  return p;
}
Pose Air(bool rising) {
  Pose p;
  p.hipY = 23;
  if (rising) {
    p.legF[0] = 70, p.legF[1] = -100, p.legB[0] = 20, p.legB[1] = -80;
    p.armF[0] = 140, p.armF[1] = 10, p.armB[0] = -60, p.armB[1] = 20;
  } else {
    p.legF[0] = 20, p.legF[1] = -20, p.legB[0] = -15, p.legB[1] = -10;
    p.armF[0] = 120, p.armF[1] = 30, p.armB[0] = -120, p.armB[1] = -20;
  }
  return p;
}
// The two angles have different zeros: `arm` is measured from straight down and `blade` from +x.
// An arm of 90 and a blade of 0 therefore both mean level and forward, before lean is added to the
// arm.
Pose Swing(float arm, float blade, float lean) {
  Pose p;
  p.lean = lean;
  p.hipY = 20;
  p.legF[0] = 35, p.legF[1] = -35, p.legB[0] = -25, p.legB[1] = -5;
  p.armF[0] = arm, p.armF[1] = 10, p.armB[0] = -40, p.armB[1] = 30;
  p.weapon = blade;
  return p;
}

// The player and the bosses share these frames, so a change to a pose or name reaches each of
// their folders.
std::vector<Frame> NinjaFrames() {
  std::vector<Frame> f;
  f.push_back({"Stand_0", Stand(0)});
  f.push_back({"Stand_1", Stand(1)});
  const char* runs[4] = {"Run_0", "Run_1", "Run_2", "Run_3"};
  for (int i = 0; i < 4; ++i) f.push_back({runs[i], Run(i)});
  f.push_back({"Jump_0", Air(true)});
  f.push_back({"Fall_0", Air(false)});
  Pose land = Stand(0);
  // The crouch is balanced by hand: the front leg reaches 11 * cos 60 + 11 * cos 30, about 15
  // pixels, below a hip at 16, so the foot ends about a pixel above the feet point.
  land.hipY = 16, land.legF[0] = 60, land.legF[1] = -90, land.legB[0] = -10, land.legB[1] = -70;
  f.push_back({"Land_0", land});
  Pose side = Air(false);
  side.lean = -10, side.armF[0] = 150, side.armF[1] = 10, side.legF[0] = 60, side.legF[1] = -70;
  f.push_back({"Side_0", side});
  Pose hit = Stand(0);
  hit.lean = -20, hit.armF[0] = -30, hit.armB[0] = -50, hit.hurt = true;
  f.push_back({"Hit_0", hit});
  Pose fallen = Stand(0);
  fallen.lean = -30, fallen.hipY = 14, fallen.legF[0] = 70, fallen.legF[1] = -80;
  f.push_back({"Death_0", fallen});
  Pose dead = Stand(0);
  // Turned 90 degrees, the body lies toward -x and the head centre is 46 pixels from the feet.
  // From x 40 that would be off the canvas at -6; the shift puts the feet at 66 and the head at
  // 20.
  dead.spin = 90, dead.shift = {26, 6}, dead.armF[0] = 170, dead.armB[0] = 150;
  f.push_back({"Death_1", dead});
  for (int i = 0; i < 2; ++i) {
    Pose u = Stand(static_cast<float>(i));
    u.lean = i ? 12.0f : -12.0f, u.armF[0] = 5, u.armF[1] = 0, u.armB[0] = -5, u.dizzy = true;
    f.push_back({i ? "Unbalance_1" : "Unbalance_0", u});
  }
  f.push_back({"Attack_0", Swing(150, 110, -5)});
  f.push_back({"Attack_1", Swing(80, 10, 15)});
  f.push_back({"Attack_2", Swing(40, -40, 20)});
  f.push_back({"Attack2_0", Swing(20, -60, 0)});
  f.push_back({"Attack2_1", Swing(100, 40, 15)});
  f.push_back({"Attack2_2", Swing(150, 100, 10)});
  f.push_back({"Attack3_0", Swing(170, 95, -15)});
  f.push_back({"Attack3_1", Swing(90, 0, 25)});
  f.push_back({"Attack3_2", Swing(30, -70, 30)});
  Pose wind = Stand(0);
  wind.lean = -5, wind.armF[0] = -70, wind.armF[1] = 100;
  f.push_back({"Shot_0", wind});
  Pose throwing = Stand(0);
  throwing.lean = 15, throwing.armF[0] = 90, throwing.armF[1] = 0, throwing.legF[0] = 30, throwing.legF[1] = -30;
  f.push_back({"Shot_1", throwing});
  Pose dash = Run(0);
  dash.lean = 45, dash.hipY = 16, dash.armF[0] = -60, dash.armB[0] = -80, dash.weapon = 190;
  f.push_back({"Dash_0", dash});
  Pose plunge = Air(false);
  plunge.legF[0] = 50, plunge.legF[1] = -90, plunge.armF[0] = 10, plunge.armF[1] = 0, plunge.weapon = -90;
  f.push_back({"DropAttack_0", plunge});
  Pose impact = Swing(20, -85, 30);
  impact.hipY = 14, impact.legF[0] = 70, impact.legF[1] = -100;
  f.push_back({"DropAttack_1", impact});
  Pose cast0 = Stand(0);
  cast0.armF[0] = 100, cast0.armF[1] = 60, cast0.armB[0] = 60, cast0.armB[1] = 60;
  f.push_back({"Cast_0", cast0});
  // Starts from the finished cast0, so only the arms change between the two frames.
  Pose cast1 = cast0;
  cast1.armF[0] = 150, cast1.armF[1] = 0, cast1.armB[0] = 140, cast1.armB[1] = 0;
  f.push_back({"Cast_1", cast1});
  return f;
}

std::vector<Frame> ArcherFrames() {
  std::vector<Frame> f;
  for (int i = 0; i < 2; ++i) {
    Pose p = Stand(static_cast<float>(i));
    // At 90 the bow is carried with its tips level; the shot frames use 0, which stands it upright
    // and facing right.
    p.weapon = 90;
    p.armF[0] = 10, p.armF[1] = 10;
    f.push_back({i ? "Stand_1" : "Stand_0", p});
  }
  const char* runs[4] = {"Run_0", "Run_1", "Run_2", "Run_3"};
  for (int i = 0; i < 4; ++i) {
    Pose p = Run(i);
    p.lean = 8;
    p.weapon = 90;
    f.push_back({runs[i], p});
  }
  for (int i = 0; i < 3; ++i) {
    Pose p = Stand(0);
    p.armF[0] = 90, p.armF[1] = 0;
    // In the first frame the rear hand meets the front one, 16 pixels ahead of the shoulder. The
    // elbow then drops and folds, bringing it to about 15 and then 12, which pulls the string back
    // over the three frames.
    p.armB[0] = 90 - i * 15.0f, p.armB[1] = i * 40.0f;
    p.weapon = 0;
    f.push_back({i == 0 ? "Shot_0" : i == 1 ? "Shot_1" : "Shot_2", p});
  }
  Pose fall = Air(false);
  fall.weapon = 90;
  f.push_back({"Fall_0", fall});
  Pose hit = Stand(0);
  hit.lean = -20, hit.armF[0] = -20, hit.hurt = true, hit.weapon = 120;
  f.push_back({"Hit_0", hit});
  Pose dead = Stand(0);
  // No weapon angle is set, so the bow is gone from the death frame.
  dead.spin = 90, dead.shift = {26, 6}, dead.armF[0] = 160;
  f.push_back({"Death_0", dead});
  return f;
}

// --- The slime and the bat -------------------------------------------------------------------

// The colours of a slime-shaped monster and what sets it apart: goblin ears and a tusk, a
// skeleton's skull sockets, a golem's cracks and moss.
struct BlobLook {
  Rgba body, dark, shine;
  // The default lets a plain look be given as three colours only.
  enum Extra { kPlain, kGoblin, kSkull, kStone } extra = kPlain;
};

const BlobLook kSlimeLook{Rgb(90, 200, 90), Rgb(50, 140, 60), Rgb(200, 255, 200)};

void DrawSlime(Canvas& cv, float squash, float lean, bool hurt, bool dead, const BlobLook& look = kSlimeLook) {
  const Rgba body = look.body, dark = look.dark, shine = look.shine;
  float cx = cv.w() / 2.0f + lean;
  // The width shrinks as the height grows, keeping rx * rx * ry constant so the blob seems to hold
  // its volume. A squash of 0.65 gives 19.8 by 7.8 and 1.35 gives 13.8 by 16.2. Squash must be
  // above zero.
  float rx = 16 / std::sqrt(squash), ry = 12 * squash;
  if (dead) {
    cv.Ellipse({cx, 3}, 18, 3.5f, dark);
    cv.Ellipse({cx - 4, 4}, 3, 1.2f, shine);
  } else {
    // Centring at 1 + ry keeps the base at y 1 whatever the squash, so the blob stretches up from
    // the ground.
    cv.Ellipse({cx, 1 + ry}, rx, ry, body);
    // The next ellipse covers the upper part of this one, leaving a dark crescent along the bottom
    // as shading.
    cv.Ellipse({cx, 1 + ry * 0.6f}, rx * 0.9f, ry * 0.55f, dark);
    cv.Ellipse({cx, 1 + ry * 0.9f}, rx * 0.85f, ry * 0.6f, body);
    cv.Ellipse({cx - rx * 0.45f, 1 + ry * 1.45f}, 3, 2, shine);
    if (look.extra == BlobLook::kGoblin) {  // pointed ears and a tusk
      cv.Poly({P{cx - rx * 0.6f, 1 + ry * 1.5f}, P{cx - rx - 5, 1 + ry * 2.0f}, P{cx - rx * 0.3f, 1 + ry * 1.8f}},
              dark);
      cv.Poly({P{cx + rx * 0.6f, 1 + ry * 1.5f}, P{cx + rx + 5, 1 + ry * 2.0f}, P{cx + rx * 0.3f, 1 + ry * 1.8f}},
              dark);
      cv.Poly({P{cx + 5, 1 + ry * 0.7f}, P{cx + 7, 1 + ry * 0.7f}, P{cx + 6, 1 + ry * 0.4f}}, Rgb(250, 245, 220));
    } else if (look.extra == BlobLook::kStone) {  // cracks and a cap of moss
      cv.Line({cx - rx * 0.5f, 1 + ry * 0.3f}, {cx - rx * 0.2f, 1 + ry * 0.9f}, 0.6f, Rgb(60, 58, 56));
      cv.Line({cx + rx * 0.1f, 1 + ry * 0.2f}, {cx + rx * 0.4f, 1 + ry * 0.6f}, 0.6f, Rgb(60, 58, 56));
      cv.Ellipse({cx, 1 + ry * 1.85f}, rx * 0.6f, ry * 0.22f, Rgb(90, 140, 70));
    }
    // Eyes look to the right; crosses when hurt; a skull has dark sockets with a glint.
    for (float ex : {4.0f, 10.0f}) {
      // The eyes keep fixed distances from the centre but ride up and down with the body's height.
      P e{cx + ex, 1 + ry * 1.1f};
      // Hurt takes precedence, so a skull too shows crosses in its hit frame.
      if (look.extra == BlobLook::kSkull && !hurt) {
        cv.Disc(e, 2.6f, Rgb(30, 26, 30));
        cv.Plot(static_cast<int>(e.x), static_cast<int>(e.y), Rgb(255, 90, 60));
      } else if (hurt) {
        cv.Line(e + P{-1.5f, -1.5f}, e + P{1.5f, 1.5f}, 0.7f, Rgb(20, 30, 20));
        cv.Line(e + P{-1.5f, 1.5f}, e + P{1.5f, -1.5f}, 0.7f, Rgb(20, 30, 20));
      } else {
        cv.Ellipse(e, 1.6f, 2.4f, Rgb(20, 30, 20));
        cv.Plot(static_cast<int>(e.x), static_cast<int>(e.y + 1), Rgb(255, 255, 255));
      }
    }
  }
  cv.Outline(kOutline);
  if (hurt) cv.Tint(Rgb(255, 255, 255), 0.45f);
}

// The colours of a bat-shaped monster: the bat itself, or a pale, see-through ghost.
struct WingLook {
  Rgba body, wing, ear, eye;
};

const WingLook kBatLook{Rgb(120, 70, 150), Rgb(80, 45, 105), Rgb(150, 95, 180), Rgb(255, 210, 60)};

void DrawBat(Canvas& cv, float wing, bool hurt, bool dead, float dive, const WingLook& look = kBatLook) {
  const Rgba body = look.body, wingCol = look.wing, ear = look.ear;
  // A full dive of 1 moves the body 4 pixels forward and 4 down.
  P c{cv.w() / 2.0f + dive * 4, 16 - dive * 4};
  if (dead) {
    // A dead bat drops to near the ground and ignores wing and dive.
    c = {cv.w() / 2.0f, 5};
    cv.Poly({c + P{-4, 0}, c + P{-20, 2}, c + P{-16, 6}, c + P{-6, 4}}, wingCol);
    cv.Poly({c + P{4, 0}, c + P{20, 2}, c + P{16, 6}, c + P{6, 4}}, wingCol);
    cv.Ellipse(c, 7, 4.5f, body);
  } else {
    // The wing tip takes the full offset and the inner points 0.6 and 0.4 of it, so the wing bends
    // instead of turning as a stiff plate.
    float tip = wing * 14;  // +1 wings up, -1 down
    for (float side : {-1.0f, 1.0f}) {
      cv.Poly({c + P{side * 4, 2}, c + P{side * 14, 4 + tip * 0.6f}, c + P{side * 26, 2 + tip},
               c + P{side * 20, -2 + tip * 0.4f}, c + P{side * 14, -1}, c + P{side * 9, -4}},
              wingCol);
    }
    cv.Poly({c + P{-5, 4}, c + P{-3, 11}, c + P{-1, 5}}, ear);
    cv.Poly({c + P{5, 4}, c + P{3, 11}, c + P{1, 5}}, ear);
    // The body replaces the wing roots and ear bases outright, so a translucent ghost shows no
    // darker overlap.
    cv.Ellipse(c, 7, 6.5f, body);
    cv.Disc(c + P{-2.5f, 1.5f}, 1.3f, hurt ? Rgb(255, 255, 255) : look.eye);
    cv.Disc(c + P{2.5f, 1.5f}, 1.3f, hurt ? Rgb(255, 255, 255) : look.eye);
    cv.Line(c + P{-1.5f, -2.5f}, c + P{-1.0f, -4.5f}, 0.6f, Rgb(250, 250, 250));  // fangs
    cv.Line(c + P{1.5f, -2.5f}, c + P{1.0f, -4.5f}, 0.6f, Rgb(250, 250, 250));
  }
  cv.Outline(kOutline);
  if (hurt) cv.Tint(Rgb(255, 255, 255), 0.45f);
}

// --- The test stage --------------------------------------------------------------------------

bool WriteStage(const std::filesystem::path& root) {
  // Four 16-pixel tiles: 0 stone with moss on top (ground surface), 1 dark brick (wall), 2 a
  // wooden plank on posts (platform, open below so it reads as one-way), 3 plain stone.
  Canvas tiles(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Courses are 8 pixels high, with the upright joint moved by 5 each time: x = 0 in the lower
      // course and x = 11 in the upper.
      bool seam = y % 8 == 0 || (x + (y / 8) * 5) % 16 == 0;
      // A fixed pattern of 0 to 8 roughens the colours without random numbers, so repeated runs
      // draw the same tiles.
      int n = (x * 7 + y * 13) % 9;
      Rgba stone = seam ? Rgb(58, 56, 66) : Rgb(104 + n, 100 + n, 112 + n);
      tiles.Plot(x, y, y >= 13 ? ((x + y) % 3 ? Rgb(86, 150, 70) : Rgb(64, 120, 56)) : stone);
      tiles.Plot(48 + x, y, stone);
      // Bricks are 8 by 4, and each course is shifted by half a brick.
      bool mortar = y % 4 == 0 || (x + (y / 4) * 4) % 8 == 0;
      tiles.Plot(16 + x, y, mortar ? Rgb(40, 30, 30) : Rgb(120 + n, 60, 50));
      bool grain = (x + y * 5) % 13 == 0;
      bool post = x % 8 == 3 || x % 8 == 4;
      // Below the plank only the posts are plotted; the pixels between them keep alpha 0.
      if (y >= 8)
        tiles.Plot(32 + x, y, y >= 14 ? Rgb(205, 155, 95) : grain ? Rgb(120, 80, 40) : Rgb(165, 115, 60));
      else if (post)
        tiles.Plot(32 + x, y, Rgb(95, 62, 32));
    }
  bool ok = tiles.Write(root, "Image/Stage/Tiles", "{\"pixelsPerUnit\": 16}");
  // A dusk backdrop with far hills, 64 by 18 units at 4 pixels per unit: wide enough to stand
  // behind the whole test room.
  Canvas sky(256, 72);
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 256; ++x) {
      float t = y / 72.0f;
      Rgba c = Rgb(static_cast<int>(50 + 40 * t), static_cast<int>(40 + 50 * t), static_cast<int>(70 + 80 * t));
      // The two waves add at most 9 either way, so the hills stay between 15 and 33 of the 72
      // rows.
      float hill = 24 + 6 * std::sin(x * 0.11f) + 3 * std::sin(x * 0.31f + 1);
      if (y < hill) c = Rgb(36, 40, 58);
      sky.Plot(x, y, c);
    }
  sky.Disc({200, 58}, 3.5f, Rgb(240, 225, 180));
  // The &= operator does not short-circuit, so this image is written even when the tiles failed.
  ok &= sky.Write(root, "Image/Stage/Backdrop", "{\"pixelsPerUnit\": 4}");
  // A soft shadow under the player's feet.
  Canvas shadow(32, 8);
  // No Outline call follows, as its opaque rim would give the translucent shadow a hard edge.
  shadow.Ellipse({16, 4}, 13, 3, Rgba{0, 0, 0, 110});
  ok &= shadow.Write(root, "Image/Characters/Shadow", "{\"pixelsPerUnit\": 32, \"pivot\": [0.5, 0.5]}");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, as against 1 for images that could not be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: character-art CONTENT_DIR\n");
    return 2;
  }
  std::filesystem::path root(argv[1]);
  bool ok = WriteStage(root);

  const Look ninja{
      Rgb(40, 50, 100), Rgb(32, 40, 82), Rgb(20, 24, 52), Rgb(34, 40, 80), Rgb(236, 204, 164), Rgb(205, 40, 40), false};
  for (const Frame& f : NinjaFrames()) {
    // Each frame gets a fresh, transparent canvas, so nothing carries over from the pose before.
    Canvas cv(80, 64);
    DrawHumanoid(cv, f.pose, ninja, true);
    ok &= cv.Write(root, std::string("Image/Characters/Player/") + f.name, kFeetPivot);
  }
  const Look bones{Rgb(228, 222, 200),
                   Rgb(220, 214, 190),
                   Rgb(160, 152, 134),
                   Rgb(232, 228, 210),
                   Rgb(220, 214, 190),
                   Rgb(110, 70, 40),
                   true};
  // The skeleton archer, and the mage drawn in its frames: a violet robe, a pale face, gold trim.
  const Look mage{Rgb(96, 52, 140), Rgb(84, 44, 124),   Rgb(54, 28, 84),
                  Rgb(70, 36, 104), Rgb(226, 210, 190), Rgb(230, 190, 70)};
  for (const auto& [folder, look] : {std::pair<const char*, Look>{"Archer", bones}, {"Mage", mage}})
    for (const Frame& f : ArcherFrames()) {
      Canvas cv(80, 64);
      DrawHumanoid(cv, f.pose, look, false);
      ok &= cv.Write(root, std::string("Image/Characters/") + folder + "/" + f.name, kFeetPivot);
    }

  // The story bosses: the rogue chief in a ninja's cut, the crowned skeleton king with a sword,
  // the winged angel of death in a dark robe, and the cave's twins, the blade sister in crimson
  // with a blade and the mage sister in a pale blue robe.
  struct Boss {
    const char* folder;
    Look look;
    // Selects the masked face and scarf and, like the look's sword flag, a blade instead of a bow.
    bool ninja;
  };
  const Boss bosses[] = {
      {"Rogue",
       {Rgb(70, 40, 90), Rgb(58, 32, 76), Rgb(36, 20, 50), Rgb(60, 36, 80), Rgb(226, 196, 160), Rgb(70, 190, 90)},
       true},
      {"SkeletonKing",
       {Rgb(228, 222, 200), Rgb(220, 214, 190), Rgb(160, 152, 134), Rgb(232, 228, 210), Rgb(220, 214, 190),
        Rgb(230, 190, 60), true, true, true},
       false},
      {"DeathAnge",
       {Rgb(40, 36, 52), Rgb(200, 196, 210), Rgb(120, 116, 132), Rgb(214, 210, 224), Rgb(200, 196, 210),
        Rgb(24, 20, 34), false, true, false, true},
       false},
      {"TwinBlade",
       {Rgb(150, 36, 44), Rgb(120, 28, 36), Rgb(70, 16, 22), Rgb(130, 30, 40), Rgb(236, 204, 170), Rgb(240, 200, 80)},
       true},
      {"TwinMage",
       {Rgb(70, 110, 180), Rgb(200, 214, 236), Rgb(120, 140, 180), Rgb(84, 124, 196), Rgb(236, 210, 180),
        Rgb(250, 140, 60)},
       false},
  };
  for (const Boss& b : bosses)
    for (const Frame& f : NinjaFrames()) {
      Canvas cv(80, 64);
      DrawHumanoid(cv, f.pose, b.look, b.ninja);
      ok &= cv.Write(root, std::string("Image/Characters/") + b.folder + "/" + f.name, kFeetPivot);
    }

  struct SlimeFrame {
    const char* name;
    float squash, lean;
    bool hurt, dead;
  };
  // The attack squats back at 0.65, springs forward at 1.35 and settles at 1. The death frame
  // ignores squash for its shape, yet the value still goes through the square root and division,
  // so it is 1 rather than 0.
  const SlimeFrame slimeFrames[] = {{"Idle_0", 1.0f, 0, false, false},     {"Idle_1", 0.85f, 0, false, false},
                                    {"Run_0", 1.2f, 2, false, false},      {"Run_1", 0.75f, 4, false, false},
                                    {"Attack_0", 0.65f, -3, false, false}, {"Attack_1", 1.35f, 6, false, false},
                                    {"Attack_2", 1.0f, 3, false, false},   {"Fall_0", 1.25f, 0, false, false},
                                    {"Hit_0", 0.8f, -4, true, false},      {"Death_0", 1, 0, false, true}};
  // The slime and the monsters drawn in its shape, each in a folder of its own (the monsters'
  // templates and clips name them; tools/character_art/reskins.py writes those).
  const std::pair<const char*, BlobLook> blobs[] = {
      {"Slime", kSlimeLook},
      {"Goblin", {Rgb(120, 150, 60), Rgb(80, 100, 40), Rgb(190, 210, 130), BlobLook::kGoblin}},
      {"Skeleton", {Rgb(226, 220, 198), Rgb(170, 162, 142), Rgb(250, 248, 236), BlobLook::kSkull}},
      {"Golem", {Rgb(128, 122, 116), Rgb(90, 86, 82), Rgb(180, 176, 168), BlobLook::kStone}},
  };
  for (const auto& [folder, look] : blobs)
    for (const SlimeFrame& s : slimeFrames) {
      Canvas cv(48, 40);
      DrawSlime(cv, s.squash, s.lean, s.hurt, s.dead, look);
      ok &= cv.Write(root, std::string("Image/Characters/") + folder + "/" + s.name, kFeetPivot);
    }

  struct BatFrame {
    const char* name;
    float wing;
    bool hurt, dead;
    float dive;
  };
  // The bat, and the ghost drawn in its shape: pale and half see-through.
  const std::pair<const char*, WingLook> wings[] = {
      {"Bat", kBatLook},
      {"Ghost", {Rgba{210, 230, 245, 200}, Rgba{160, 190, 220, 150}, Rgba{230, 240, 250, 200}, Rgb(60, 220, 255)}},
  };
  for (const auto& [folder, look] : wings)
    for (const BatFrame& b : {BatFrame{"Fly_0", 1, false, false, 0}, BatFrame{"Fly_1", 0, false, false, 0},
                              BatFrame{"Fly_2", -1, false, false, 0}, BatFrame{"Attack_0", 1, false, false, 0.5f},
                              BatFrame{"Attack_1", -0.5f, false, false, 1}, BatFrame{"Hit_0", 0.3f, true, false, 0},
                              BatFrame{"Death_0", 0, false, true, 0}}) {
      // The wings reach 26 pixels from the body, so even the full dive's shift of 4 ends at x 62
      // of 64.
      Canvas cv(64, 40);
      DrawBat(cv, b.wing, b.hurt, b.dead, b.dive, look);
      ok &= cv.Write(root, std::string("Image/Characters/") + folder + "/" + b.name, kFeetPivot);
    }

  if (!ok) {
    std::fprintf(stderr, "character-art: could not write every image\n");
    return 1;
  }
  return 0;
}
