/*
 * Checks how numbers are turned into text, and how UTF-8 text is measured and cut in UTF-16 code
 * units. Both matter for integer conversion, which looks for a point in the number's text and
 * applies a length limit of 10.
 */
#include "game/config/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The number texts the tables and the stat block rely on.
TEST(NumberText, DoubleAndFloatTextsUseTheGeneralForm) {
  // At most 15 significant digits are kept, so 1234567890123456 is rounded to
  // 1.23456789012346E+15. Small values stay plain down to 0.0001 and switch to an exponent at
  // 0.00001.
  const std::pair<double, const char*> doubles[] = {
      {2.5, "2.5"},
      {5.0, "5"},
      {1e20, "1E+20"},
      {0.00001, "1E-05"},
      {0.0001, "0.0001"},
      {-12.0, "-12"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {0.1, "0.1"},
      {12345678901.5, "12345678901.5"},
  };
  for (const auto& [value, text] : doubles) EXPECT_EQ(DoubleText(value), text) << value;
  // Floats keep seven digits: 12345678 has eight and becomes 1.234568E+07.
  const std::pair<float, const char*> floats[] = {
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {12345678.0f, "1.234568E+07"},
      {12.3f, "12.3"},
      {50.0f, "50"},
      {0.25f, "0.25"},
      {1e8f, "1E+08"},
      {-2147483648.0f, "-2.147484E+09"},
  };
  for (const auto& [value, text] : floats) EXPECT_EQ(FloatText(value), text) << value;
  EXPECT_EQ(FloatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(FloatText(std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(NumberText, Utf16CountsCodeUnits) {
  EXPECT_EQ(Utf16Length(""), 0);
  EXPECT_EQ(Utf16Length("abc"), 3);
  EXPECT_EQ(Utf16Length("超过"), 2);
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2);  // outside the basic plane
  EXPECT_EQ(Utf16Length("\xFF"), 1);              // a stray byte
}

TEST(NumberText, Utf16PrefixCutsBetweenCharacters) {
  EXPECT_EQ(Utf16Prefix("12345678901", 10), "1234567890");
  // Each Chinese character takes three bytes in UTF-8 but counts as one unit, so a limit of 3
  // keeps both and the "I".
  EXPECT_EQ(Utf16Prefix("超过Int", 3), "超过I");
  EXPECT_EQ(Utf16Prefix("a\xF0\x9F\x98\x80", 2), "a");  // the pair does not fit in one unit
  EXPECT_EQ(Utf16Prefix("ab", 5), "ab");
}

}  // namespace
