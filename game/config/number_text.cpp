#include "game/config/number_text.hpp"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace {

// Digits beyond the kept ones decide the rounding. Forty digits of the exact binary value are
// enough to tell a true half from a value merely close to it.
constexpr int kExpansionDigits = 40;

// Length of the UTF-8 sequence that starts with `lead`, or 0 when `lead` cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Bytes of the character at `pos` and its UTF-16 units; a malformed byte is one byte, one unit.
void NextCharacter(std::string_view text, std::size_t pos, std::size_t& bytes, int& units) {
  const int len = SequenceLength(static_cast<unsigned char>(text[pos]));
  if (len == 0 || pos + static_cast<std::size_t>(len) > text.size()) {
    bytes = 1;
    units = 1;
    return;
  }
  for (int i = 1; i < len; ++i) {
    if ((static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]) & 0xC0) != 0x80) {
      bytes = 1;
      units = 1;
      return;
    }
  }
  bytes = static_cast<std::size_t>(len);
  units = len == 4 ? 2 : 1;
}

}  // namespace

std::string FormatGeneral(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  if (digits < 1) digits = 1;
  if (digits > kExpansionDigits - 1) digits = kExpansionDigits - 1;

  // "d.ddd...e+XX" of the magnitude, correctly rounded far past the digits we keep.
  const std::string sci = fmt::format("{:.{}e}", std::fabs(value), kExpansionDigits - 1);
  const std::size_t ePos = sci.find('e');
  std::string mantissa;
  mantissa.reserve(kExpansionDigits);
  for (std::size_t i = 0; i < ePos; ++i)
    if (sci[i] != '.') mantissa.push_back(sci[i]);
  int exponent = std::atoi(sci.c_str() + ePos + 1);

  std::string kept = mantissa.substr(0, static_cast<std::size_t>(digits));
  if (mantissa[static_cast<std::size_t>(digits)] >= '5') {
    int i = digits - 1;
    for (; i >= 0; --i) {
      if (kept[static_cast<std::size_t>(i)] == '9') {
        kept[static_cast<std::size_t>(i)] = '0';
      } else {
        ++kept[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) {  // 9.99.. rounded up to 10.0..
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();

  std::string out = value < 0 ? "-" : "";
  const int count = static_cast<int>(kept.size());
  if (exponent > -5 && exponent < digits) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += kept;
    } else if (count <= exponent + 1) {
      out += kept;
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out.append(kept, 0, static_cast<std::size_t>(exponent + 1));
      out += '.';
      out.append(kept, static_cast<std::size_t>(exponent + 1), std::string::npos);
    }
    return out;
  }
  out += kept[0];
  if (count > 1) {
    out += '.';
    out.append(kept, 1, std::string::npos);
  }
  out += exponent < 0 ? "E-" : "E+";
  out += fmt::format("{:02d}", std::abs(exponent));
  return out;
}

int Utf16Length(std::string_view text) {
  int total = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t bytes = 0;
    int units = 0;
    NextCharacter(text, pos, bytes, units);
    pos += bytes;
    total += units;
  }
  return total;
}

std::string_view Utf16Prefix(std::string_view text, int units) {
  int total = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t bytes = 0;
    int charUnits = 0;
    NextCharacter(text, pos, bytes, charUnits);
    if (total + charUnits > units) break;
    total += charUnits;
    pos += bytes;
  }
  return text.substr(0, pos);
}
