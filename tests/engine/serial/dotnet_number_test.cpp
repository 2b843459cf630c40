/*
 * Checks the exact text that floats and doubles are turned into. Two tables pair bit patterns with
 * their round-trip texts, and a test walks each of them. The other tests call the general
 * formatters with a chosen number of significant digits, on ties, on carries and where plain
 * notation gives way to an exponent. The cases share no state, so they can be extended or
 * reordered freely.
 */
#include "engine/serial/dotnet_number.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

// The value is given as bits because a literal could not tell some cases apart: 0x7FC00000 and
// 0xFFC00000 are both NaN and differ only in the sign, which must not be printed.
struct SingleCase {
  std::uint32_t bits;
  const char* text;
};

// Round-trip texts as .NET (mono 6.8's float.ToString("R")) prints them, except negative zero,
// which NRBF.md prints "-0".
const SingleCase kSingles[] = {
    {0x3DCCCCCD, "0.1"},
    {0x3EAAAAAB, "0.333333343"},
    {0x3F2AAAAB, "0.6666667"},
    {0x47F12068, "123456.813"},
    {0x4B800000, "16777216"},
    {0x4B189680, "1E+07"},
    {0x3727C5AC, "1E-05"},
    {0x38D1B717, "0.0001"},
    {0x00000001, "1.401298E-45"},
    {0x00800000, "1.17549435E-38"},
    {0x7F7FFFFF, "3.40282347E+38"},
    {0x47C35000, "100000"},
    {0x4996B438, "1234567"},
    {0x4B3C614E, "12345678"},
    {0x4CEB79A3, "123456792"},
    {0x3F000000, "0.5"},
    {0x40200000, "2.5"},
    {0x377BA882, "1.5E-05"},
    {0x4F800000, "4.2949673E+09"},
    {0x501502F9, "1E+10"},
    {0x3F800000, "1"},
    {0xBFC00000, "-1.5"},
    {0x40490FDB, "3.14159274"},
    {0x3E99999A, "0.3"},
    {0x7E967699, "1E+38"},
    {0x4B18967F, "9999999"},
    {0x4CBEBC20, "1E+08"},
    {0x3901742E, "0.00012345679"},
    {0x4996B43C, "1234567.5"},
    {0x3E4CCCCD, "0.2"},
    {0x3F333333, "0.7"},
    {0x3F8CCCCD, "1.1"},
    {0x420551EC, "33.33"},
    {0x497423FE, "999999.9"},
    {0x477FE000, "65504"},
    {0x3F800001, "1.00000012"},
    {0x4AFFFFFF, "8388607.5"},
    {0xB8D1B717, "-0.0001"},
    {0x00000005, "7.006492E-45"},
    {0x00000000, "0"},
    {0x80000000, "-0"},
    {0x7FC00000, "NaN"},
    {0xFFC00000, "NaN"},
    {0x7F800000, "Infinity"},
    {0xFF800000, "-Infinity"},
};

// Neighbouring values matter here: 0x3FD3333333333333 prints "0.3", while the next double up needs
// 17 digits, "0.30000000000000004".
struct DoubleCase {
  std::uint64_t bits;
  const char* text;
};

const DoubleCase kDoubles[] = {
    {0x3FB999999999999A, "0.1"},
    {0x3FD5555555555555, "0.33333333333333331"},
    {0x0000000000000001, "4.94065645841247E-324"},
    {0x7FEFFFFFFFFFFFFF, "1.7976931348623157E+308"},
    {0x4004000000000000, "2.5"},
    {0x4415AF1D78B58C40, "1E+20"},
    {0x3EE4F8B588E368F1, "1E-05"},
    {0x3FD3333333333333, "0.3"},
    {0x430C6BF526340000, "1E+15"},
    {0x4341C37937E08000, "1E+16"},
    {0x437B69B4BA630F35, "1.2345678901234568E+17"},
    {0x0010000000000000, "2.2250738585072014E-308"},
    {0x3FD3333333333334, "0.30000000000000004"},
    {0x44B52D02C7E14AF6, "1E+23"},
    {0x4340000000000000, "9007199254740992"},
    {0x4059000000000000, "100"},
    {0x3F1A36E2EB1C432D, "0.0001"},
    {0x7FD5555555555555, "5.9923104495410527E+307"},
    {0x8000000000000000, "-0"},
    {0x7FF8000000000000, "NaN"},
    {0xFFF0000000000000, "-Infinity"},
};

// A single gets 7 digits where they read back as the same value (0.6666667) and 9 where they do
// not (0.333333343). The bits are shown in hex on failure, since two values can share a short
// text.
TEST(DotnetNumber, SingleRoundTripTexts) {
  for (const auto& c : kSingles)
    EXPECT_EQ(eng::FormatSingleRoundTrip(std::bit_cast<float>(c.bits)), c.text) << std::hex << c.bits;
}

// The same rule with 15 and 17 digits: 0.1 is short, a third needs 0.33333333333333331.
TEST(DotnetNumber, DoubleRoundTripTexts) {
  for (const auto& c : kDoubles)
    EXPECT_EQ(eng::FormatDoubleRoundTrip(std::bit_cast<double>(c.bits)), c.text) << std::hex << c.bits;
}

TEST(DotnetNumber, HalvesRoundAwayFromZeroOnTheExactValue) {
  // 123456.8125 is exact in binary: 9 digits round the tie away from zero (%.9G gives ...812).
  EXPECT_EQ(eng::FormatSingleGeneral(123456.8125f, 9), "123456.813");
  EXPECT_EQ(eng::FormatSingleGeneral(-123456.8125f, 9), "-123456.813");
  // 0.125 is an exact tie at two digits; rounding half to even would give 0.12, and likewise 12
  // for the 12.5 below.
  EXPECT_EQ(eng::FormatDoubleGeneral(0.125, 2), "0.13");
  EXPECT_EQ(eng::FormatDoubleGeneral(12.5, 2), "13");
  EXPECT_EQ(eng::FormatDoubleGeneral(-2.5, 1), "-3");
  // 2.675 is 2.67499999... in binary, so it rounds down although its decimal text ends in 5.
  EXPECT_EQ(eng::FormatDoubleGeneral(2.675, 3), "2.67");
  // A carry that adds a digit moves the exponent.
  EXPECT_EQ(eng::FormatDoubleGeneral(9.96, 2), "10");
  // The tie rounds up to 100000, which has six digits before the point where five are allowed, so
  // the exponent form takes over.
  EXPECT_EQ(eng::FormatDoubleGeneral(99999.5, 5), "1E+05");
}

// Plain notation reaches down to 0.0001 and up to as many whole digits as the precision: with 15,
// a number of 15 digits stays plain and one of 16 is rounded and gets an exponent. The exponent
// has at least two digits, as in E-05, and more when needed, as in E+100.
TEST(DotnetNumber, GeneralNotationBoundaries) {
  EXPECT_EQ(eng::FormatDoubleGeneral(2.5, 15), "2.5");
  EXPECT_EQ(eng::FormatDoubleGeneral(5.0, 15), "5");
  EXPECT_EQ(eng::FormatDoubleGeneral(1e20, 15), "1E+20");
  EXPECT_EQ(eng::FormatDoubleGeneral(0.00001, 15), "1E-05");
  EXPECT_EQ(eng::FormatDoubleGeneral(0.0001, 15), "0.0001");
  EXPECT_EQ(eng::FormatDoubleGeneral(123456789012345.0, 15), "123456789012345");
  EXPECT_EQ(eng::FormatDoubleGeneral(1234567890123456.0, 15), "1.23456789012346E+15");
  EXPECT_EQ(eng::FormatDoubleGeneral(1e100, 15), "1E+100");
  // The nearest float lies slightly off 0.41; at 7 digits it rounds to 0.4100000 and the trailing
  // zeros are dropped.
  EXPECT_EQ(eng::FormatSingleGeneral(0.41f, 7), "0.41");
  EXPECT_EQ(eng::FormatSingleGeneral(1234567.0f, 7), "1234567");
  EXPECT_EQ(eng::FormatSingleGeneral(12345678.0f, 7), "1.234568E+07");
  EXPECT_EQ(eng::FormatSingleGeneral(-0.0f, 7), "-0");
}

}  // namespace
