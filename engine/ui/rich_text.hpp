#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

/// A stretch of label text in one style. Tags set a colour or a size; without one the label's
/// own colour and size apply.
struct TextSpan {
  std::string text;  // UTF-8, tags removed
  Color color;       // meaningful only when hasColor
  bool hasColor = false;
  int size = 0;  // font size in pixels; 0 is the label's own
  bool operator==(const TextSpan&) const = default;
};

/// Splits rich text into spans. Known tags: `<color=#RRGGBB>` and `<color=#RRGGBBAA>` (hex
/// digits in either case) closed by `</color>`, and `<size=N>` closed by `</size>`; tag names
/// in any case. Each kind nests on its own stack, so `</color>` always closes the innermost open
/// colour. A tag that is malformed, unknown, closes nothing or is never closed is kept as text,
/// as typed. Adjacent text in one style forms one span; empty text gives no spans.
std::vector<TextSpan> ParseRichText(std::string_view text);
/// The same into `out`, reusing its spans' storage.
void ParseRichText(std::string_view text, std::vector<TextSpan>& out);

/// The whole text as one span in the label's style (a label with rich text off).
std::vector<TextSpan> PlainTextSpans(std::string_view text);
/// The same into `out`, reusing its first span's storage.
void PlainTextSpans(std::string_view text, std::vector<TextSpan>& out);

/// "RRGGBB" or "RRGGBBAA" (no '#'), hex digits in either case; false on anything else.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace eng
