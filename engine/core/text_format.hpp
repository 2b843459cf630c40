#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Locale-free number texts, UTF-16 views of UTF-8 text and the quoting of outside text in
// messages, shared by every subsystem.
//
// Fixed-decimal rounding rule (the .NET custom formats "0", "0.0", "0.00", ...): the value is
// first reduced to its general decimal text of 7 significant digits for a float, 15 for a
// double, each rounded half away from zero from the exact binary value; the half is then judged
// on that decimal text and rounds away from zero. So 12.5 gives "13", -2.5 gives "-3", and
// 1.005f (stored as 1.00499999...) gives "1.01" with two decimals, as the player reads it.
// A result that rounds to zero carries no sign ("-0.4" gives "0"). NaN gives "NaN",
// infinities "Infinity" and "-Infinity". The point is always '.', whatever the C locale says.

namespace eng {

/// `value` with exactly `decimals` digits after the point (0 to 15; 0 writes no point), rounded
/// by the rule above from the float's 7-digit text.
std::string FormatFixed(float value, int decimals);
/// The same for a double, judged on its 15-digit text.
std::string FormatFixed(double value, int decimals);
/// `FormatFixed` appended to `out`, which keeps its storage (texts rebuilt every frame).
void AppendFixed(std::string& out, float value, int decimals);

/// Length of UTF-8 text in UTF-16 code units: a character outside the basic plane counts two,
/// a byte that is not valid UTF-8 counts one.
int Utf16Length(std::string_view text);

/// UTF-16 index of the first occurrence of `value` at or after UTF-16 index `startIndex`,
/// compared ordinally; -1 when absent or when `startIndex` lies outside [0, length]. An empty
/// `value` is found at `startIndex`.
int Utf16IndexOf(std::string_view text, std::string_view value, int startIndex = 0);

/// `length` UTF-16 code units of `text` from `startIndex`, clamped to the text (never throws).
/// A bound that falls inside a surrogate pair leaves that character out. A negative `length`
/// means to the end.
std::string Utf16Substring(std::string_view text, int startIndex, int length = -1);

/// UTF-8 to UTF-16; an invalid byte becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
/// UTF-8 to code points; an invalid byte becomes U+FFFD.
std::u32string ToUtf32(std::string_view text);
/// The same appended to `out`, which keeps its storage.
void AppendUtf32(std::string_view text, std::u32string& out);
/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view text);

/// How many characters of outside text a message quotes.
inline constexpr std::size_t kQuotedTextLimit = 120;

/// Text from outside the game (a script line, an option value, a file name) made safe to put
/// in a message: control characters (U+0000 to U+001F, U+007F to U+009F) and bytes that are not
/// valid UTF-8 become `\x` and two lowercase hex digits per byte, other UTF-8 stays as it is.
/// After `limit` characters of the result (an escape counts its four) the rest is cut and
/// "..." shows the cut; an escape or a character is never split.
std::string QuoteForMessage(std::string_view text, std::size_t limit = kQuotedTextLimit);

}  // namespace eng
