#include "engine/core/text_format.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/comma_locale.hpp"

namespace {

struct FloatCase {
  float value;
  int decimals;
  const char* text;
};

// Halves are judged on the float's 7-digit text and go away from zero; a result of zero has
// no sign; digits past the seventh come out as zeros.
TEST(TextFormat, FixedDecimalsOfFloats) {
  const float inf = std::numeric_limits<float>::infinity();
  const FloatCase cases[] = {
      {12.5f, 0, "13"},
      {-12.5f, 0, "-13"},
      {2.5f, 0, "3"},
      {0.5f, 0, "1"},
      {-0.5f, 0, "-1"},
      {0.4f, 0, "0"},
      {-0.4f, 0, "0"},
      {-0.0f, 0, "0"},
      {0.0f, 2, "0.00"},
      {59.6f, 0, "60"},
      {59.4f, 0, "59"},
      {0.25f, 1, "0.3"},
      {0.125f, 2, "0.13"},
      {0.35f, 1, "0.4"},    // stored as 0.34999999, read as 0.3500000
      {1.005f, 2, "1.01"},  // stored as 1.00499999
      {2.675f, 2, "2.68"},
      {0.0005f, 3, "0.001"},
      {1.0f, 5, "1.00000"},
      {0.1f, 5, "0.10000"},
      {0.123456f, 5, "0.12346"},
      {9.999995f, 5, "10.00000"},
      {-0.000004f, 5, "0.00000"},
      {-0.000006f, 5, "-0.00001"},
      {0.015625f, 5, "0.01563"},
      {123456.7f, 1, "123456.7"},
      {16777215.0f, 0, "16777220"},
      {1e20f, 0, "100000000000000000000"},
      {99.95f, 1, "100.0"},
      {std::nanf(""), 2, "NaN"},
      {inf, 0, "Infinity"},
      {-inf, 3, "-Infinity"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eng::FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals << " decimals";
}

struct DoubleCase {
  double value;
  int decimals;
  const char* text;
};

TEST(TextFormat, FixedDecimalsOfDoublesUseFifteenDigits) {
  const DoubleCase cases[] = {
      {1.005, 2, "1.01"},  // stored as 1.00499999999999989
      {2.5, 0, "3"},
      {-1.5, 0, "-2"},
      {0.125, 2, "0.13"},
      {1234567.125, 0, "1234567"},
      {16777215.0, 0, "16777215"},
      {0.1 + 0.2, 2, "0.30"},
      {-0.001, 2, "0.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eng::FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals << " decimals";
}

TEST(TextFormat, DecimalCountIsBounded) {
  EXPECT_EQ(eng::FormatFixed(1.5f, -3), "2");
  EXPECT_EQ(eng::FormatFixed(0.5, 40), "0.500000000000000");
}

TEST(TextFormat, IgnoresTheLocale) {
  testing_support::ScopedCommaLocale comma;
  EXPECT_EQ(eng::FormatFixed(1234.5f, 1), "1234.5");
  EXPECT_EQ(eng::FormatFixed(-0.25, 2), "-0.25");
}

TEST(TextFormat, Utf16Lengths) {
  EXPECT_EQ(eng::Utf16Length(""), 0);
  EXPECT_EQ(eng::Utf16Length("ff0000"), 6);
  EXPECT_EQ(eng::Utf16Length("（）"), 2);
  EXPECT_EQ(eng::Utf16Length("参数过多"), 4);
  EXPECT_EQ(eng::Utf16Length("\xF0\x9F\x98\x80"), 2);  // outside the basic plane
  EXPECT_EQ(eng::Utf16Length("a\xFF"
                             "b"),
            3);                                // an invalid byte counts one
  EXPECT_EQ(eng::Utf16Length("\xE4\xB8"), 2);  // a cut-off character: two invalid bytes
}

TEST(TextFormat, Utf16IndexOf) {
  const std::string text =
      "a中\xF0\x9F\x98\x80"
      "b中";
  EXPECT_EQ(eng::Utf16IndexOf(text, "a"), 0);
  EXPECT_EQ(eng::Utf16IndexOf(text, "中"), 1);
  EXPECT_EQ(eng::Utf16IndexOf(text, "b"), 4);
  EXPECT_EQ(eng::Utf16IndexOf(text, "中", 2), 5);
  EXPECT_EQ(eng::Utf16IndexOf(text, "x"), -1);
  EXPECT_EQ(eng::Utf16IndexOf(text, "", 4), 4);
  EXPECT_EQ(eng::Utf16IndexOf(text, "a", -1), -1);
  EXPECT_EQ(eng::Utf16IndexOf(text, "a", 7), -1);
}

TEST(TextFormat, Utf16Substring) {
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string text = "a" + smile + "b中";
  EXPECT_EQ(eng::Utf16Substring(text, 0, 1), "a");
  EXPECT_EQ(eng::Utf16Substring(text, 1, 2), smile);
  EXPECT_EQ(eng::Utf16Substring(text, 3), "b中");
  EXPECT_EQ(eng::Utf16Substring(text, 4, 1), "中");
  // Halves of a surrogate pair are left out rather than written as broken UTF-8.
  EXPECT_EQ(eng::Utf16Substring(text, 1, 1), "");
  EXPECT_EQ(eng::Utf16Substring(text, 2, 2), "b");
  // Bounds clamp instead of throwing.
  EXPECT_EQ(eng::Utf16Substring(text, -5, 100), text);
  EXPECT_EQ(eng::Utf16Substring(text, 9, 2), "");
}

TEST(TextFormat, Utf16RoundTrip) {
  const std::string text = "HP（-5%）\xF0\x9F\x98\x80";
  const std::u16string wide = eng::ToUtf16(text);
  EXPECT_EQ(static_cast<int>(wide.size()), eng::Utf16Length(text));
  EXPECT_EQ(wide[2], u'（');
  EXPECT_EQ(eng::FromUtf16(wide), text);
  EXPECT_EQ(eng::ToUtf16("a\xFF"), u"a\uFFFD");
  EXPECT_EQ(eng::FromUtf16(std::u16string(1, static_cast<char16_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextFormat, Utf32Decoding) {
  EXPECT_EQ(eng::ToUtf32("a中\xF0\x9F\x98\x80"), U"a中\U0001F600");
  // A bad byte, a cut-off sequence and an overlong form each become one replacement character.
  EXPECT_EQ(eng::ToUtf32("a\xFF"
                         "b\xE4\xB8"),
            U"a\uFFFDb\uFFFD\uFFFD");
  EXPECT_EQ(eng::ToUtf32("\xC0\xAF"), U"\uFFFD\uFFFD");
}

// Outside text quoted in a message must not reach the terminal as control bytes or broken
// UTF-8, nor run on for pages.
TEST(TextFormat, QuoteForMessageEscapesAndCuts) {
  const auto repeat = [](std::string_view part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
  };
  const std::string chinese = "存档文件夹";
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"", ""},
      {"@0 down Space", "@0 down Space"},
      {"a\x1b]0;owned\x07z", "a\\x1b]0;owned\\x07z"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"a\x7f", "a\\x7f"},
      {"a\tb\nc\r", "a\\x09b\\x0ac\\x0d"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // U+009B, which a terminal may take for the start of an escape
      {"a\xff\xfe", "a\\xff\\xfe"},
      {"\xc0\xaf", "\\xc0\\xaf"},      // an overlong '/'
      {"ab\xe4\xb8", "ab\\xe4\\xb8"},  // a character cut off at the end
      {"\xe4\xb8"
       "x",
       "\\xe4\\xb8x"},
      {chinese, chinese},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\\x1b", "\\x1b"},  // a backslash stays as it is
      {repeat("a", 120), repeat("a", 120)},
      {repeat("a", 200), repeat("a", 120) + "..."},
      // Characters are counted, not bytes.
      {repeat("中", 130), repeat("中", 120) + "..."},
      // An escape counts its four characters and is never split by the cut.
      {repeat("a", 116) + "\x1b", repeat("a", 116) + "\\x1b"},
      {repeat("a", 118) + "\x1b", repeat("a", 118) + "..."},
      {repeat("\x01", 200), repeat("\\x01", 30) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(eng::QuoteForMessage(c.text), c.quoted);
  }
  EXPECT_EQ(eng::QuoteForMessage("abcdef", 3), "abc...");
}

}  // namespace
