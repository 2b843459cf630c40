/*
 * Text, hash and distance for the saved vector and grid types, with integer arithmetic arranged so
 * extreme coordinates cannot overflow a signed int.
 */
#include "game/framework/my_vector3.hpp"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/text_format.hpp"

std::string MyVector3::ToString() const {
  return eng::FormatFixed(x, 5) + "," + eng::FormatFixed(y, 5) + "," + eng::FormatFixed(z, 5);
}

std::string POINT::ToString() const { return std::to_string(x) + "," + std::to_string(y); }

// Equal points hash alike, but different points may collide; (1, 0) gives -1521134295 + 1809320515
// = 288186220.
int POINT::GetHashCode() const {
  // Unsigned arithmetic wraps by definition; the conversion back is modular in C++20.
  const std::uint32_t h = static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(-1521134295) +
                          static_cast<std::uint32_t>(y) + 1809320515u;
  return static_cast<int>(h);
}

int POINT::operator-(const POINT& other) const {
  // Widened before subtracting: x values 2147483647 and -2147483648 differ by 4294967295, which
  // only the wider type holds.
  const long long d = std::llabs(static_cast<long long>(x) - other.x) + std::llabs(static_cast<long long>(y) - other.y);
  return d > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(d);
}
