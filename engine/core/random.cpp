/*
 * Keeps one process-wide generator behind the Random calls: integer, float and raw draws all
 * advance the same sequence, so the order of calls decides the results. The state is built on
 * first use from the steady clock, and Seed overwrites it.
 */
#include "engine/core/random.hpp"

#include <chrono>

namespace eng {
namespace {

// xoshiro128** seeded through splitmix64: small, fast, same sequence on every compiler.
struct State {
  std::uint32_t s[4];
  State() { Reseed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }
  void Reseed(std::uint64_t seed) {
    for (auto& word : s) {
      seed += 0x9e3779b97f4a7c15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      word = static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    // With all four words zero, the shifts, xors and rotates in Next would yield zeros for good.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
  }
  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  std::uint32_t Next() {
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { S().Reseed(seed); }

std::uint32_t Random::NextU32() { return S().Next(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widening before the subtraction keeps extreme bounds from overflowing int: INT_MIN to INT_MAX
  // gives 4294967295.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t r;
  // For a span of 10 the limit is 4294967290, so the six highest draws are thrown away.
  do {
    r = S().Next();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float a, float b) {
  // 24 random bits over 2^24 - 1 reaches both ends exactly.
  float t = static_cast<float>(S().Next() >> 8) / 16777215.0f;
  return a + (b - a) * t;
}

}  // namespace eng
