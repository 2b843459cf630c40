/*
 * Checks how label text with colour and size tags becomes a list of styled spans, how hex colours
 * are read, and that plain mode leaves tags alone. The parse cases write the wanted spans in a
 * short form, which Span turns into real ones so that whole lists can be compared. Tags that are
 * malformed, never closed or never opened are expected back as text.
 */
#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>

namespace {

using eng::TextSpan;

// A span as the tests write it: text, colour as hex ("" for the label's), size (0 for the label's).
struct Want {
  std::string text;
  std::string color;
  int size = 0;
};

TextSpan Span(const Want& w) {
  TextSpan s{w.text, eng::Color(), !w.color.empty(), w.size};
  // EXPECT, since gtest's ASSERT macros need a function returning void. A bad colour in the table
  // is reported and the case goes on.
  if (s.hasColor) {
    EXPECT_TRUE(eng::ParseHexColor(w.color, s.color)) << w.color;
  }
  return s;
}

struct Case {
  const char* name;
  std::string input;
  // An empty list means no spans at all, not one span with empty text.
  std::vector<Want> want;
};

// Colour and size nest independently: after "<color=#FF0000><size=30>a</color>b</size>" the "b"
// has lost the red but keeps size 30. An opening tag counts only if its own close follows, so in
// "<color=#ff0000>a<size=20>b</color>" the size tag is part of the red text.
TEST(RichText, ParsesTagsIntoSpans) {
  const Case cases[] = {
      {"plain text", "HP 120", {{"HP 120", ""}}},
      {"empty text", "", {}},
      {"eight digits upper case", "<color=#00FF1DFF>go</color>", {{"go", "00FF1DFF"}}},
      {"eight digits lower case", "<color=#ff0000ff>无对应文本ID:7</color>", {{"无对应文本ID:7", "ff0000ff"}}},
      {"six digits", "a<color=#ffb425>b</color>c", {{"a", ""}, {"b", "ffb425"}, {"c", ""}}},
      {"nested colours",
       "<color=#FFB400>12(<color=#00FF00>a -> b</color>)</color>",
       {{"12(", "FFB400"}, {"a -> b", "00FF00"}, {")", "FFB400"}}},
      {"two closes in a row",
       "<color=#0998FB>融合<color=#FFB400>12.50%</color></color>\n",
       {{"融合", "0998FB"}, {"12.50%", "FFB400"}, {"\n", ""}}},
      {"size", "<size=45>3</size>/10", {{"3", "", 45}, {"/10", ""}}},
      {"size inside colour", "<color=#FF0000>x<size=30>y</size></color>", {{"x", "FF0000"}, {"y", "FF0000", 30}}},
      {"kinds close on their own stacks",
       "<color=#FF0000><size=30>a</color>b</size>",
       {{"a", "FF0000", 30}, {"b", "", 30}}},
      {"tag names in any case", "<COLOR=#FF0000>x</Color>", {{"x", "FF0000"}}},
      {"same style joins", "<color=#FF0000>a</color><color=#ff0000>b</color>", {{"ab", "FF0000"}}},
      {"five hex digits", "<color=#12345>x</color>", {{"<color=#12345>x</color>", ""}}},
      {"seven hex digits", "<color=#1234567>x</color>", {{"<color=#1234567>x</color>", ""}}},
      {"not hex", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", ""}}},
      {"no hash", "<color=ff0000>x</color>", {{"<color=ff0000>x</color>", ""}}},
      {"never closed", "<color=#ff0000>x", {{"<color=#ff0000>x", ""}}},
      {"closes nothing", "a</color>b</size>", {{"a</color>b</size>", ""}}},
      {"unclosed inside a closed one", "<color=#ff0000>a<size=20>b</color>", {{"a<size=20>b", "ff0000"}}},
      {"size zero", "<size=0>x</size>", {{"<size=0>x</size>", ""}}},
      {"size not a number", "<size=big>x</size>", {{"<size=big>x</size>", ""}}},
      {"size too long", "<size=12345>x</size>", {{"<size=12345>x</size>", ""}}},
      {"unknown tag", "<b>bold</b>", {{"<b>bold</b>", ""}}},
      {"spaces in a tag", "< color=#ff0000>x</color >", {{"< color=#ff0000>x</color >", ""}}},
      {"angle brackets as text", "a < b > c", {{"a < b > c", ""}}},
      {"a bracket before a tag", "<<color=#ff0000>x</color>", {{"<", ""}, {"x", "ff0000"}}},
      {"no closing bracket", "1 <color=#ff0000", {{"1 <color=#ff0000", ""}}},
      {"only tags", "<color=#ff0000></color>", {}},
  };
  std::vector<TextSpan> kept;  // parsed into case after case, as a label parses its changing text
  for (const Case& c : cases) {
    std::vector<TextSpan> want;
    for (const Want& w : c.want) want.push_back(Span(w));
    EXPECT_EQ(eng::ParseRichText(c.input), want) << c.name;
    // The list still holds the previous case's spans, so the parse has to replace them. The empty
    // text right after "HP 120" would show any left behind.
    eng::ParseRichText(c.input, kept);
    EXPECT_EQ(kept, want) << c.name << ", into a kept list";
  }
}

TEST(RichText, HexColoursReadEachChannel) {
  eng::Color c;
  ASSERT_TRUE(eng::ParseHexColor("00FF1D80", c));
  // Hex 1D is 29 and hex 80 is 128, each taken over 255.
  EXPECT_EQ(c, eng::Color(0, 1, 29 / 255.0f, 128 / 255.0f));
  ASSERT_TRUE(eng::ParseHexColor("ffb425", c));
  // Six digits carry no alpha, which then reads as 1.
  EXPECT_EQ(c, eng::Color(1, 180 / 255.0f, 37 / 255.0f, 1));
  // The hash belongs to the tag's syntax, not to the colour.
  EXPECT_FALSE(eng::ParseHexColor("#ffb425", c));
  EXPECT_FALSE(eng::ParseHexColor("ffb42", c));
}

TEST(RichText, PlainModeKeepsTags) {
  const auto spans = eng::PlainTextSpans("<color=#ff0000>x</color>");
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, "<color=#ff0000>x</color>");
  EXPECT_FALSE(spans[0].hasColor);
  EXPECT_TRUE(eng::PlainTextSpans("").empty());
}

}  // namespace
