#pragma once
#include <string>
#include <string_view>

#include "engine/core/text_format.hpp"
#include "engine/serial/dotnet_number.hpp"

// Number and text forms of the configuration layer.

/// The default text of a float: the general form with at most 7 significant digits, '.' as the
/// decimal point, no trailing zeros (12.3, 50, 0.25, 1E+08).
inline std::string FloatText(float value) { return eng::FormatSingleGeneral(value, 7); }

/// The text of a JSON double: the general form with up to 15 significant digits (2.5, 5, 1E+20,
/// 1E-05).
inline std::string DoubleText(double value) { return eng::FormatDoubleGeneral(value, 15); }

// UTF-16 counts over UTF-8 text, as the game's integer reader counts characters.

/// Length of a UTF-8 text in UTF-16 code units (a character outside the basic plane counts two;
/// a byte that is not valid UTF-8 counts one).
inline int Utf16Length(std::string_view text) { return eng::Utf16Length(text); }

/// The longest prefix of `text` that holds at most `units` UTF-16 code units, cut only between
/// characters.
inline std::string Utf16Prefix(std::string_view text, int units) { return eng::Utf16Substring(text, 0, units); }
