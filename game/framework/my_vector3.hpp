#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/math.hpp"

/// A float vector kept inside saved data instead of the engine's vectors. The field order x, y,
/// z is part of the saved data. (-1, -1, -1) marks a position that is not set.
class MyVector3 {
 public:
  float x = 0;
  float y = 0;
  float z = 0;

  MyVector3() = default;
  MyVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  /// From a 2D vector; z stays 0.
  MyVector3(eng::Vec2 v) : x(v.x), y(v.y) {}
  /// From an engine vector, as the game converts implicitly.
  MyVector3(eng::Vec3 v) : x(v.x), y(v.y), z(v.z) {}

  /// A new (-1, -1, -1): the "not set" position.
  static MyVector3 defaultValue() { return {-1, -1, -1}; }

  MyVector3 operator+(const MyVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }

  eng::Vec3 ToVector3() const { return {x, y, z}; }
  eng::Vec2 ToVector2() const { return {x, y}; }

  /// x, y and z with five decimals each, joined by "," ("1.00000,2.00000,3.00000").
  std::string ToString() const;
};

/// An integer grid position kept inside saved data; field order x, y.
struct POINT {
  int x = 0;
  int y = 0;

  POINT() = default;
  POINT(int x_, int y_) : x(x_), y(y_) {}

  /// x + "," + y.
  std::string ToString() const;
  bool Equals(const POINT& other) const { return x == other.x && y == other.y; }
  bool operator==(const POINT& other) const { return Equals(other); }
  /// x * -1521134295 + y + 1809320515 in 32-bit arithmetic that wraps around.
  int GetHashCode() const;
  /// The Manhattan distance |x1 - x2| + |y1 - y2| (an int, not a point); saturates at the int
  /// maximum instead of overflowing.
  int operator-(const POINT& other) const;
};

template <>
struct std::hash<POINT> {
  std::size_t operator()(const POINT& p) const noexcept {
    return static_cast<std::size_t>(static_cast<unsigned>(p.GetHashCode()));
  }
};
