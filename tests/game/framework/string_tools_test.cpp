/*
 * Checks StringTools against inputs and exact expected texts: durations, path parts, bracketed
 * values, entry lists and colour markup. Table rows stream their input into the assertion, so a
 * failure shows which row broke. GetData both returns a value and shortens the string it is given,
 * so its tests look at the two together. Log captures tell inputs that must be reported from those
 * that must pass quietly.
 */
#include "game/framework/string_tools.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/support/comma_locale.hpp"

namespace {

struct TimeCase {
  float time = 0;
  bool isShowSec = true;
  const char* text = "";
};

TEST(StringTools, GetTimeStr) {
  const TimeCase cases[] = {
      {.time = 3725, .text = "1h 2m 5s"},   {.time = 3725, .isShowSec = false, .text = "1h 2m"},
      {.time = 65, .text = "1m 5s"},        {.time = 65, .isShowSec = false, .text = "0h 1m"},
      {.time = 0, .text = "0m 0s"},         {.time = 7200, .text = "2h 0m 0s"},
      {.time = 59.6f, .text = "0m 60s"},  // seconds round on their own, halves away from zero
      {.time = 59.4f, .text = "0m 59s"},    {.time = 12.5f, .text = "0m 13s"},
      {.time = 3599.5f, .text = "59m 60s"}, {.time = 3600, .text = "1h 0m 0s"},
      {.time = -30, .text = "0m -30s"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringTools::GetTimeStr(c.time, c.isShowSec), c.text) << c.time;
  // Absurd clocks give some text rather than overflowing.
  EXPECT_FALSE(StringTools::GetTimeStr(1e30f, true).empty());
  EXPECT_FALSE(StringTools::GetTimeStr(std::nanf(""), true).empty());
}

TEST(StringTools, GetTimeStrIgnoresTheLocale) {
  // 4000.5 is 1 h, 6 min and 40.5 s, and the half rounds up to 41; a decimal-comma locale must not
  // alter the text.
  testing_support::ScopedCommaLocale comma;
  EXPECT_EQ(StringTools::GetTimeStr(4000.5f, true), "1h 6m 41s");
}

TEST(StringTools, PathParts) {
  const std::string path = "Assets\\Res\\Image\\icon.big.png";
  EXPECT_EQ(StringTools::GetLastNmae(path, true), "icon.big");
  EXPECT_EQ(StringTools::GetLastNmae(path, false), "icon.big.png");
  EXPECT_EQ(StringTools::GetLastNmae("file", true), "file");
  EXPECT_EQ(StringTools::GetLastNmae("Datas/SaveData/", false), "");
  // The extension is cut from the last "." anywhere, before the folder part is taken.
  EXPECT_EQ(StringTools::GetLastNmae("a/b.c/d", true), "b");

  // The result is what stands before the mark, with backslashes turned into slashes. An unknown
  // mark gives the whole path; an empty one matches at the start and gives nothing.
  EXPECT_EQ(StringTools::GetFastNmae(path, "Image"), "Assets/Res/");
  EXPECT_EQ(StringTools::GetFastNmae(path, "Sound"), "Assets/Res/Image/icon.big.png");
  EXPECT_EQ(StringTools::GetFastNmae("a\\b", ""), "");
}

struct DataCase {
  const char* msg;
  const char* s;
  const char* e;
  const char* value;
  // What msg must hold after the call: the text before the opening mark, or all of msg when a mark
  // is missing.
  const char* rest;
};

TEST(StringTools, GetData) {
  const DataCase cases[] = {
      {"ATK(10)", "(", ")", "10", "ATK"},
      {"HP(-5%)", "(", ")", "-5%", "HP"},
      {"ATK（10）", "(", ")", "10", "ATK"},  // full-width brackets count as ASCII ones
      {"ATK（10)", "(", ")", "10", "ATK"},
      {"攻击（数值）", "(", ")", "数值", "攻击"},  // positions are kept in the original text
      {"HP(CMGC[50%])", "(", ")", "CMGC[50%]", "HP"},
      {"CMGC[50%]", "[", "]", "50%", "CMGC"},
      {"VTGO()", "(", ")", "1", "VTGO"},  // fewer than 3 characters from "("
      {"()", "(", ")", "1", ""},
      {"K(5)", "(", ")", "5", "K"},
      {"HP(", "(", ")", "", "HP("},  // a missing mark leaves msg whole
      {"HP", "(", ")", "", "HP"},
      {"HP5)", "(", ")", "", "HP5)"},
      {"X)Y(3)", "(", ")", "3", "X)Y"},  // the closing mark is taken after the opening one
      {"X)Y(3", "(", ")", "", "X)Y(3"},
  };
  for (const auto& c : cases) {
    std::string msg = c.msg;
    EXPECT_EQ(StringTools::GetData(msg, c.s, c.e), c.value) << c.msg;
    EXPECT_EQ(msg, c.rest) << c.msg;
  }
}

TEST(StringTools, GetDataWithCommentMarkLogsAndGivesOne) {
  eng::LogCapture log;
  std::string msg = "HP(10)//old";
  // The brackets hold 10, yet the comment mark takes precedence: the answer is 1 and msg is left
  // whole.
  EXPECT_EQ(StringTools::GetData(msg, "(", ")"), "1");
  EXPECT_EQ(msg, "HP(10)//old");
  EXPECT_TRUE(log.HasOrdinary("// Detected"));
}

std::string Entries(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? ";e" : "e") + std::to_string(i);
  return text;
}

TEST(StringTools, GetBuffs) {
  const struct {
    const char* msg;
    std::vector<std::string> parts;
  } cases[] = {
      {"ATK(10)", {"ATK(10)"}}, {"ATK(10);HP(-5%)", {"ATK(10)", "HP(-5%)"}}, {"ATK(10);", {"ATK(10)", ""}}, {"", {""}},
      {"a;;b", {"a", "", "b"}},
  };
  eng::LogCapture log;
  for (const auto& c : cases) EXPECT_EQ(StringTools::GetBuffs(c.msg), c.parts) << c.msg;
  // One capture covers all the rows: empty parts and empty text are not errors.
  EXPECT_FALSE(log.HasError("参数过多或格式错误"));
}

TEST(StringTools, GetBuffsStopsAfterTwentyOneSplits) {
  const struct {
    int entries;
    std::size_t parts;
    // Of 25 entries, 21 splits take e0 to e20 and the rest becomes part 22. The error already
    // appears at 21 entries, where the 21 parts still hold everything.
    bool logged;
  } cases[] = {{20, 20, false}, {21, 21, true}, {22, 22, true}, {25, 22, true}};
  for (const auto& c : cases) {
    // A fresh capture keeps an earlier row's error out of this row's check.
    eng::LogCapture log;
    const std::vector<std::string> parts = StringTools::GetBuffs(Entries(c.entries));
    EXPECT_EQ(parts.size(), c.parts) << c.entries;
    EXPECT_EQ(log.HasError("参数过多或格式错误"), c.logged) << c.entries;
    EXPECT_EQ(parts.front(), "e0");
  }
  // The remainder keeps its entries but loses its separators.
  EXPECT_EQ(StringTools::GetBuffs(Entries(25)).back(), "e21e22e23e24");
}

TEST(StringTools, SetColor) {
  EXPECT_EQ(StringTools::SetColor("10 -> 12", "00FF00"), "<color=#00FF00>10 -> 12</color>");
  EXPECT_EQ(StringTools::SetColor("", "FF0000FF"), "<color=#FF0000FF></color>");
}

}  // namespace
