/*
 * Checks how a text id and the current language together pick a string from the Config/Text table.
 * SetUp writes three rows into a throw-away content root, and a test picks its language through a
 * provider callback. CFG_Text holds that provider statically, so it outlives a test unless it is
 * reset.
 */
#include "game/config/cfg_text.hpp"

#include <gtest/gtest.h>

#include "config_fixture.hpp"

namespace {

class CfgTextTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    Write("Config/Text", R"({
      "21": {"id": 21, "cn": "确定", "en": "OK", "jp": "決定"},
      "22": {"id": 22, "cn": "取消", "en": "", "jp": "キャンセル"},
      "-5": {"id": -5, "cn": "负", "en": "minus", "jp": ""}
    })");
  }
  void TearDown() override {
    // The empty provider brings back the default language. One left behind would answer in the
    // next test, and the last test's provider refers to a local that is gone by then.
    CFG_Text::SetLanguageProvider({});
    ConfigFixture::TearDown();
  }
  void Use(int language) {
    CFG_Text::SetLanguageProvider([language] { return language; });
  }
};

TEST_F(CfgTextTest, EachLanguageReadsItsColumn) {
  struct Case {
    int language;
    int id;
    const char* text;
  };
  const Case cases[] = {
      {0, 21, "确定"}, {1, 21, "OK"},
      {2, 21, "決定"}, {1, 22, ""},  // an empty cell stays empty: no other language stands in
      {0, -5, "负"},   {1, -5, "minus"},
  };
  for (const auto& c : cases) {
    Use(c.language);
    EXPECT_EQ(CFG_Text::GetText(c.id), c.text) << c.language << " " << c.id;
  }
}

TEST_F(CfgTextTest, DefaultLanguageIsChinese) {
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::CN);
  EXPECT_EQ(CFG_Text::GetText(21), "确定");
  Use(1);
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::EN);
}

TEST_F(CfgTextTest, UnknownIdsAndLanguagesGiveTheRedMessage) {
  EXPECT_EQ(CFG_Text::GetText(99), "<color=#FF0000FF>无对应文本ID:99</color>");
  EXPECT_EQ(CFG_Text::GetText(99), "<color=#FF0000FF>无对应文本ID:99</color>");
  EXPECT_EQ(CFG_Text::GetText(-7), "<color=#FF0000FF>无对应文本ID:-7</color>");
  Use(3);
  EXPECT_EQ(CFG_Text::GetText(21), "<color=#FF0000FF>无对应文本ID:21</color>");
}

TEST_F(CfgTextTest, IdZeroIsEmptyWithoutReadingTheTable) {
  // With the document gone, a table read would fail and log, so the empty log shows that id 0 is
  // answered before any lookup.
  std::filesystem::remove_all(root_ / "Config");
  eng::Assets::ClearCache();
  eng::LogCapture log;
  Use(1);
  EXPECT_EQ(CFG_Text::GetText(0), "");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(Configs::text.CachedCount(), 0u);
}

TEST_F(CfgTextTest, LanguageChangeTakesEffectAtTheNextCall) {
  int language = 0;
  CFG_Text::SetLanguageProvider([&language] { return language; });
  EXPECT_EQ(CFG_Text::GetText(21), "确定");
  language = 1;
  EXPECT_EQ(CFG_Text::GetText(21), "OK");
}

}  // namespace
