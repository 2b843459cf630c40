#include "engine/ui/text_chars.hpp"

#include <algorithm>
#include <iterator>

namespace eng {
namespace {

struct Range {
  char32_t first, last;
};

// Sorted, inclusive.
constexpr Range kCjk[] = {
    {0x1100, 0x11FF},    // Hangul Jamo
    {0x2E80, 0x2FFF},    // radicals, Kangxi, description characters
    {0x3000, 0x303F},    // CJK symbols and punctuation
    {0x3040, 0x30FF},    // Hiragana, Katakana
    {0x3100, 0x31FF},    // Bopomofo, Hangul compatibility Jamo, Kanbun, Katakana extensions
    {0x3200, 0x4DBF},    // enclosed and compatibility forms, extension A
    {0x4E00, 0x9FFF},    // unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xAC00, 0xD7AF},    // Hangul syllables
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFE30, 0xFE4F},    // compatibility forms
    {0xFF00, 0xFFEF},    // half-width and full-width forms
    {0x20000, 0x3FFFF},  // supplementary ideographs
};

// Sorted.
constexpr char32_t kNoBreakBefore[] = {
    U'!',      U'%',      U')',      U',',      U'.',      U':',      U';',      U'?',      U']',      U'}',
    U'\u2019', U'\u201D', U'\u2026', U'\u3001', U'\u3002', U'\u3005', U'\u3009', U'\u300B', U'\u300D', U'\u300F',
    U'\u3011', U'\u3015', U'\u3017', U'\u3019', U'\u301B', U'\u301C', U'\u3041', U'\u3043', U'\u3045', U'\u3047',
    U'\u3049', U'\u3063', U'\u3083', U'\u3085', U'\u3087', U'\u308E', U'\u309D', U'\u309E', U'\u30A1', U'\u30A3',
    U'\u30A5', U'\u30A7', U'\u30A9', U'\u30C3', U'\u30E3', U'\u30E5', U'\u30E7', U'\u30EE', U'\u30F5', U'\u30F6',
    U'\u30FB', U'\u30FC', U'\u30FD', U'\u30FE', U'\uFF01', U'\uFF05', U'\uFF09', U'\uFF0C', U'\uFF0E', U'\uFF1A',
    U'\uFF1B', U'\uFF1F', U'\uFF3D', U'\uFF5D', U'\uFF63',
};

// Sorted.
constexpr char32_t kNoBreakAfter[] = {
    U'$',      U'(',      U'[',      U'{',      U'\u2018', U'\u201C', U'\u3008',
    U'\u300A', U'\u300C', U'\u300E', U'\u3010', U'\u3014', U'\u3016', U'\u3018',
    U'\u301A', U'\uFF04', U'\uFF08', U'\uFF3B', U'\uFF5B', U'\uFF62', U'\uFFE5',
};

static_assert(std::is_sorted(std::begin(kNoBreakBefore), std::end(kNoBreakBefore)));
static_assert(std::is_sorted(std::begin(kNoBreakAfter), std::end(kNoBreakAfter)));

}  // namespace

bool IsCjkChar(char32_t c) {
  const auto it =
      std::upper_bound(std::begin(kCjk), std::end(kCjk), c, [](char32_t v, const Range& r) { return v < r.first; });
  return it != std::begin(kCjk) && c <= std::prev(it)->last;
}

bool IsNoBreakBefore(char32_t c) { return std::binary_search(std::begin(kNoBreakBefore), std::end(kNoBreakBefore), c); }

bool IsNoBreakAfter(char32_t c) { return std::binary_search(std::begin(kNoBreakAfter), std::end(kNoBreakAfter), c); }

bool CanBreakBetween(char32_t left, char32_t right) {
  if (IsBreakingSpace(right)) return false;  // spaces hang at the end of the line they follow
  if (IsBreakingSpace(left)) return true;
  if (!IsCjkChar(left) && !IsCjkChar(right)) return false;
  return !IsNoBreakBefore(right) && !IsNoBreakAfter(left);
}

}  // namespace eng
