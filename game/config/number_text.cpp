#include "game/config/number_text.hpp"

namespace {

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
