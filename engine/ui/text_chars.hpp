#pragma once

// Character classes for line breaking and fixed-width measuring.

namespace eng {

/// Chinese, Japanese and Korean characters, and full-width forms: a line may break between any
/// two of them, and between one of them and other text.
bool IsCjkChar(char32_t c);
/// The space a line breaks after (layout reads a tab as one); at a line's end it takes no
/// width and is not drawn.
inline bool IsBreakingSpace(char32_t c) { return c == U' '; }
/// Closing punctuation that never starts a line ("，" "。" "）" ...).
bool IsNoBreakBefore(char32_t c);
/// Opening punctuation that never ends a line ("（" "「" ...).
bool IsNoBreakAfter(char32_t c);
/// True when a line may break between `left` and `right` with no space between them.
bool CanBreakBetween(char32_t left, char32_t right);

}  // namespace eng
