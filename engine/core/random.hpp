#pragma once
#include <cstdint>

namespace eng {

/// The one random source behind every roll (drops, treasures, level generation, particles).
/// Unseeded in play; tests and `--seed` make whole runs repeatable.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  /// Uniform int in [a, b); an empty range (b <= a) returns a.
  static int Range(int a, int b);
  /// Uniform float in [a, b], both ends included.
  static float Range(float a, float b);
  /// Uniform float in [0, 1].
  static float Value() { return Range(0.0f, 1.0f); }
  static std::uint32_t NextU32();
};

}  // namespace eng
