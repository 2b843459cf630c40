/*
 * Pins down the text form, conversions and sum of MyVector3, and the text, equality, hash and
 * distance of POINT. The expected strings and hash numbers are exact, so a change in rounding,
 * locale handling or integer wrapping shows up here.
 */
#include "game/framework/my_vector3.hpp"

#include <limits>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "tests/support/comma_locale.hpp"

namespace {

struct TextCase {
  MyVector3 v;
  const char* text;
};

// 1234.5678f is stored as about 1234.56775, yet the text ends in 800: the value is cut to seven
// significant digits before the five decimals are written. A tiny negative number loses its minus
// sign.
TEST(MyVector3, ToStringWritesFiveDecimals) {
  const TextCase cases[] = {
      {{1, 2, 3}, "1.00000,2.00000,3.00000"},
      {MyVector3::defaultValue(), "-1.00000,-1.00000,-1.00000"},
      {{0.123456f, 0.000005f, -2.5f}, "0.12346,0.00001,-2.50000"},
      {{-0.000004f, 1234.5678f, 0.5f}, "0.00000,1234.56800,0.50000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.ToString(), c.text);
}

// With a decimal comma the numbers would run into the commas that separate them. The scoped object
// must live until ToString has returned.
TEST(MyVector3, ToStringIgnoresTheLocale) {
  testing_support::ScopedCommaLocale comma;
  EXPECT_EQ(MyVector3(1.5f, -0.25f, 0).ToString(), "1.50000,-0.25000,0.00000");
}

TEST(MyVector3, ConversionsAndSum) {
  const MyVector3 flat(eng::Vec2{4, 5});
  EXPECT_EQ(flat.ToVector3(), eng::Vec3(4, 5, 0));
  const MyVector3 fromEngine = eng::Vec3{1, 2, 3};
  const MyVector3 sum = fromEngine + MyVector3(0.5f, -2, 1);
  EXPECT_EQ(sum.ToVector3(), eng::Vec3(1.5f, 0, 4));
  EXPECT_EQ(sum.ToVector2(), eng::Vec2(1.5f, 0));
}

TEST(POINT, TextAndEquality) {
  EXPECT_EQ(POINT(1, 2).ToString(), "1,2");
  EXPECT_EQ(POINT(-3, 40).ToString(), "-3,40");
  EXPECT_TRUE(POINT(1, 2) == POINT(1, 2));
  EXPECT_FALSE(POINT(1, 2) == POINT(2, 1));
  EXPECT_TRUE(POINT(7, -7).Equals(POINT(7, -7)));
}

// One step in x takes away 1521134295 and one step in y adds 1, modulo 2^32: 1809320515 -
// 1521134295 + 2 = 288186222 for {1, 2}. Signed overflow is undefined in C++, so the wrapping
// needs unsigned arithmetic.
TEST(POINT, HashWrapsInThirtyTwoBits) {
  const int maxInt = std::numeric_limits<int>::max(), minInt = std::numeric_limits<int>::min();
  const struct {
    POINT p;
    int hash;
  } cases[] = {
      {{0, 0}, 1809320515},           {{1, 2}, 288186222},       {{-1, 0}, -964512486},
      {{maxInt, maxInt}, -964512487}, {{minInt, 5}, -338163128},
  };
  for (const auto& c : cases) EXPECT_EQ(c.p.GetHashCode(), c.hash) << c.p.ToString();
  std::unordered_set<POINT> set{{1, 2}, {2, 1}, {1, 2}};
  EXPECT_EQ(set.size(), 2u);
}

// |1 - 4| + |2 + 2| = 7, the same both ways round. The last distance, 4294967295, does not fit an
// int and is held at the largest one.
TEST(POINT, MinusIsTheManhattanDistance) {
  const int maxInt = std::numeric_limits<int>::max(), minInt = std::numeric_limits<int>::min();
  EXPECT_EQ(POINT(1, 2) - POINT(4, -2), 7);
  EXPECT_EQ(POINT(4, -2) - POINT(1, 2), 7);
  EXPECT_EQ(POINT(3, 3) - POINT(3, 3), 0);
  EXPECT_EQ(POINT(minInt, 0) - POINT(maxInt, 0), maxInt);
}

}  // namespace
