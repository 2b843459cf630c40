// Attribute sets and hit-action records: lookups and in-place sums, cooldown lengths, parameters
// with their level, bonus, rounding and display rules, and the golden description text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "tests/game/treasures/treasure_tables.hpp"

namespace treasures_test {
namespace {

// Each test starts from the same small tables, and every hit-action row sets just the columns its
// test needs. Changing a row's numbers changes the expected values worked out from them below.
class RecordTest : public TreasureTables {
 protected:
  void SetUp() override {
    TreasureTables::SetUp();
    // Text 1005 is the name under which attribute 5 is listed. Text 900 is the template of row
    // 5010: [A] and [B] are replaced by parameters, while [E] names none and must come through as
    // it stands.
    Write("Config/Text", R"({
      "1005": {"id": 1005, "cn": "近战伤害", "en": "", "jp": ""},
      "900": {"id": 900, "cn": "伤害[A]，持续[B]秒[E]", "en": "", "jp": ""}
    })");
    // 5001-5004: cd 10 by cdType 0 to 3; 5005: the plusRate example; 5006: levels; 5007: check
    // kinds; 5008, 5009: display kinds; 5010: the described one.
    WriteTables({
        {5001, {{"cd", "10"}, {"cdType", "0"}}},
        {5002, {{"cd", "10"}, {"cdType", "1"}}},
        {5003, {{"cd", "10"}, {"cdType", "2"}}},
        {5004, {{"cd", "10"}, {"cdType", "3"}}},
        {5005, {{"typeA", "[5]"}, {"typeB", "[5]"}, {"plusRate", "2"}, {"paraA", "10"}, {"paraB", "20"}}},
        {5006, {{"paraA", "1"}, {"upA", "1"}}},
        {5007, {{"checkA", "1"}, {"checkB", "2"}, {"checkC", "3"}}},
        {5008,
         {{"paraA", "0.1234"},
          {"showA", "1"},
          {"paraB", "-2.5"},
          {"showB", "3"},
          {"paraC", "3.9"},
          {"paraD", "1"},
          {"showD", "7"}}},
        {5009, {{"paraA", "2.25"}, {"showA", "2"}}},
        {5010,
         {{"describeID", "900"}, {"typeA", "[5]"}, {"paraA", "0.5"}, {"showA", "1"}, {"paraB", "3"}, {"showB", "2"}}},
    });
  }
  eng::LogCapture log;
};

TEST_F(RecordTest, AnAttributeSetReadsAndSumsInPlace) {
  TreasuresAttr a;
  EXPECT_TRUE(a.GetAttrDic().empty());
  EXPECT_EQ(a.ToString(), "");
  // Ids run from 0 to 29, so 30 and -1 lie just outside on either side and read as 0.
  EXPECT_EQ(a.GetAttr(30), 0);
  EXPECT_EQ(a.GetAttr(-1), 0);
  EXPECT_EQ(a.attrDic.Count(), TreasuresAttr::kCount);  // reading adds nothing

  EXPECT_FLOAT_EQ(a.SetAttr(5, 0.2f), 0.2f);
  EXPECT_FLOAT_EQ(a.GetAttr(5), 0.2f);
  // Just the attributes that are not zero are listed, so one entry comes back although the set
  // holds a slot for each id.
  const auto listed = a.GetAttrDic();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, 5);
  EXPECT_EQ(listed[0].name, "近战伤害");
  EXPECT_FLOAT_EQ(listed[0].v, 0.2f);
  EXPECT_EQ(a.ToString(), "近战伤害:0.2\n");
  // The return value tells the cases apart: an id already present gives back its value, as 5 did
  // above.
  EXPECT_EQ(a.SetAttr(31, 1), 0);  // a new id is added, and says so
  EXPECT_EQ(a.GetAttr(31), 1);

  TreasuresAttr b;
  b.SetAttr(5, 0.5f);
  b.SetAttr(7, 1);
  // The sum is written into the left side and returned by reference: attribute 5 becomes 0.2 + 0.5
  // = 0.7, and b keeps its 0.5.
  TreasuresAttr& sum = a += b;
  EXPECT_EQ(&sum, &a);
  EXPECT_FLOAT_EQ(a.GetAttr(5), 0.7f);
  EXPECT_FLOAT_EQ(a.GetAttr(7), 1);
  EXPECT_FLOAT_EQ(b.GetAttr(5), 0.5f);

  // Chained, fresh first takes a's 0.7 and then loses b's 0.5, which leaves 0.2. Neither operand
  // may change.
  TreasuresAttr fresh;
  (fresh += a) -= b;
  EXPECT_FLOAT_EQ(fresh.GetAttr(5), 0.2f);
  EXPECT_FLOAT_EQ(a.GetAttr(5), 0.7f);
  EXPECT_FLOAT_EQ(b.GetAttr(7), 1);
  const std::vector<float> values = fresh.Values();
  // The index is the attribute id. There are still 30 values, although a, which was added in, also
  // held id 31.
  ASSERT_EQ(values.size(), 30u);
  EXPECT_FLOAT_EQ(values[5], 0.2f);
}

TEST_F(RecordTest, ANewHitActionIsReadyAndItsCooldownFollowsItsKind) {
  const HitActionData fresh(5001, 0, {});
  EXPECT_EQ(fresh.cd, 0);
  EXPECT_EQ(fresh.maxCD, 1);
  EXPECT_EQ(fresh.count, 0);
  EXPECT_FALSE(fresh.isNewLv);

  // The expected lengths start from a cd of 10. For cdType 0, 10 × (1 - 0.35 - 0.6) = 0.5; for
  // cdTypes 1 and 3, 10 × (1 - 0.35) = 6.5.
  TreasuresAttr capped;
  capped.SetAttr(13, 0.35f);
  capped.SetAttr(14, 0.6f);
  const TreasuresAttr none;
  struct Case {
    int id;
    float capped;  // with attributes 13 at 0.35 and 14 at 0.6
  };
  for (const Case c : {Case{5001, 0.5f}, Case{5002, 6.5f}, Case{5003, 3.5f}, Case{5004, 6.5f}}) {
    const HitActionData h(c.id, 0, {});
    EXPECT_FLOAT_EQ(h.GetCD(&none), 10) << c.id;
    EXPECT_NEAR(h.GetCD(&capped), c.capped, 1e-5f) << c.id;
  }
  // GetCD takes its attribute set as an argument, while runCd reads the player's: 10 × (1 - 0.5) =
  // 5.
  PlayerData::treasuresAttr().SetAttr(13, 0.5f);
  EXPECT_FLOAT_EQ(HitActionData(5004, 0, {}).runCd(), 5);  // the player's sums
}

TEST_F(RecordTest, ParametersTakeTheirLevelBonusAndRounding) {
  // With a null set, GetPara uses the player's attributes. Row 5005 ties A and B to attribute 5,
  // so A is 10 × 1.2 = 12 and B is 20 × 1.1 = 22.
  PlayerData::treasuresAttr().SetAttr(5, 0.1f);
  const HitActionData bonus(5005, 0, {});
  EXPECT_FLOAT_EQ(bonus.GetPara(0, true, 0, nullptr), 12);  // A: 1 + 0.1 × plusRate 2
  EXPECT_FLOAT_EQ(bonus.GetPara(1, true, 0, nullptr), 22);  // B: 1 + 0.1
  // pct gives A without the bonus, 10 and not 12, whereas paraB includes it.
  EXPECT_FLOAT_EQ(bonus.pct(), 10);
  EXPECT_FLOAT_EQ(bonus.paraB(), 22);
  // Slots 0 to 3 are A to D; a slot past them reads as 0.
  EXPECT_EQ(bonus.GetPara(4, true, 0, nullptr), 0);

  // A is 1 plus 1 per level. An asked level of 0 means the record's own, so level 2 gives 3;
  // asking for 4 replaces it and gives 5.
  HitActionData levels(5006, -1, {});
  EXPECT_FLOAT_EQ(levels.GetPara(0, false, 3, nullptr), 1);  // level -1 is level 0, whatever is asked
  levels.lv = 2;
  EXPECT_FLOAT_EQ(levels.GetPara(0, false, 0, nullptr), 3);
  EXPECT_FLOAT_EQ(levels.GetPara(0, false, 4, nullptr), 5);

  const HitActionData checks(5007, 0, {});
  struct Case {
    int slot;
    float in, out;
  };
  // Slot 1 has check kind 2, which rounds down but not below 1: 0.4 becomes 1 and 2.7 becomes 2.
  // Slot 0 has kind 1, which takes 2.1 up to 3 and -0.5 to 0. Slot 3 has no check set and slot 5
  // does not exist, so both leave the value alone.
  for (const Case c : {Case{1, 0.4f, 1}, Case{1, 2.7f, 2}, Case{0, -0.5f, 0}, Case{0, 2.1f, 3}, Case{2, 0.2f, 1},
                       Case{3, 2.7f, 2.7f}, Case{5, 2.7f, 2.7f}}) {
    // CheckPara changes its argument in place, so it works on a copy of the input.
    float p = c.in;
    checks.CheckPara(p, c.slot);
    EXPECT_FLOAT_EQ(p, c.out) << "slot " << c.slot << " " << c.in;
  }
}

TEST_F(RecordTest, DisplayTextsFollowTheirKind) {
  // Kind 1 shows a percentage with one decimal, 0.1234 as 12.3%; kind 3 drops the sign of -2.5; C
  // sets no kind, and its 3.9 is cut to 3. D's kind 7 is unknown and gives the error text, and
  // slot 6 has no parameter.
  const HitActionData h(5008, 0, {});
  EXPECT_EQ(h.GetShowPara(0, false, 0, nullptr), "12.3%");
  EXPECT_EQ(h.GetShowPara(1, false, 0, nullptr), "2.5");
  EXPECT_EQ(h.GetShowPara(2, false, 0, nullptr), "3");
  EXPECT_EQ(h.GetShowPara(3, false, 0, nullptr), "[错误配置]");
  EXPECT_EQ(h.GetShowPara(6, false, 0, nullptr), "0");
  // 2.25 is exact in binary, so this is a true tie; printf-style rounding to even would give 2.2.
  EXPECT_EQ(HitActionData(5009, 0, {}).GetShowPara(0, false, 0, nullptr), "2.3");  // the half away from zero
}

TEST_F(RecordTest, TheDescriptionShowsBaseValuesBonusesAndChanges) {
  // A is 0.5 and follows attribute 5, so the base shows as 50.0% and the bonus value in brackets
  // as 0.5 × 1.2 = 60.0%. B has no attribute and shows a single number.
  PlayerData::treasuresAttr().SetAttr(5, 0.2f);
  const HitActionData h(5010, 0, {});
  const std::string plain = "伤害<color=#FFB400>50.0%(60.0%)</color>，持续<color=#FFB400>3.0</color>秒[E]";
  EXPECT_EQ(h.Describe(0, nullptr, nullptr), plain);
  TreasuresAttr same;
  same.SetAttr(5, 0.2f);
  // A second set asks for a comparison with the first, null again standing for the player's. Equal
  // values leave the text without an arrow.
  EXPECT_EQ(h.Describe(0, nullptr, &same), plain);
  TreasuresAttr more;
  // 0.5 × 1.4 = 70.0%, a rise from the player's 60.0%, shown in green.
  more.SetAttr(5, 0.4f);
  EXPECT_EQ(h.Describe(0, nullptr, &more),
            "伤害<color=#FFB400>50.0%(<color=#00FF00>60.0% -> 70.0%</color>)</color>，持续<color=#FFB400>3.0</color>"
            "秒[E]");
  const TreasuresAttr less;
  // With both sets given, the player's 0.2 plays no part: the bonus falls from 70.0% to the bare
  // 50.0%, shown in red.
  EXPECT_EQ(h.Describe(0, &more, &less),
            "伤害<color=#FFB400>50.0%(<color=#FF0000>70.0% -> 50.0%</color>)</color>，持续<color=#FFB400>3.0</color>"
            "秒[E]");
  EXPECT_FALSE(log.HasError(""));
}

}  // namespace
}  // namespace treasures_test
