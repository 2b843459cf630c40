#include "game/framework/round_decimals.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/text_format.hpp"

double RoundDecimals(float value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Through the fixed text, so the half is judged where the player sees it, and read back
  // without the C locale.
  const std::string text = eng::FormatFixed(value, decimals);
  double out = value;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}
