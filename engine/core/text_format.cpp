#include "engine/core/text_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace eng {
namespace {

// The exact expansion of a double has at most 767 significant digits (a float, 112), so asking
// for more than that is exact and leaves every rounding decision to us.
constexpr int kExactDoubleDigits = 770;
constexpr int kExactSingleDigits = 120;

// Decimal digits of a magnitude: value = 0.d1 d2 d3 ... x 10^pointPos. The digits never have a
// leading zero unless the value is zero. Held in place: damage numbers are formatted every hit.
struct Decimal {
  std::array<char, kExactDoubleDigits + 2> digits{};
  int size = 0;
  int pointPos = 0;

  void SetZero() {
    digits[0] = '0';
    size = 1;
    pointPos = 1;
  }
  char& at(int i) { return digits[static_cast<std::size_t>(i)]; }
  char at(int i) const { return digits[static_cast<std::size_t>(i)]; }
};

Decimal ExactDigits(double magnitude, int exactDigits) {
  Decimal out;
  if (magnitude == 0.0) {
    out.SetZero();
    return out;
  }
  std::array<char, kExactDoubleDigits + 32> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific,
                              exactDigits);
  const char* end = result.ptr;
  const char* ePos =
      static_cast<const char*>(std::memchr(buffer.data(), 'e', static_cast<std::size_t>(end - buffer.data())));
  int exponent = 0;
  std::from_chars(ePos[1] == '+' ? ePos + 2 : ePos + 1, end, exponent);
  for (const char* p = buffer.data(); p < ePos; ++p)
    if (*p != '.') out.at(out.size++) = *p;
  while (out.size > 1 && out.at(out.size - 1) == '0') --out.size;
  out.pointPos = exponent + 1;
  return out;
}

// Keeps the first `keep` digits, rounding half away from zero on the first dropped digit.
// `keep` may be 0 or negative (everything dropped).
void RoundAt(Decimal& d, int keep) {
  if (keep >= d.size) return;
  if (keep < 0) {
    d.SetZero();
    return;
  }
  const bool up = d.at(keep) >= '5';
  d.size = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.at(i) == '9') d.at(i--) = '0';
    if (i >= 0) {
      ++d.at(i);
    } else {
      // Every kept digit carried: a leading 1 in front of them (there is room, a digit was dropped).
      std::memmove(d.digits.data() + 1, d.digits.data(), static_cast<std::size_t>(d.size));
      d.at(0) = '1';
      ++d.size;
      ++d.pointPos;
    }
  }
  if (d.size == 0) d.SetZero();
}

bool IsZero(const Decimal& d) {
  return std::all_of(d.digits.begin(), d.digits.begin() + d.size, [](char c) { return c == '0'; });
}

void FormatFixedImpl(std::string& out, double value, int decimals, int significant, int exactDigits) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  decimals = std::clamp(decimals, 0, 15);
  Decimal d = ExactDigits(std::fabs(value), exactDigits);
  RoundAt(d, significant);            // the value's general decimal text
  RoundAt(d, d.pointPos + decimals);  // the half judged on that text
  const auto digitAt = [&d](int i) { return i >= 0 && i < d.size ? d.at(i) : '0'; };
  if (std::signbit(value) && !IsZero(d)) out.push_back('-');
  if (d.pointPos <= 0) {
    out.push_back('0');
  } else {
    for (int i = 0; i < d.pointPos; ++i) out.push_back(digitAt(i));
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int k = 0; k < decimals; ++k) out.push_back(digitAt(d.pointPos + k));
  }
}

// One UTF-8 character at `i`: its code point (U+FFFD for an invalid byte) and byte length.
struct Utf8Char {
  char32_t code;
  int bytes;
};

Utf8Char DecodeAt(std::string_view s, std::size_t i) {
  const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  int len = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    code = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    code = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    code = b0 & 0x07;
    minimum = 0x10000;
  } else {
    return {0xFFFD, 1};
  }
  if (i + static_cast<std::size_t>(len) > s.size()) return {0xFFFD, 1};
  for (int k = 1; k < len; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    code = (code << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0xFFFD, 1};
  return {code, len};
}

int UnitsOf(const Utf8Char& c) { return c.bytes == 4 ? 2 : 1; }

// Byte offset of UTF-16 index `unit`, moving forward past a character that `unit` splits.
std::size_t ByteOffsetOf(std::string_view s, int unit) {
  std::size_t i = 0;
  int at = 0;
  while (i < s.size() && at < unit) {
    const Utf8Char c = DecodeAt(s, i);
    at += UnitsOf(c);
    i += static_cast<std::size_t>(c.bytes);
  }
  return i;
}

// Byte offset of UTF-16 index `unit`, stopping before a character that `unit` splits.
std::size_t ByteOffsetBefore(std::string_view s, int unit) {
  std::size_t i = 0;
  int at = 0;
  while (i < s.size()) {
    const Utf8Char c = DecodeAt(s, i);
    if (at + UnitsOf(c) > unit) break;
    at += UnitsOf(c);
    i += static_cast<std::size_t>(c.bytes);
  }
  return i;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string FormatFixed(float value, int decimals) {
  std::string out;
  AppendFixed(out, value, decimals);
  return out;
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  FormatFixedImpl(out, value, decimals, 15, kExactDoubleDigits);
  return out;
}

void AppendFixed(std::string& out, float value, int decimals) {
  FormatFixedImpl(out, static_cast<double>(value), decimals, 7, kExactSingleDigits);
}

int Utf16Length(std::string_view text) {
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeAt(text, i);
    units += UnitsOf(c);
    i += static_cast<std::size_t>(c.bytes);
  }
  return units;
}

int Utf16IndexOf(std::string_view text, std::string_view value, int startIndex) {
  if (startIndex < 0 || startIndex > Utf16Length(text)) return -1;
  const std::size_t from = ByteOffsetOf(text, startIndex);
  const std::size_t at = text.find(value, from);
  if (at == std::string_view::npos) return -1;
  // A `value` that is not valid UTF-8 may match mid-character; the bytes before count as units.
  return Utf16Length(text.substr(0, at));
}

std::string Utf16Substring(std::string_view text, int startIndex, int length) {
  const int total = Utf16Length(text);
  const int start = std::clamp(startIndex, 0, total);
  const int end =
      length < 0 ? total : static_cast<int>(std::min<long long>(total, static_cast<long long>(start) + length));
  const std::size_t from = ByteOffsetOf(text, start);
  const std::size_t to = ByteOffsetBefore(text, end);
  if (to <= from) return {};
  return std::string(text.substr(from, to - from));
}

std::u32string ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  AppendUtf32(text, out);
  return out;
}

void AppendUtf32(std::string_view text, std::u32string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeAt(text, i);
    out.push_back(c.code);
    i += static_cast<std::size_t>(c.bytes);
  }
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeAt(text, i);
    if (c.code >= 0x10000) {
      const char32_t v = c.code - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c.code));
    }
    i += static_cast<std::size_t>(c.bytes);
  }
  return out;
}

std::string QuoteForMessage(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(std::min(text.size(), limit) + 3);
  std::size_t shown = 0;  // characters of `out`
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeAt(text, i);
    const bool invalid = c.code == 0xFFFD && c.bytes == 1;
    // C1 controls count too: a terminal may take U+009B for the start of an escape sequence.
    const bool control = c.code < 0x20 || (c.code >= 0x7F && c.code <= 0x9F);
    const auto bytes = static_cast<std::size_t>(c.bytes);
    const std::size_t width = invalid || control ? 4 * bytes : 1;
    if (shown + width > limit) {
      out += "...";
      return out;
    }
    if (invalid || control) {
      for (std::size_t k = 0; k < bytes; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        out += "\\x";
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
      }
    } else {
      out.append(text.substr(i, bytes));
    }
    shown += width;
    i += bytes;
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace eng
