/*
 * Supplies the small value types and scalar helpers that rotation and angle code is built on.
 * Equality is exact, component by component, with no tolerance. Normalising a vector too short to
 * have a direction yields zero, which callers can test for. Rotating a vector and inverting a
 * quaternion both rely on unit length. The conversions to int and the angle wrap give defined
 * results even for NaN and infinities.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

inline constexpr float kRad2Deg = 57.29578f;
// Derived from the same figure as kRad2Deg; change both together so they stay reciprocal.
inline constexpr float kDeg2Rad = 1.0f / 57.29578f;
inline constexpr float kPi = 3.14159265358979f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // (3, 4) has length 5 and gives (0.6, 0.8); a length of 1e-5 or less gives zero instead of
    // dividing by almost nothing.
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vec2 can be passed where a Vec3 is expected, with z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Takes no square root, so compare it with a squared limit.
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Argument order matters: x cross y is +z, and swapping the two negates the result.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // Because t is clamped, 1.5 gives the same result as 1 and never runs past b.
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
};

/// Unit quaternion. Euler angles are degrees and compose as Z first, then X, then Y
/// (q = qY * qX * qZ): the order content is authored against.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }

  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  /// The rotation turning `from` onto `to`.
  static Quat FromTo(Vec3 from, Vec3 to);
  /// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  // Negating the vector part inverts the rotation only at unit length.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;

  // The right operand turns a vector first: for unit quaternions, (a * b) * v equals a * (b * v),
  // up to rounding.
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Two cross products stand in for the full product q * v * inverse. For 90 degrees about y and v
  // = (0, 0, 1), t is (1.414, 0, 0), t * w is (1, 0, 0) and the last cross product is (0, 0, -1),
  // so the sum is (1, 0, 0).
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
  // q and its negation turn vectors identically, yet compare unequal here.
  bool operator==(const Quat&) const = default;
};

/// An RGBA colour, channels 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Unlike Vec3::Lerp, t is not clamped: a channel going from 0 to 1 reaches 1.5 at t = 1.5.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

/// Float to int32 that saturates instead of being undefined; NaN gives 0.
inline int SaturatingInt(double v) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  // The cast drops the fraction toward zero, so -2.7 gives -2.
  return static_cast<int>(v);
}

/// Round half to even, saturating to int32.
inline int RoundToInt(double v) { return SaturatingInt(std::nearbyint(v)); }

/// Angle wrap into [0, 360) by fmod; infinities and NaN give 0 rather than hang.
inline float WrapDegrees(float deg) {
  if (!std::isfinite(deg)) return 0.0f;
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-8 rounds to exactly 360 in the addition above; this brings it to 0
  // and keeps the upper bound exclusive.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace eng
