/*
 * Checks the numbers and texts that SkillBase derives from a treasure-skill row, a monster row or
 * no row at all. Row and MakeAttr build the inputs in memory, and tables of cases run them through
 * the parameter, cooldown, display and description calls. Where no attribute set is passed, the
 * skill reads the player's sums in TreasuresManager. Those are shared by the whole process, so
 * SkillBaseTest resets them around each test. The description test also needs a text table, which
 * its fixture writes to a temporary directory before pointing the assets there.
 */
#include "game/skills/skill_base.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.hpp"
#include "game/config/configs.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/support/game_world.hpp"

namespace {

using Attrs = std::map<int, float>;

// Attributes missing from the map keep the value of a fresh TreasuresAttr, so an empty map stands
// for no bonus at all.
TreasuresAttr MakeAttr(const Attrs& values) {
  TreasuresAttr a;
  for (auto [id, v] : values) a.SetAttr(id, v);
  return a;
}

/// One parameter slot of a treasure-skill row.
struct SlotSpec {
  // The constructor is not explicit, so that the case tables can write a slot as plain braces:
  // {1.5f, 0.3f} is base 1.5 with a gain of 0.3 per level and no type list, check or show rule.
  SlotSpec(float p = 0, float u = 0, std::vector<int> t = {}, int c = 0, int s = 0)
      : para(p), up(u), type(std::move(t)), check(c), show(s) {}
  float para;
  float up;
  std::vector<int> type;  // empty: no type list
  int check;
  int show;
};

// Fills a single slot and leaves the other three at the row's defaults; a slot number other than
// 0, 1 or 2 goes to D. Empty lists are not assigned, so the row keeps the state of a list that was
// never set.
std::shared_ptr<CFGName::TreasuresSkill> Row(int id, float cd, int slot, const SlotSpec& s,
                                             const std::vector<int>& dmgUseWord = {}) {
  auto r = std::make_shared<CFGName::TreasuresSkill>();
  r->id = id;
  r->cd = cd;
  if (!dmgUseWord.empty()) r->dmgUseWord = dmgUseWord;
  CFGName::IntArray type;
  if (!s.type.empty()) type = s.type;
  switch (slot) {
    case 0: r->paraA = s.para, r->upA = s.up, r->typeA = type, r->checkA = s.check, r->showA = s.show; break;
    case 1: r->paraB = s.para, r->upB = s.up, r->typeB = type, r->checkB = s.check, r->showB = s.show; break;
    case 2: r->paraC = s.para, r->upC = s.up, r->typeC = type, r->checkC = s.check, r->showC = s.show; break;
    default: r->paraD = s.para, r->upD = s.up, r->typeD = type, r->checkD = s.check, r->showD = s.show; break;
  }
  return r;
}

class SkillBaseTest : public ::testing::Test {
 protected:
  // The sums are cleared before and after, so neither a test run earlier nor one that stops
  // halfway can leak bonuses into another.
  void SetUp() override { TreasuresManager::treasuresAttr() = TreasuresAttr(); }
  void TearDown() override { TreasuresManager::treasuresAttr() = TreasuresAttr(); }
};

TEST_F(SkillBaseTest, ParametersScaleByLevelAttributesCompanionRateAndRounding) {
  struct Case {
    const char* what;
    int id;
    int slot;
    SlotSpec spec;
    std::vector<int> dmgUseWord;
    // An askLv of 0 means the skill's own level. With base 1.5 and gain 0.3, skill level 2 gives
    // 1.5 + 2 × 0.3 = 2.1, and asking for level 5 gives 3.0.
    int skillLv, askLv;
    // With isPlus the attributes in the slot's type list add up: 0.1 and 0.2 make a factor of 1.3.
    // Without it, isDmg lets in only those also listed in dmgUseWord, and only for slot A: 5 is
    // listed and 1 is not, so the factor is 1.2.
    bool isPlus, isDmg;
    float effectRate;
    Attrs attrs;
    float expected;
  };
  // In the case of the lowest factor, level 4 gives 2 + 4 × 0.5 = 4 and an attribute of −2 would
  // make the factor −1. It is held at 0.1, so the result is 0.4; with check 2 the floor of that
  // would be 0 and is lifted to 1.
  const Case cases[] = {
      {"base plus level gain", 1001, 0, {1.5f, 0.3f}, {}, 2, 0, true, false, 1, {}, 2.1f},
      {"an asked level wins over the skill's", 1001, 0, {1.5f, 0.3f}, {}, 2, 5, true, false, 1, {}, 3.0f},
      {"every listed attribute counts with isPlus",
       1001,
       0,
       {1, 0, {1, 5}},
       {5},
       1,
       0,
       true,
       false,
       1,
       {{1, 0.1f}, {5, 0.2f}},
       1.3f},
      {"without isPlus only damage attributes count, for damage",
       1001,
       0,
       {1, 0, {1, 5}},
       {5},
       1,
       0,
       false,
       true,
       1,
       {{1, 0.1f}, {5, 0.2f}},
       1.2f},
      {"without isPlus or isDmg nothing counts",
       1001,
       0,
       {1, 0, {1, 5}},
       {5},
       1,
       0,
       false,
       false,
       1,
       {{1, 0.1f}, {5, 0.2f}},
       1.0f},
      {"damage attributes count for slot A only", 1001, 1, {1, 0, {5}}, {5}, 1, 0, false, true, 1, {{5, 0.2f}}, 1.0f},
      {"the factor never drops below 0.1", 1001, 1, {2, 0.5f, {3}}, {}, 4, 0, true, false, 1, {{3, -2}}, 0.4f},
      {"... and the floor rule lifts it to 1", 1001, 1, {2, 0.5f, {3}, 2}, {}, 4, 0, true, false, 1, {{3, -2}}, 1.0f},
      {"a companion's slot A is scaled", 1001, 0, {2}, {}, 1, 0, true, false, 0.55f, {}, 1.1f},
      {"slot D of other skills is not", 1005, 3, {2}, {}, 1, 0, true, false, 0.55f, {}, 2.0f},
      {"slot D of 1006 is", 1006, 3, {2}, {}, 1, 0, true, false, 0.55f, {}, 1.1f},
      {"slot D of 3006 is", 3006, 3, {2}, {}, 1, 0, true, false, 0.55f, {}, 1.1f},
      {"slot C of 1006 is not", 1006, 2, {2}, {}, 1, 0, true, false, 0.55f, {}, 2.0f},
      {"check 1: ceiling, not below 0", 1001, 2, {-0.5f, 0, {}, 1}, {}, 1, 0, true, false, 1, {}, 0.0f},
      {"check 1 rounds up", 1001, 2, {1.2f, 0, {}, 1}, {}, 1, 0, true, false, 1, {}, 2.0f},
      {"check 2: floor", 1001, 2, {3.7f, 0, {}, 2}, {}, 1, 0, true, false, 1, {}, 3.0f},
      {"check 3: ceiling, not below 1", 1001, 2, {0.2f, 0, {}, 3}, {}, 1, 0, true, false, 1, {}, 1.0f},
      {"check 3 on a negative value", 1001, 2, {-3, 0, {}, 3}, {}, 1, 0, true, false, 1, {}, 1.0f},
      {"other checks leave the value", 1001, 2, {1.25f, 0, {}, 7}, {}, 1, 0, true, false, 1, {}, 1.25f},
  };
  for (const Case& c : cases) {
    SkillBase s(Row(c.id, 5, c.slot, c.spec, c.dmgUseWord), c.skillLv);
    s.effectRate = c.effectRate;
    const TreasuresAttr attr = MakeAttr(c.attrs);
    // The player's sums are still empty here, so the expected bonus can only come from the set
    // passed in. The second call turns this round, with the sums filled and no set given.
    EXPECT_NEAR(s.GetPara(c.slot, c.askLv, c.isPlus, &attr, c.isDmg), c.expected, 1e-5f) << c.what;
    // With no set given, the player's sums are read.
    TreasuresManager::treasuresAttr() = attr;
    EXPECT_NEAR(s.GetPara(c.slot, c.askLv, c.isPlus, nullptr, c.isDmg), c.expected, 1e-5f) << c.what;
    TreasuresManager::treasuresAttr() = TreasuresAttr();
  }
  // Slot A holds 3, so a result of 0 shows that a slot number out of range is not mapped onto an
  // existing slot.
  SkillBase s(Row(1001, 5, 0, {3}), 1);
  EXPECT_EQ(s.GetPara(4, 0, true, nullptr, false), 0) << "no slot above D";
  EXPECT_EQ(s.GetPara(-1, 0, true, nullptr, false), 0);
}

TEST_F(SkillBaseTest, CooldownsCostsAndRatesOfBothKinds) {
  struct Case {
    const char* what;
    int id;
    float rowCd;
    Attrs attrs;
    float cd, getCD;
  };
  // In the first case attributes 13 and 14 add up to 0.6, so 4 s becomes 1.6 s: GetCD reports
  // that, while cd lifts it to 2. For 3001 only attribute 7 counts, 10 × 0.5 = 5, and for 2999
  // attribute 14, 10 × 0.8 = 8.
  const Case cases[] = {
      {"never below 2 s in play, no floor for display", 1001, 4, {{13, 0.3f}, {14, 0.3f}}, 2.0f, 1.6f},
      {"no reduction", 1001, 8, {}, 8, 8},
      {"ids above 2999 use attribute 7", 3001, 10, {{7, 0.5f}, {14, 0.2f}}, 5, 5},
      {"id 2999 uses attribute 14", 2999, 10, {{7, 0.5f}, {14, 0.2f}}, 8, 8},
      {"a short row cd is lifted to 2", 3001, 1.5f, {}, 2, 1.5f},
  };
  for (const Case& c : cases) {
    SkillBase s(Row(c.id, c.rowCd, 0, {}), 1);
    // The sums are set after the skill is built, so the cooldown has to be worked out when it is
    // asked for, not in the constructor.
    TreasuresManager::treasuresAttr() = MakeAttr(c.attrs);
    EXPECT_NEAR(s.cd(), c.cd, 1e-5f) << c.what;
    EXPECT_NEAR(s.GetCD(), c.getCD, 1e-5f) << c.what;
    // The player's sums still hold the case's bonuses. An empty set must override them and give
    // back the row's plain cooldown.
    const TreasuresAttr none;
    EXPECT_NEAR(s.GetCD(&none), c.rowCd, 1e-5f) << c.what << ": a given set instead of the player's";
  }

  // A monster row's own numbers, whatever its id.
  for (int id : {0, 101}) {
    auto m = std::make_shared<CFGName::MonsterSkills>();
    m->id = id;
    m->cd = 3;
    m->pct = 1.5f;
    m->power = 2;
    m->mpCost = 20;
    // A monster row comes without a level, so the skill starts at level 1 with an effect rate of
    // 1, and its numbers pass through unscaled.
    SkillBase s(m);
    EXPECT_EQ(s.id(), id);
    EXPECT_EQ(s.lv, 1);
    EXPECT_EQ(s.effectRate, 1);
    EXPECT_EQ(s.cd(), 3) << id;
    EXPECT_EQ(s.pct(), 1.5f);
    EXPECT_EQ(s.power(), 2);
    EXPECT_EQ(s.mpCost(), 20);
  }

  // A player skill: cost from the row, no knock-back, damage rate from slot A's damage attributes.
  auto r = Row(3002, 3, 0, {1, 0.25f, {1, 8}}, {8});
  r->cost = 35;
  SkillBase p(r, 2);
  TreasuresManager::treasuresAttr() = MakeAttr({{1, 0.5f}, {8, 0.2f}});
  EXPECT_EQ(p.id(), 3002);
  EXPECT_EQ(p.mpCost(), 35);
  EXPECT_EQ(p.power(), 0);
  // Level 2 gives 1 + 2 × 0.25 = 1.5. Of the slot's attributes 1 and 8 only 8 is in dmgUseWord, so
  // the 0.5 of attribute 1 is left out and the rate is 1.5 × 1.2 = 1.8.
  EXPECT_NEAR(p.pct(), 1.5f * 1.2f, 1e-5f);

  // A skill without a row must answer with zeros instead of reaching through a missing row.
  SkillBase empty;
  EXPECT_FALSE(empty.HasRow());
  EXPECT_EQ(empty.id(), 0);
  EXPECT_EQ(empty.cd(), 0);
  EXPECT_EQ(empty.GetPara(0, 0, true, nullptr, false), 0);
}

TEST_F(SkillBaseTest, DisplayTextsOfEachShowRule) {
  struct Case {
    float p;
    int show;
    int slot;
    const char* expected;
  };
  // Rule 0 rounds down, so −2.5 becomes −3. Rule 1 rounds twice: 0.0125 becomes 0.013 and then
  // 1.3%. Rule 2 shows one decimal, rule 3 does so without the sign, and an unknown rule gives the
  // error text.
  const Case cases[] = {
      {0.12345f, 1, 0, "12.3%"},  // three decimals first, then one as a percentage
      {0.0125f, 1, 0, "1.3%"},    // halves at the third decimal go away from zero
      {-0.0125f, 1, 0, "-1.3%"}, {1.5f, 1, 0, "150.0%"}, {2.7f, 0, 0, "2"},  // rounded down
      {-2.5f, 0, 1, "-3"},       {2.25f, 2, 1, "2.3"},   {7, 2, 2, "7.0"},
      {-1.25f, 3, 2, "1.3"},  // the absolute value
      {1, 9, 3, "[错误配置]"},
  };
  for (const Case& c : cases) {
    SkillBase s(Row(1001, 5, c.slot, {c.p, 0, {}, 0, c.show}), 1);
    EXPECT_EQ(s.GetShowPara(c.slot, 0, true, nullptr), c.expected) << c.p << " show " << c.show;
  }
  SkillBase s(Row(1001, 5, 0, {2.7f}), 1);
  EXPECT_EQ(s.GetShowPara(4, 0, true, nullptr), "0") << "no slot above D";
}

class SkillDescribeTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    root = testing_support::MakeTempDir("ashblade-skill-");
    std::filesystem::create_directories(root / "Config");
    // [A] stands twice in the text, so replacing only the first one would fail. The stream is a
    // temporary that closes at the end of the statement, so the file is complete before the assets
    // look for it.
    std::ofstream(root / "Config/Text.json", std::ios::binary)
        << R"({"751001": {"id": 751001, "cn": "造成[A]伤害，[B]次，[A]", "en": "造成[A]伤害，[B]次，[A]", "jp": ""}})";
    eng::Assets::SetRoots({root});
    // Without this, a text table cached from other roots could be used in place of the one just
    // written.
    eng::Assets::ClearCache();
  }
  void TearDown() override {
    GameWorld::TearDown();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(SkillDescribeTest, FillsEveryPlaceholderWithBaseCurrentAndNextValues) {
  // Slot A shows as a percentage and depends on attribute 1 alone: 1.5 × 1.2 is 180.0%, 1.5 × 1.5
  // is 225.0% and 1.5 × 1.1 is 165.0%. The gain per level is 0, so the level does not matter yet.
  auto r = Row(1001, 8, 0, {1.5f, 0, {1}, 0, 1});
  r->describeId = 751001;
  r->paraB = 3;
  SkillBase s(r, 1);
  const TreasuresAttr attr = MakeAttr({{1, 0.2f}});
  const TreasuresAttr more = MakeAttr({{1, 0.5f}});
  const TreasuresAttr less = MakeAttr({{1, 0.1f}});
  const std::string b = "<color=#FFB400>3</color>";  // slot B has no attributes: no brackets
  struct Case {
    const char* what;
    const TreasuresAttr* attr;
    const TreasuresAttr* newAttr;
    std::string a;
  };
  const Case cases[] = {
      {"unchanged by attributes", nullptr, nullptr, "<color=#FFB400>150.0%</color>"},
      {"changed: the current value in brackets", &attr, nullptr, "<color=#FFB400>150.0%(180.0%)</color>"},
      {"the same new set adds no arrow", &attr, &attr, "<color=#FFB400>150.0%(180.0%)</color>"},
      {"a larger next value is green", &attr, &more,
       "<color=#FFB400>150.0%(<color=#00FF00>180.0% -> 225.0%</color>)</color>"},
      {"a smaller one red", &attr, &less, "<color=#FFB400>150.0%(<color=#FF0000>180.0% -> 165.0%</color>)</color>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.Describe(0, c.attr, c.newAttr), "造成" + c.a + "伤害，" + b + "次，" + c.a) << c.what;

  // Level 0 means the skill's own level; another level is used as asked.
  r->upA = 0.5f;
  // With a gain of 0.5, level 2 gives 2.5 and level 1 gives 2.0, so the two texts must differ.
  // Asking for level 0 has to match level 2, the skill's own.
  SkillBase leveled(r, 2);
  const TreasuresAttr none;
  EXPECT_EQ(leveled.Describe(0, &none, nullptr), leveled.Describe(2, &none, nullptr));
  EXPECT_NE(leveled.Describe(1, &none, nullptr), leveled.Describe(2, &none, nullptr));
}

}  // namespace
