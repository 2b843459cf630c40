// Rolling a treasure over small tables: the story paper, curses, attribute counts and states,
// dash effects, hit actions, prices, copies, reloads, missing rows and the weighted pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/weighted_pick.hpp"
#include "tests/game/treasures/treasure_tables.hpp"

namespace treasures_test {
namespace {

// Drives TreasuresData::Create over the small tables that TreasureTables writes, and checks the
// invariants of what comes back: list sizes, distinct ids, state order and values worked out from
// the table columns. Most tests create hundreds of treasures through Roll, so a rule that breaks
// only on some draws still shows. Tests that need a curse call Talent first, because the talent
// has to be in the tables and the save before Create runs. Later tests alter a finished record by
// hand and watch Copy, ReLoad and the prices respond; the last one exercises WeightedPick alone.
class RollTest : public TreasureTables {
 protected:
  void SetUp() override {
    TreasureTables::SetUp();
    // A fixed seed makes every run draw the same sequence, so the statistical tests below can't
    // fail by chance from one run to the next.
    eng::Random::Seed(20);
  }
  // `n` treasures of row `id` at rank `lv`.
  static std::vector<std::shared_ptr<TreasuresData>> Roll(int id, int lv, int n) {
    std::vector<std::shared_ptr<TreasuresData>> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(TreasuresData::Create(id, lv));
    return out;
  }
  // Collects what is logged during a test, so that a test can check which error a bad record or a
  // missing row raised.
  eng::LogCapture log;
};

TEST_F(RollTest, TheStoryPaperRollsNothing) {
  auto paper = TreasuresData::Create(TreasuresData::bookID, 3);
  EXPECT_EQ(paper->attr, nullptr);
  EXPECT_TRUE(paper->attrIDList.empty());
  EXPECT_TRUE(paper->dashList.empty());
  EXPECT_TRUE(paper->hitActionDataList.empty());
  EXPECT_FALSE(paper->isDamnation);
  EXPECT_EQ(paper->damnationIndex, -1);
  // The paper has no table row, so data() is null and ReLoad must cope with that.
  EXPECT_EQ(paper->data(), nullptr);
  paper->ReLoad();
  EXPECT_EQ(paper->attr, nullptr);
  EXPECT_FALSE(log.HasError(""));
}

TEST_F(RollTest, RankZeroAndDashTreasuresAreNeverCursed) {
  for (const auto& t : Roll(10, 0, 300)) {
    ASSERT_FALSE(t->isDamnation);
    ASSERT_EQ(t->attrIDList, (eng::List<int>{5}));  // its inherent attribute alone
    ASSERT_TRUE(t->hitActionDataList.empty());
  }
  // From here Create curses row 10 every time, while row 30, the dash treasure, must still come
  // out clean.
  Talent(111, 1);  // every other treasure is cursed now
  for (const auto& t : Roll(30, 3, 100)) ASSERT_FALSE(t->isDamnation);
  for (const auto& t : Roll(10, 1, 100)) ASSERT_TRUE(t->isDamnation);
}

// Row 51 has no attribute group, so this measures the curse flag alone. With 100000 rolls the
// standard deviation is about 0.001, which makes the tolerance of 0.005 roughly five deviations
// wide.
TEST_F(RollTest, ElevenInAHundredAreCursedWithoutTheTalent) {
  int cursed = 0;
  constexpr int kRolls = 100000;
  for (int i = 0; i < kRolls; ++i) cursed += TreasuresData::Create(51, 1)->isDamnation ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(cursed) / kRolls, 0.11, 0.005);
}

TEST_F(RollTest, TheAttributeCountFollowsRankAndType) {
  struct Case {
    int id, lv;
    std::size_t count;  // random ones plus the inherent one
  };
  // Row 10 at rank 3 has two random attributes and the inherent 5, so 3. Row 50 at the same rank
  // has no inherent one (its group says -1), so 2. Row 51 names no group and stays at 0 even at
  // rank 5.
  const Case cases[] = {{10, 0, 1},   {10, 1, 2},   {10, 2, 2},   {10, 3, 3}, {10, 4, 4}, {10, 5, 5},
                        {2003, 1, 2}, {2003, 2, 3}, {2003, 5, 6}, {50, 3, 2}, {80, 5, 5}, {51, 5, 0}};
  for (const Case& c : cases)
    for (const auto& t : Roll(c.id, c.lv, 200)) {
      ASSERT_EQ(t->attrIDList.size(), c.count) << c.id << " rank " << c.lv;
      ASSERT_EQ(t->attrStateList.size(), c.count);
      // A set drops repeats, so its size equals the count only when no id was drawn twice.
      ASSERT_EQ(std::set<int>(t->attrIDList.begin(), t->attrIDList.end()).size(), c.count) << "no id twice";
      ASSERT_FALSE(std::count(t->attrIDList.begin(), t->attrIDList.end(), 9)) << "a NULL attribute";
    }
  // The group's inherent attribute is among its favoured ones too: it is given once, never drawn.
  for (const auto& t : Roll(70, 5, 200)) {
    ASSERT_EQ(t->attrIDList.size(), 5u);
    // Group 3 has 6 both as inherent and in its favoured list [6, 7]; a draw that didn't exclude
    // it would give a second 6.
    ASSERT_EQ(std::count(t->attrIDList.begin(), t->attrIDList.end(), 6), 1);
  }
}

// The states checked here are 0 for the inherent attribute, 1 for a favoured one, 2 for a plain
// one and 3 for the cursed one.
TEST_F(RollTest, StatesSortInheritedFavouredPlainAndTheCurseLast) {
  // Base plus step times rank: 0.1 + 0.02 × 3 = 0.16.
  const float base = 0.1f + 0.02f * 3;
  int plainSeen = 0;
  for (const auto& t : Roll(10, 3, 200)) {
    // Without the talent some rolls are still cursed, and those follow the other rules checked
    // further down.
    if (t->isDamnation) continue;
    ASSERT_EQ(t->attrIDList[0], 5);
    ASSERT_EQ(t->attrStateList[0], 0);
    ASSERT_TRUE(std::is_sorted(t->attrStateList.begin(), t->attrStateList.end()));
    for (std::size_t p = 0; p < t->attrIDList.size(); ++p) {
      const int id = t->attrIDList[p];
      const bool favoured = id == 1 || id == 2 || id == 5;
      ASSERT_EQ(t->attrStateList[p], id == 5 ? 0 : favoured ? 1 : 2);
      // A favoured or inherent attribute comes to 0.16 × 1.25 × 0.75 = 0.15, a plain one to 0.16 ×
      // 0.75 = 0.12.
      ASSERT_FLOAT_EQ(t->attr->GetAttr(id), base * (favoured ? 1.25f : 1.0f) * 0.75f);
      plainSeen += t->attrStateList[p] == 2 ? 1 : 0;
    }
  }
  // Guards against a hollow pass: without a single plain attribute drawn, the state 2 branch above
  // would never have been tested.
  EXPECT_GT(plainSeen, 0);

  Talent(111, 1);
  for (const auto& t : Roll(10, 3, 200)) {
    ASSERT_TRUE(t->isDamnation);
    const std::size_t last = t->attrIDList.size() - 1;
    ASSERT_EQ(t->damnationIndex, static_cast<int>(last));
    ASSERT_EQ(t->attrStateList[last], 3);
    const int cursedId = t->attrIDList[last];
    // The curse turns the value negative at half size: -0.075 for a favoured or inherent id, -0.06
    // for a plain one.
    ASSERT_FLOAT_EQ(t->attr->GetAttr(cursedId),
                    -0.5f * base * (cursedId == 1 || cursedId == 2 || cursedId == 5 ? 1.25f : 1.0f) * 0.75f);
    for (std::size_t p = 0; p < last; ++p) {
      ASSERT_LE(t->attrStateList[p], 1);  // lifted by the curse: inherent or raised
      ASSERT_FLOAT_EQ(t->attr->GetAttr(t->attrIDList[p]), base * 1.25f * 0.75f);
    }
  }
}

TEST_F(RollTest, DashTreasuresRollTheirGroupsEffects) {
  struct Case {
    int lv;
    std::size_t count;
  };
  // The dash table holds five effects, so rank 5 has to use up all of them without a repeat.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 5}})
    for (const auto& t : Roll(30, c.lv, 100)) {
      ASSERT_EQ(t->dashList.size(), c.count) << "rank " << c.lv;
      ASSERT_EQ(t->dashList[0]->id(), 0);  // the inherent one first
      std::set<int> ids;
      for (const auto& d : t->dashList) {
        ASSERT_EQ(d->lv, c.lv);
        ids.insert(d->id());
      }
      ASSERT_EQ(ids.size(), c.count);
      ASSERT_TRUE(t->attrIDList.empty());
    }
}

TEST_F(RollTest, HitActionsByTypeAndRank) {
  for (const auto& t : Roll(10, 1, 50)) ASSERT_TRUE(t->hitActionDataList.empty());
  for (const auto& t : Roll(10, 2, 50)) {
    ASSERT_EQ(t->hitActionDataList.size(), 1u);
    const auto& h = t->hitActionDataList[0];
    ASSERT_GE(h->id, 5001);
    ASSERT_LE(h->id, 5041);
    ASSERT_EQ(h->lv, 2);
    // The hit action points back to the treasure that carries it; lock() must give the same object
    // that Create returned.
    ASSERT_EQ(h->treasuresData.lock(), t);
  }
  for (const auto& t : Roll(2003, 5, 50)) {
    ASSERT_EQ(t->hitActionDataList.size(), 1u);
    // Row 2003 brings the hit action of its own id instead of one from the 5001 to 5041 range.
    ASSERT_EQ(t->hitActionDataList[0]->id, 2003);
  }
  for (const auto& t : Roll(40, 0, 50)) {
    ASSERT_EQ(t->hitActionDataList.size(), 1u);
    ASSERT_EQ(t->hitActionDataList[0]->id, 5001);
  }
  for (const auto& t : Roll(40, 3, 200)) {
    ASSERT_EQ(t->hitActionDataList.size(), 2u);
    ASSERT_EQ(t->hitActionDataList[0]->id, 5001);
    // The skill column gives 5001 first; the action added at rank 3 must not repeat it.
    ASSERT_NE(t->hitActionDataList[1]->id, 5001);
  }
}

TEST_F(RollTest, PricesByTypeRankAndTalent) {
  auto sword = TreasuresData::Create(10, 1);
  EXPECT_EQ(sword->truePrice(), 125);
  EXPECT_EQ(sword->sellPrice(), 50);
  EXPECT_EQ(sword->price(), 125);
  Talent(108, 0.1f);
  // A talent value of 0.1 takes a tenth off: 125 × 0.9 = 112.5, given as the whole number 112. The
  // same record is asked again, so price() reads the talent at the time of the call.
  EXPECT_EQ(sword->price(), 112);
  EXPECT_STREQ(sword->lvName(), "II");
  sword->lv = 9;  // a broken save: names and prices take rank VI
  EXPECT_STREQ(sword->lvName(), "VI");
  // Rank VI is index 5, whose cost in the table is 60 + 40 × 5 = 260.
  EXPECT_EQ(sword->truePrice(), 325);  // 1.25 × 260
}

TEST_F(RollTest, ACopySharesOnlyItsEffectRecords) {
  auto t = TreasuresData::Create(30, 3);
  // A dash treasure is given a hit action by hand, so one record has both kinds of entry to share.
  t->hitActionDataList.Add(std::make_shared<HitActionData>(5001, 3, t));
  auto c = t->Copy();
  ASSERT_NE(c->attr, t->attr);
  // The lists hold shared pointers, so equal lists mean that both treasures point at the same
  // effect objects.
  ASSERT_EQ(c->dashList, t->dashList);
  ASSERT_EQ(c->hitActionDataList, t->hitActionDataList);
  c->attr->SetAttr(24, 5);
  c->attrIDList.Add(24);
  // Emptying the copy's list must leave the original's three entries, since the list itself is the
  // copy's own.
  c->dashList.clear();
  EXPECT_NE(t->attr->GetAttr(24), 5);
  EXPECT_TRUE(t->attrIDList.empty());
  EXPECT_EQ(t->dashList.size(), 3u);
  // Shared entries mean that a cooldown set through the copy is seen through the original too.
  c->hitActionDataList[0]->cd = 2;
  EXPECT_EQ(t->hitActionDataList[0]->cd, 2);
}

TEST_F(RollTest, AReloadRecomputesFromTheTablesAndKeepsBrokenRecords) {
  Talent(111, 1);
  auto t = TreasuresData::Create(10, 4);
  // Taken by value, because the next line replaces the object behind t->attr. The blank one makes
  // sure that matching numbers can only come from ReLoad.
  const TreasuresAttr rolled = *t->attr;
  t->attr = std::make_shared<TreasuresAttr>();
  t->ReLoad();
  for (int id : t->attrIDList) EXPECT_FLOAT_EQ(t->attr->GetAttr(id), rolled.GetAttr(id)) << id;

  auto broken = TreasuresData::Create(10, 4);
  broken->attrStateList.pop_back();
  const auto kept = broken->attr;
  broken->ReLoad();
  // Compares pointers: with ids and states of different length, ReLoad must leave the old
  // attributes object in place.
  EXPECT_EQ(broken->attr, kept);
  EXPECT_TRUE(log.HasError("unequal attribute lists"));
  broken = TreasuresData::Create(10, 4);
  broken->id = 77;  // a row the tables lost
  broken->ReLoad();
  EXPECT_TRUE(log.HasError("has no Treasures row"));
}

TEST_F(RollTest, MissingRowsSkipTheirPartOfTheRoll) {
  auto lost = TreasuresData::Create(60, 3);
  EXPECT_TRUE(lost->attrIDList.empty());
  EXPECT_TRUE(log.HasError("no TreasuresAttr group 9"));
  auto unknown = TreasuresData::Create(99, 3);
  // Even for an id without a row, Create returns a treasure with an attributes object, so callers
  // can read attr.
  ASSERT_NE(unknown->attr, nullptr);
  EXPECT_TRUE(log.HasError("no Treasures row for treasure 99"));
}

TEST_F(RollTest, TheWeightedPickSortsByIdAndDrawsByWeight) {
  WeightedPick sorted({3, 1, 2}, {1, 2, 5});
  // Ids are kept in descending order and each weight moves with its id: 2 came with 5, so 5 is now
  // in the middle.
  EXPECT_EQ(sorted.ids(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(sorted.weights(), (std::vector<float>{1, 5, 2}));

  std::map<int, int> seen;
  constexpr int kDraws = 80000;
  // A fresh picker is built for each draw, because Pick removes what it returns and would change
  // the odds of the next draw.
  for (int i = 0; i < kDraws; ++i) ++seen[*WeightedPick({3, 1, 2}, {1, 2, 5}).Pick()];
  // The weights add up to 8, so the expected counts are 20000, 50000 and 10000.
  const std::map<int, double> expected = {{1, kDraws * 2 / 8.0}, {2, kDraws * 5 / 8.0}, {3, kDraws * 1 / 8.0}};
  double chi2 = 0;
  for (const auto& [id, e] : expected) chi2 += std::pow(seen[id] - e, 2) / e;
  EXPECT_LT(chi2, 13.8);  // two degrees of freedom, p = 0.001

  // Picks share out what is left; a barred id is walked past.
  WeightedPick rest({1, 2}, {1, 1});
  EXPECT_EQ(rest.Pick(2), 1);
  // Only the barred 2 is left, so nothing is returned, and 2 stays in the picker for the unbarred
  // call that follows.
  EXPECT_FALSE(rest.Pick(2));
  EXPECT_EQ(rest.Pick(), 2);
  EXPECT_TRUE(rest.empty());
}

}  // namespace
}  // namespace treasures_test
