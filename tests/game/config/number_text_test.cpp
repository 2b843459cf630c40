#include "game/config/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct GeneralCase {
  double value;
  int digits;
  const char* text;
};

TEST(NumberText, FormatGeneralFollowsTheGeneralForm) {
  const GeneralCase cases[] = {
      {2.5, 15, "2.5"},
      {5.0, 15, "5"},
      {1e20, 15, "1E+20"},
      {0.00001, 15, "1E-05"},
      {0.0001, 15, "0.0001"},
      {-12.0, 15, "-12"},
      {123456789012345.0, 15, "123456789012345"},
      {1234567890123456.0, 15, "1.23456789012346E+15"},
      {0.1, 15, "0.1"},
      {1e100, 15, "1E+100"},
      {0.0, 15, "0"},
      {-0.0, 15, "0"},
      {static_cast<double>(0.1f), 7, "0.1"},
      {static_cast<double>(1.0f / 3.0f), 7, "0.3333333"},
      {12345678.0, 7, "1.234568E+07"},
      {1234567.0, 7, "1234567"},
      {12.3, 7, "12.3"},
      {50.0, 7, "50"},
      {0.25, 7, "0.25"},
      {9.9999999, 7, "10"},
      {999999.96, 7, "1000000"},
      {-2147483648.0, 7, "-2.147484E+09"},
      // An exact half rounds away from zero.
      {12345665.0, 7, "1.234567E+07"},
      {0.5, 0, "0.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value;
}

TEST(NumberText, FormatGeneralNamesNonFiniteValues) {
  EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN(), 7), "NaN");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity(), 7), "Infinity");
  EXPECT_EQ(FormatGeneral(-std::numeric_limits<double>::infinity(), 7), "-Infinity");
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
  EXPECT_EQ(Utf16Prefix("超过Int", 3), "超过I");
  EXPECT_EQ(Utf16Prefix("a\xF0\x9F\x98\x80", 2), "a");  // the pair does not fit in one unit
  EXPECT_EQ(Utf16Prefix("ab", 5), "ab");
}

}  // namespace
