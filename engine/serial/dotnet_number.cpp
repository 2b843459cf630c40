/*
 * Turns floats and doubles into the text .NET writes for them. The two general formatters settle
 * NaN and the infinities, clamp the digit count and hand over to FormatGeneral, which rounds the
 * exact decimal expansion itself and then picks plain or exponent notation. The round-trip
 * formatters try the shorter precision first and parse the text back to see whether it is enough.
 */
#include "engine/serial/dotnet_number.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace eng {
namespace {

// The exact decimal expansion of a double has at most 767 significant digits (a float, 112), so
// printing with more digits than that is exact and leaves the rounding to us.
constexpr int kExactDigits = 770;
constexpr int kExactSingleDigits = 120;

std::string FormatGeneral(double value, int digits, bool negative, int exactDigits) {
  // Exact digits of |value| in scientific form: "d.ddddde[+-]xx".
  static thread_local char buffer[kExactDigits + 32];
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return negative ? "-0" : "0";
  // The precision counts digits after the point, so the longest text is "d." plus 770 digits plus
  // "e-308", 777 characters, which fits the buffer.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, exactDigits);
  const char* end = result.ptr;
  const char* ePos = static_cast<const char*>(std::memchr(buffer, 'e', end - buffer));
  int exponent = 0;
  // std::from_chars accepts a minus sign but no plus, so a plus is stepped over.
  std::from_chars(ePos[1] == '+' ? ePos + 2 : ePos + 1, end, exponent);
  // Collect the significant digits without the point.
  std::string all;
  all.reserve(kExactDigits + 1);
  for (const char* p = buffer; p < ePos; ++p)
    if (*p != '.') all.push_back(*p);
  std::string kept = all.substr(0, digits);
  // Half away from zero: the first dropped digit decides, since the expansion is exact.
  if (static_cast<int>(all.size()) > digits && all[digits] >= '5') {
    // The carry runs left over nines. If every kept digit was a nine, a leading 1 goes in, one
    // zero comes off and the exponent rises: 99.5 at 2 digits goes from "99" to "10" with exponent
    // 2, which prints as "1E+02".
    int i = digits - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();

  std::string out;
  if (negative) out.push_back('-');
  // Tested after rounding, since a carry may have raised the exponent to the limit.
  if (exponent > -5 && exponent < digits) {
    if (exponent < 0) {
      out += "0.";
      // 0.00012 has exponent -4 and digits "12", so three zeros follow the point.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += kept;
    } else {
      const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
      if (kept.size() <= intDigits) {
        out += kept;
        // Puts back zeros trimmed above: 1200 keeps "12" with exponent 3, so two are added.
        out.append(intDigits - kept.size(), '0');
      } else {
        out.append(kept, 0, intDigits);
        out.push_back('.');
        out.append(kept, intDigits, std::string::npos);
      }
    }
  } else {
    out.push_back(kept[0]);
    if (kept.size() > 1) {
      out.push_back('.');
      out.append(kept, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int absExp = exponent < 0 ? -exponent : exponent;
    if (absExp < 10) out.push_back('0');
    out += std::to_string(absExp);
  }
  return out;
}

template <class F>
bool NonFinite(F value, std::string& out) {
  if (std::isnan(value)) {
    out = "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out = value < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  return false;
}

template <class F>
bool ParsesBackTo(const std::string& text, F value) {
  F parsed{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
  // Comparing bits rather than values tells -0 from 0.
  return std::bit_cast<Bits>(parsed) == std::bit_cast<Bits>(value);
}

}  // namespace

std::string FormatSingleGeneral(float value, int digits) {
  std::string out;
  if (NonFinite(value, out)) return out;
  if (digits < 1) digits = 1;
  if (digits > 9) digits = 9;
  // Widening a float to double is exact, so the digits are still those of the float.
  return FormatGeneral(static_cast<double>(value), digits, std::signbit(value), kExactSingleDigits);
}

std::string FormatDoubleGeneral(double value, int digits) {
  std::string out;
  if (NonFinite(value, out)) return out;
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;
  return FormatGeneral(value, digits, std::signbit(value), kExactDigits);
}

std::string FormatSingleRoundTrip(float value) {
  std::string text = FormatSingleGeneral(value, 7);
  if (std::isnan(value) || std::isinf(value) || ParsesBackTo(text, value)) return text;
  // 9 digits tell any two floats apart: a third gives "0.3333333", which parses to another float,
  // so "0.333333343" is returned.
  return FormatSingleGeneral(value, 9);
}

std::string FormatDoubleRoundTrip(double value) {
  std::string text = FormatDoubleGeneral(value, 15);
  if (std::isnan(value) || std::isinf(value) || ParsesBackTo(text, value)) return text;
  return FormatDoubleGeneral(value, 17);
}

}  // namespace eng
