// The level-scaled parameter record behind dash effects and talent descriptions: levels, bonuses,
// roundings, display texts, the copy from each row kind and the golden description texts.
#include "game/treasures/composite_data_base.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/combat/player_data.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/windows/ui_talent_tree.hpp"
#include "tests/game/config/config_fixture.hpp"

namespace {

// Checks parameter records from their raw fields up to finished description texts. The fixture
// supplies three description templates and an empty attribute set for the player, and each test
// builds a record by hand or from a config row it writes first. GetPara turns a slot and a level
// into a number, CheckPara rounds it, GetShowPara formats it and Describe puts the formatted
// values into a template. Passing null for the attribute set makes these calls fall back to the
// player's sums, so that shared state is reset around each test.
class CompositeTest : public ConfigFixture {
 protected:
  // The base set-up has to come first, because Write needs the config location it prepares.
  // Template 700 names slot A twice, 701 leaves out C and 702 names only C, so the tests can see
  // repeated and absent placeholders.
  void SetUp() override {
    ConfigFixture::SetUp();
    PlayerData::treasuresAttr() = TreasuresAttr{};
    Write("Config/Text", R"({
      "700": {"id": 700, "cn": "冲刺距离+[A]，持续[B]秒；[A]", "en": "", "jp": ""},
      "701": {"id": 701, "cn": "A[A] B[B] D[D]", "en": "", "jp": ""},
      "702": {"id": 702, "cn": "[C]", "en": "", "jp": ""}
    })");
  }
  // The player's sums are static and outlive the fixture, so sums a test assigned would otherwise
  // raise values in later tests.
  void TearDown() override {
    PlayerData::treasuresAttr() = TreasuresAttr{};
    ConfigFixture::TearDown();
  }

  // Builds a set holding just the given ids, so a test can list ids a slot uses next to ids it
  // must ignore.
  static TreasuresAttr Attr(const std::vector<std::pair<int, float>>& values) {
    TreasuresAttr a;
    for (auto [id, v] : values) a.SetAttr(id, v);
    return a;
  }

  // Captures log output for the length of one test. Tests that check several cases clear it
  // between them, as a message left from an earlier case would satisfy HasError.
  eng::LogCapture log;
};

// A record with one slot set: base, gain, rounding kind, display kind.
CompositeDataBase Slot(int slot, float para, float up, int check = 0, int show = 0) {
  CompositeDataBase r;
  CompositeDataBase::DataBody& d = r.data;
  // These pointer tables turn the separately named fields into something a slot index can pick, 0
  // for A to 3 for D. An index outside that range would write past the tables.
  float* paras[] = {&d.paraA, &d.paraB, &d.paraC, &d.paraD};
  float* ups[] = {&d.upA, &d.upB, &d.upC, &d.upD};
  int* checks[] = {&d.checkA, &d.checkB, &d.checkC, &d.checkD};
  int* shows[] = {&d.showA, &d.showB, &d.showC, &d.showD};
  *paras[slot] = para;
  *ups[slot] = up;
  *checks[slot] = check;
  *shows[slot] = show;
  return r;
}

TEST_F(CompositeTest, TheLevelAskedForFallsBackToTheRecordsOwn) {
  CompositeDataBase r = Slot(0, 1, 0.5f);
  r.lv = 3;
  struct Case {
    int lv;
    float value;
  };
  // Base 1, gain 0.5, own level 3. Asking for 0 uses the own level: 1 + 0.5 × 3 = 2.5. Since 0 is
  // taken, -1 stands for level 0 and gives the bare base 1. Lower numbers are used as they are: -2
  // gives 1 + 0.5 × -2 = 0.
  const Case cases[] = {{0, 2.5f}, {-1, 1}, {-2, 0}, {2, 2}, {7, 4.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(r.GetPara(0, false, c.lv, nullptr), c.value) << c.lv;
  EXPECT_FLOAT_EQ(r.GetPara(4, true, 0, nullptr), 0);  // no slot E
  EXPECT_FLOAT_EQ(r.GetPara(-1, true, 0, nullptr), 0);
}

TEST_F(CompositeTest, PerLevelValuesReplaceBaseAndGainAndALevelTheyLackIsLoggedAsZero) {
  // Base and gain are large on purpose: if they were still used, level 1 would give 200 instead of
  // 7.
  CompositeDataBase r = Slot(0, 100, 100);
  r.data.id = 12;
  // The level is the index into the array, so three values cover levels 0 to 2 and level 3 is the
  // first one lacking.
  r.data.ar_paraA = std::vector<float>{5, 7, 9};
  r.data.ar_paraB = std::vector<float>{1};
  struct Case {
    int slot, lv;
    float value;
    bool logged;
  };
  const Case cases[] = {
      {0, 1, 7, false}, {0, -1, 5, false}, {0, 0, 5, false},  // 0 is the record's own level, 0 here
      {0, 2, 9, false}, {0, 3, 0, true},   {0, -2, 0, true}, {1, 0, 1, false}, {1, 1, 0, true},
  };
  for (const Case& c : cases) {
    // Clearing at the start of a pass, not at its end, also leaves the last case's message in the
    // log for the check after the loop.
    log.Clear();
    EXPECT_FLOAT_EQ(r.GetPara(c.slot, false, c.lv, nullptr), c.value) << c.slot << " " << c.lv;
    EXPECT_EQ(log.HasError("CompositeDataBase: record 12 slot"), c.logged) << c.slot << " " << c.lv;
  }
  // This is the message of the final case, slot 1 at level 1. It names the slot by letter, the
  // level asked for and how many values the array holds.
  EXPECT_TRUE(log.HasError("slot B has no value for level 1 (ar_paraB holds 1)"));
  // A description asking for the missing level shows 0 and goes on.
  r.data.describeID = 701;
  // Kind 1 is percent, so the missing value of A reads 0% while B and D read a plain 0. Level 5 is
  // beyond both arrays.
  r.data.showA = 1;
  EXPECT_EQ(r.Describe(5, nullptr, nullptr),
            "A<color=#FFB400>0%</color> B<color=#FFB400>0</color> D<color=#FFB400>0</color>");
}

TEST_F(CompositeTest, AttributesRaiseASlotOnlyWithPlusAndListedIds) {
  // Id 9 is in the set but in none of the lists below, so its 3 must not reach the results.
  const TreasuresAttr attr = Attr({{2, 0.2f}, {5, 0.4f}, {9, 3}});
  struct Case {
    const char* what;
    int slot;
    bool isPlus;
    bool listed;
    float factor;
  };
  // The listed ids 2 and 5 add up to 0.6. Slot A multiplies that by plusRate 0.5, giving 1 + 0.3 =
  // 1.3, and the other slots use it whole, giving 1.6.
  const Case cases[] = {
      {"slot A takes plusRate of each", 0, true, true, 1.3f},
      {"slot B takes each whole", 1, true, true, 1.6f},
      {"slot D takes each whole", 3, true, true, 1.6f},
      {"without isPlus", 0, false, true, 1},
      {"without ids", 1, true, false, 1},
  };
  for (const Case& c : cases) {
    CompositeDataBase r = Slot(c.slot, 10, 0);
    r.data.plusRate = 0.5f;
    // Picks the id list of the slot under test. Leaving it unset is the case without ids, where no
    // attribute may count.
    CFGName::IntArray* types[] = {&r.data.typeA, &r.data.typeB, &r.data.typeC, &r.data.typeD};
    if (c.listed) *types[c.slot] = std::vector<int>{2, 5};
    EXPECT_FLOAT_EQ(r.GetPara(c.slot, c.isPlus, 0, &attr), 10 * c.factor) << c.what;
  }
  // No set given: the player's sums.
  PlayerData::treasuresAttr() = attr;
  // Slot B lists only id 9 here, so the player's 3 gives 10 × (1 + 3) = 40.
  CompositeDataBase r = Slot(1, 10, 0);
  r.data.typeB = std::vector<int>{9};
  EXPECT_FLOAT_EQ(r.GetPara(1, true, 0, nullptr), 40);
}

TEST_F(CompositeTest, RoundingKindsAndTheirSaturatingIntegers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int check;
    float in, out;
  };
  // Kind 1 rounds up and does not go below 0, kind 2 rounds down and kind 3 rounds up, both with a
  // minimum of 1. Kinds 0 and 9 leave the value alone. Kind 1 limits 3e9 to the largest int, which
  // as a float is 2147483648, and turns NaN into 0.
  const Case cases[] = {
      {2, 0.3f, 1}, {2, 4.9f, 4}, {2, -3e9f, 1}, {1, -2.5f, 0}, {1, 2.1f, 3},    {1, 3e9f, 2147483648.0f},
      {1, nan, 0},  {3, 0.2f, 1}, {3, 4.1f, 5},  {3, -7, 1},    {0, 2.5f, 2.5f}, {9, -2.5f, -2.5f},
  };
  for (const Case& c : cases) {
    CompositeDataBase r = Slot(2, 0, 0, c.check);
    // CheckPara changes its argument in place, so each case works on a copy.
    float p = c.in;
    r.CheckPara(p, 2);
    EXPECT_FLOAT_EQ(p, c.out) << c.check << " " << c.in;
  }
  // Slot A has kind 1, which would turn 2.5 into 3. The value staying at 2.5 shows that an index
  // past D does not borrow another slot's rounding.
  CompositeDataBase r = Slot(0, 0, 0, 1);
  float p = 2.5f;
  r.CheckPara(p, 4);  // no such slot: unchanged
  EXPECT_FLOAT_EQ(p, 2.5f);
  // GetPara rounds what it returns.
  EXPECT_FLOAT_EQ(Slot(1, 0.3f, 0, 2).GetPara(1, false, 0, nullptr), 1);
}

TEST_F(CompositeTest, DisplayKinds) {
  struct Case {
    int show;
    float value;
    const char* text;
  };
  // Kind 0 rounds down to an int and stops at its largest value. Kind 1 shows a percentage with at
  // most one decimal, halves going away from zero: 0.0125 is 1.25%, shown as 1.3%. Kind 2 always
  // has one decimal, so 2 becomes 2.0. Kind 3 drops the sign and keeps the decimals the number
  // has. Other kinds give the error text.
  const Case cases[] = {
      {0, 2.7f, "2"},       {0, -0.5f, "-1"},       {0, 3e9f, "2147483647"}, {1, 0.1234f, "12.3%"},   {1, 0.5f, "50%"},
      {1, 0.0125f, "1.3%"}, {1, -0.0125f, "-1.3%"}, {1, 0.0004f, "0%"},      {1, 1.23456f, "123.5%"}, {2, 1.5f, "1.5"},
      {2, 2, "2.0"},        {2, 0.25f, "0.3"},      {3, -3.5f, "3.5"},       {3, 12.25f, "12.25"},    {3, 0.1f, "0.1"},
      {7, 1, "[错误配置]"}, {-1, 1, "[错误配置]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Slot(3, c.value, 0, 0, c.show).GetShowPara(3, false, 0, nullptr), c.text) << c.show << " " << c.value;
  // Slot A's kind 2 would print 0.0, so the plain 0 shows that nothing is read from it.
  EXPECT_EQ(Slot(0, 2.5f, 0, 0, 2).GetShowPara(6, false, 0, nullptr), "0");  // outside A to D: kind 0 of 0
}

// Every column of a DashEffect row; the slot block varies.
const char* const kDashRows = R"({
  "4": {"id": 4, "describeID": 700, "describeStr": "", "plusRate": 0.5,
        "typeA": [3], "typeB": [""], "typeC": [1, 2], "typeD": [""],
        "paraA": 0.2, "paraB": 2, "paraC": 3, "paraD": 4, "upA": 0.1, "upB": 0, "upC": 0.5, "upD": 1,
        "maxA": 0.9, "maxB": 8, "maxC": 7, "maxD": 6, "checkA": 0, "checkB": 3, "checkC": 1, "checkD": 2,
        "showA": 1, "showB": 2, "showC": 0, "showD": 3}
})";

// The row gives neighbouring columns different values, so a copy that mixed up two slots would
// fail the comparisons.
TEST_F(CompositeTest, ADashEffectCopiesItsWholeSlotBlock) {
  Write("Config/Treasures/DashEffect", kDashRows);
  TreasuresDashData dash(4, 2);
  const CompositeDataBase::DataBody& d = dash.data;
  EXPECT_EQ(dash.id(), 4);
  EXPECT_EQ(dash.lv, 2);
  EXPECT_EQ(d.describeID, 700);
  EXPECT_FLOAT_EQ(d.plusRate, 0.5f);
  EXPECT_EQ(d.typeA, (std::vector<int>{3}));
  // The row holds an empty string in this list, which counts as no list at all and not as a list
  // with one id.
  EXPECT_FALSE(d.typeB.has_value());
  EXPECT_EQ(d.typeC, (std::vector<int>{1, 2}));
  EXPECT_EQ((std::vector<float>{d.paraA, d.paraB, d.paraC, d.paraD, d.upA, d.upB, d.upC, d.upD}),
            (std::vector<float>{0.2f, 2, 3, 4, 0.1f, 0, 0.5f, 1}));
  EXPECT_EQ((std::vector<float>{d.maxA, d.maxB, d.maxC, d.maxD}), (std::vector<float>{0.9f, 8, 7, 6}));
  EXPECT_EQ((std::vector<int>{d.checkA, d.checkB, d.checkC, d.checkD, d.showA, d.showB, d.showC, d.showD}),
            (std::vector<int>{0, 3, 1, 2, 1, 2, 0, 3}));
  // With no per-level arrays set, GetPara works out dash values from base and gain.
  EXPECT_FALSE(d.ar_paraA.has_value());
  EXPECT_FALSE(d.ar_paraB.has_value());

  // A missing row copies nothing.
  TreasuresDashData none(99, 3);
  // The id stays at -1 while the level passed in is kept, so callers can recognise a missing row
  // by its id.
  EXPECT_EQ(none.id(), -1);
  EXPECT_EQ(none.lv, 3);
  EXPECT_FLOAT_EQ(none.GetPara(0, true, 0, nullptr), 0);
}

// ReLoad is called on an existing record, so it must overwrite the copied parameters yet leave
// alone the level, which belongs to the record and not to the row.
TEST_F(CompositeTest, ReLoadReadsTheRowOfItsOwnIdAndKeepsTheLevel) {
  Write("Config/Treasures/DashEffect", kDashRows);
  TreasuresDashData dash(4, 2);
  dash.data.paraA = 50;  // as a restored save might hold
  // Drops the rows already loaded. Without this, ReLoad could be served the old table instead of
  // the changed file.
  Configs::Clear();
  std::string changed = kDashRows;
  // 12 is the length of the replaced text, quotes included, so the comma after it survives and the
  // JSON stays valid.
  changed.replace(changed.find("\"paraA\": 0.2"), 12, "\"paraA\": 0.6");
  Write("Config/Treasures/DashEffect", changed);
  dash.ReLoad();
  EXPECT_EQ(dash.lv, 2);
  EXPECT_FLOAT_EQ(dash.data.paraA, 0.6f);
  // At the kept level 2 the new base gives 0.6 + 0.1 × 2 = 0.8.
  EXPECT_FLOAT_EQ(dash.GetPara(0, false, 0, nullptr), 0.8f);
}

// Every column of a TalentTree row.
const char* const kTalentRows = R"({
  "105": {"id": 105, "nameID": 0, "nameStr": "", "icon": "", "type": 0, "unLock": 0, "preconditions": [""],
          "maxLv": 3, "cost": 30, "plusCost": 10, "sumCost": 90, "describeID": 701, "describeStr": "",
          "typeA": [3], "typeB": [12], "typeC": [12], "typeD": [12],
          "ar_paraA": [0, 0.05, 0.1, 0.15], "ar_paraB": [0, 1, 2, 3], "paraC": [5, 6], "paraD": [7],
          "showA": 1, "showB": 0, "showC": 0, "showD": 2}
})";

// Talent rows have other columns than dash rows, so this pins which fields are filled and which
// stay at zero.
TEST_F(CompositeTest, ATalentCopiesItsPerLevelSlotsAndNothingElse) {
  Write("Config/TalentTree", kTalentRows);
  UI_TalentTree::DescData talent(105, 2);
  const CompositeDataBase::DataBody& d = talent.data;
  EXPECT_EQ(talent.id(), 105);
  EXPECT_EQ(talent.lv, 2);
  EXPECT_EQ(d.describeID, 701);
  EXPECT_EQ(d.typeB, (std::vector<int>{12}));
  // The arrays start with a value for level 0, so level 2 reads the third entry, 0.1.
  EXPECT_EQ(d.ar_paraA, (std::vector<float>{0, 0.05f, 0.1f, 0.15f}));
  EXPECT_EQ(d.ar_paraB, (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ((std::vector<int>{d.showA, d.showB, d.showC, d.showD}), (std::vector<int>{1, 0, 0, 2}));
  // The row's paraC and paraD are arrays: nothing fits the single values.
  EXPECT_EQ(
      (std::vector<float>{d.paraA, d.paraB, d.paraC, d.paraD, d.upA, d.upB, d.upC, d.upD, d.maxA, d.maxD, d.plusRate}),
      std::vector<float>(11, 0.0f));
  EXPECT_EQ((std::vector<int>{d.checkA, d.checkB, d.checkC, d.checkD}), (std::vector<int>{0, 0, 0, 0}));

  // Slot A never gets a bonus (plusRate 0), slot B does; C and D are 0 at every level.
  const TreasuresAttr attr = Attr({{3, 1}, {12, 0.5f}});
  // Level 0 is left out because it would mean the record's own level 2 again, and -1 covers the
  // real level 0. At level 2 slot B gives 2 × 1.5 = 3, while slot A stays at 0.1 although
  // attribute 3 is listed and set.
  for (int level : {-1, 1, 2, 3}) {
    SCOPED_TRACE(level);
    EXPECT_FLOAT_EQ(talent.GetPara(0, true, level, &attr), talent.GetPara(0, false, level, nullptr));
    EXPECT_FLOAT_EQ(talent.GetPara(1, true, level, &attr), 1.5f * talent.GetPara(1, false, level, nullptr));
    EXPECT_FLOAT_EQ(talent.GetPara(2, true, level, &attr), 0);
    EXPECT_FLOAT_EQ(talent.GetPara(3, true, level, &attr), 0);
  }
  // A talent id without a row ends up with id -1, just like a dash effect.
  EXPECT_EQ(UI_TalentTree::DescData(7, 1).id(), -1);
}

TEST_F(CompositeTest, DescribeWithAttributesGolden) {
  Write("Config/Treasures/DashEffect", kDashRows);
  TreasuresDashData dash(4, 1);  // A: (0.2 + 0.1) raised by attribute 3 at half; B: 2 rounded up
  const TreasuresAttr now = Attr({{3, 1}});
  // The bracket holds the raised value: 0.3 × (1 + 0.5 × 1) = 0.45.
  const std::string same = "<color=#FFB400>30%(45%)</color>";
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> next;
    bool hasNext;
    std::string a;
  };
  // A next set with attribute 3 at 2 gives 0.3 × (1 + 0.5 × 2) = 60%, and at 0 it leaves 30%.
  // Colour follows the direction of the change, and equal values fall back to the text without a
  // comparison.
  const Case cases[] = {
      {"no comparison", {}, false, same},
      {"a higher new value is green", {{3, 2}}, true, "<color=#FFB400>30%(<color=#00FF00>45% -> 60%</color>)</color>"},
      {"a lower one red", {{3, 0}}, true, "<color=#FFB400>30%(<color=#FF0000>45% -> 30%</color>)</color>"},
      {"an equal one no arrow", {{3, 1}}, true, same},
  };
  for (const Case& c : cases) {
    const TreasuresAttr next = Attr(c.next);
    // Null as the third argument means no comparison, which differs from passing a set. Slot A's
    // text is expected twice because template 700 names it twice. Slot B lists no attributes, so
    // it has no bracket.
    EXPECT_EQ(dash.Describe(0, &now, c.hasNext ? &next : nullptr),
              "冲刺距离+" + c.a + "，持续<color=#FFB400>2.0</color>秒；" + c.a)
        << c.what;
  }
  // Without a set, the player's sums; unchanged values get no bracket.
  EXPECT_EQ(dash.Describe(0, nullptr, nullptr),
            "冲刺距离+<color=#FFB400>30%</color>，持续<color=#FFB400>2.0</color>秒；<color=#FFB400>30%</color>");
}

TEST_F(CompositeTest, AnInvalidDisplayKindShowsTheErrorTextAndNeverCompares) {
  // The values do differ: 1 × (1 + 1) = 2 now and 1 × (1 + 2) = 3 next. Only the invalid kind 8
  // keeps the bracket and arrow away.
  CompositeDataBase r = Slot(0, 1, 0, 0, 8);
  r.data.describeID = 701;
  r.data.typeA = std::vector<int>{3};
  r.data.plusRate = 1;
  const TreasuresAttr now = Attr({{3, 1}});
  const TreasuresAttr next = Attr({{3, 2}});
  EXPECT_EQ(r.Describe(0, &now, &next),
            "A<color=#FFB400>[错误配置]</color> B<color=#FFB400>0</color> D<color=#FFB400>0</color>");
}

TEST_F(CompositeTest, DescribeOfALevelledRecordGolden) {
  Write("Config/TalentTree", kTalentRows);
  UI_TalentTree::DescData talent(105, 2);
  // Attribute 12 is listed by B, C and D. In the expected texts it raises the value after the
  // arrow but not the one in front: B shows 1 for level 1, then 2 × 1.5 = 3 for level 2.
  PlayerData::treasuresAttr() = Attr({{12, 0.5f}});
  struct Case {
    int lv;
    std::string text;
  };
  // The first argument is the level to be reached, so the text leads with the level below it. The
  // second acts as the top level, where the comparison stops.
  const Case cases[] = {
      // Learned level 1, compared with level 2: A and B show only the arrow to the next value.
      {2,
       "A<color=#FFB400>5%(<color=#00FF00> -> 10%</color>)</color> B<color=#FFB400>1(<color=#00FF00> -> "
       "3</color>)</color> D<color=#FFB400>0.0</color>"},
      // At the top level nothing is compared.
      {3, "A<color=#FFB400>10%</color> B<color=#FFB400>2</color> D<color=#FFB400>0.0</color>"},
      // Level 0 is the record's own level (2), and nothing is compared either.
      {0, "A<color=#FFB400>10%</color> B<color=#FFB400>2</color> D<color=#FFB400>0.0</color>"},
      // Learned level 0 (asked as 1) is again the own level, compared with level 1.
      {1,
       "A<color=#FFB400>10%(<color=#FF0000> -> 5%</color>)</color> B<color=#FFB400>2(<color=#FF0000> -> "
       "1</color>)</color> D<color=#FFB400>0.0</color>"},
  };
  // In the case asked as 1, B goes from 2 to 1 × 1.5 = 1.5, which kind 0 rounds down to 1, hence
  // red.
  for (const Case& c : cases) EXPECT_EQ(talent.Describe(c.lv, 3), c.text) << c.lv;

  // Slots C and D show the base again before the arrow; a template without the others ignores them.
  CompositeDataBase r = Slot(2, 1, 1);
  // Base 1 and gain 1 give 2 at level 1 and 3 at level 2.
  r.data.describeID = 702;
  EXPECT_EQ(r.Describe(2, 5), "<color=#FFB400>2(<color=#00FF00>2 -> 3</color>)</color>");
  // A negative gain turns the comparison red: 1 - 1 = 0 at level 1 and 1 - 2 = -1 at level 2.
  r.data.upC = -1;
  EXPECT_EQ(r.Describe(2, 5), "<color=#FFB400>0(<color=#FF0000>0 -> -1</color>)</color>");
}

}  // namespace
