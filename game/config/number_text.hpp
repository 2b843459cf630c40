#pragma once
#include <string>
#include <string_view>

// Locale-free number and text helpers of the configuration layer. They follow the game's text
// rules; engine/serial will offer the same number forms, and these can then forward to it.

/// General text of a number with at most `digits` significant digits: '.' as decimal point, no
/// trailing zeros, and the exponent form ("1E+20", "1E-05") when the decimal exponent is below -4
/// or at least `digits`. The last digit is rounded half away from zero. NaN gives "NaN", infinities
/// "Infinity" and "-Infinity", zero of either sign "0".
std::string FormatGeneral(double value, int digits);

/// The default text of a float: `FormatGeneral` with 7 significant digits (12.3, 50, 0.25).
inline std::string FloatText(float value) { return FormatGeneral(value, 7); }

/// The default text of a double: `FormatGeneral` with 15 significant digits.
inline std::string DoubleText(double value) { return FormatGeneral(value, 15); }

/// Length of a UTF-8 text in UTF-16 code units (a character outside the basic plane counts two).
/// Bytes that are not valid UTF-8 count one unit each.
int Utf16Length(std::string_view text);

/// The longest prefix of `text` that holds at most `units` UTF-16 code units, cut only between
/// characters.
std::string_view Utf16Prefix(std::string_view text, int units);
