#pragma once
#include <string>

namespace eng {

/// .NET's general ("G") text of a float with `digits` significant digits (1 to 9): digits are
/// rounded half away from zero from the exact binary value; plain notation when the decimal
/// exponent e satisfies -5 < e < digits, else "d.dddE+xx" (at least two exponent digits);
/// trailing zeros dropped. "NaN", "Infinity", "-Infinity"; negative zero is "-0".
std::string FormatSingleGeneral(float value, int digits);
/// The same for a double, with 1 to 17 digits.
std::string FormatDoubleGeneral(double value, int digits);

/// .NET's round-trip text of a float: the 7-digit general text when it parses back to the same
/// float, else the 9-digit one (NRBF.md, "Float text"). "-0" for negative zero.
std::string FormatSingleRoundTrip(float value);
/// .NET's round-trip text of a double: 15 digits when that parses back exactly, else 17.
std::string FormatDoubleRoundTrip(double value);

}  // namespace eng
