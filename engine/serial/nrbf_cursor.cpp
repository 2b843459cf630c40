/*
 * The parts of the byte reader that are too long for the header: failure reports, counts, string
 * lengths, strings, chars and type bytes. Malformed input ends in a thrown ReadFailure, except for
 * bad UTF-8 inside a string, which SanitizeUtf8 repairs instead.
 */
#include "engine/serial/nrbf_cursor.hpp"

#include <cstring>

#include <fmt/format.h>

namespace eng::nrbf::detail {

void SanitizeUtf8(std::string& text) {
  // The length of the valid sequence starting at i, or 0 when there is none, including one cut off
  // by the end of the text.
  auto sequenceLength = [&](std::size_t i) -> std::size_t {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n;
    std::uint32_t min;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
      min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      min = 0x10000;
    } else
      return 0;
    if (i + n > text.size()) return 0;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for n = 2, 3 or 4. C3 A9 gives 3,
    // then (3 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = c & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return 0;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 would give 0, below 0x800), values past the Unicode range
    // and surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
  };
  std::size_t i = 0;
  // Most saved text is ASCII: eight bytes at a time up to the first that is not.
  for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    // The mask picks the top bit of each byte; i stays at the start of this word and the loop
    // below goes on from there.
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (i < text.size()) {
    const std::size_t n = sequenceLength(i);
    if (n == 0) break;
    i += n;
  }
  // Valid text leaves here without a copy being made.
  if (i == text.size()) return;
  std::string out(text, 0, i);
  while (i < text.size()) {
    const std::size_t n = sequenceLength(i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Moves on one byte only, so a valid character right after a bad byte survives: E2 82 41
      // becomes two U+FFFD and "A".
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  text = std::move(out);
}

void Cursor::Fail(const std::string& what, std::size_t at) {
  if (at == kNoOffset) throw ReadFailure{what};
  throw ReadFailure{fmt::format("{} (at byte {})", what, at)};
}

void Cursor::NeedFailed(std::size_t n) const {
  Fail(fmt::format("truncated input: {} more bytes needed, {} left", n, Remaining()));
}

void SlotBudget::Exceeded(const Cursor& at) const {
  at.Fail(fmt::format("graph too large: more than {} member and element slots", max_));
}

std::int32_t Cursor::Count(const char* what) {
  const std::int32_t n = I32();
  if (n < 0) Fail(fmt::format("negative {} {}", what, n));
  return n;
}

// Reads seven bits a byte, lowest group first, the top bit meaning that more follow: AC 02 is 0x2C
// + (2 << 7) = 300.
std::uint32_t Cursor::StringLength() {
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) Fail("string length prefix longer than 5 bytes");
    const std::uint8_t b = U8();
    // The fifth byte has room for three bits below 2^31; the mask covers its continuation bit too.
    if (shift == 28 && (b & 0xF8) != 0) Fail("string length above 2^31 - 1");
    length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  Need(length);
  return length;
}

std::string Cursor::LengthPrefixedString() {
  const std::string_view raw = RawString();
  std::string text(raw);
  SanitizeUtf8(text);
  return text;
}

// The view points into the input and must not outlive it. StringLength has already checked that
// the bytes are there.
std::string_view Cursor::RawString() {
  const std::uint32_t length = StringLength();
  const std::string_view raw(reinterpret_cast<const char*>(data_ + pos_), length);
  pos_ += length;
  return raw;
}

// A single UTF-16 unit cannot hold a code point above U+FFFF, so four-byte lead bytes are refused.
char16_t Cursor::Utf8Char() {
  const std::uint8_t c = U8();
  if (c < 0x80) return c;
  std::size_t extra;
  std::uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    cp = c & 0x0F;
  } else
    Fail("invalid UTF-8 in a Char");
  for (std::size_t k = 0; k < extra; ++k) {
    const std::uint8_t d = U8();
    if ((d & 0xC0) != 0x80) Fail("invalid UTF-8 in a Char");
    cp = (cp << 6) | (d & 0x3F);
  }
  if (extra == 2 && cp < 0x800) Fail("overlong UTF-8 in a Char");
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // an encoded surrogate, as .NET decodes it
  return static_cast<char16_t>(cp);
}

PrimitiveType Cursor::PrimitiveTypeByte() {
  const auto t = static_cast<PrimitiveType>(U8());
  if (!IsValidPrimitive(t)) Fail(fmt::format("invalid primitive type {}", static_cast<int>(t)));
  return t;
}

BinaryType Cursor::BinaryTypeByte() {
  const std::uint8_t b = U8();
  if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail(fmt::format("invalid member type {}", b));
  return static_cast<BinaryType>(b);
}

}  // namespace eng::nrbf::detail
