// The roll of a random treasure over small tables: the rank from the stage's rates or as given,
// the id from the rows allowed at that rank, weighted by type, and the fallback.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/treasures/treasure_tables.hpp"

namespace treasures_test {
namespace {

// Rows 10 weapon, 20 shuriken, 30 ninjutsu, 40 dash and 50 extra skill drop from rank 0, 60
// (type 5) from rank 3; the fallback 6001 never drops on its own. Stage rates: 0 gives rank 0
// only, 1 ranks 1 and 4, 2 rank 2 only, 3 no weight at all, 4 no row, 5 rank 5 only.
class DropTest : public TreasureTables {
 protected:
  // The rows and rates must be written before Configs::Clear, so that the lookups in each test
  // meet these small tables. The fixed seed makes every run draw the same sequence.
  void SetUp() override {
    TreasureTables::SetUp();
    eng::Random::Seed(37);
    // qua becomes the lowest rank at which a row may drop. Ranks end at 5, so 6001 with qua 9
    // stays out of the ordinary draw at any rank.
    auto row = [](int id, int type, int qua, int attrID, int effetID = 0, int skill = 0) {
      return RowJson(TreasureColumns(id, type, attrID, effetID, skill), {{"qua", std::to_string(qua)}});
    };
    Write("Config/Treasures/Treasures", Table({{10, row(10, 0, 0, 0)},
                                               {20, row(20, 1, 0, 1)},
                                               {30, row(30, 2, 0, 0)},
                                               {40, row(40, 3, 0, -1, 1)},
                                               {50, row(50, 4, 0, -1, 0, 5001)},
                                               {60, row(60, 5, 3, 2)},
                                               {6001, row(6001, 5, 9, 2)}}));
    // A weight's position in the list is its rank, and the weights need not sum to 1: stage 1
    // holds 1 and 3, while stages 2 and 5 hold a single 7 and a single 2.5.
    auto rates = [](int stage, const std::string& weights) {
      return "{\"stage\": " + std::to_string(stage) + ", \"rates\": " + weights + "}";
    };
    Write("Config/Treasures/TreasuresRate", Table({{0, rates(0, "[1, 0, 0, 0, 0, 0]")},
                                                   {1, rates(1, "[0, 1, 0, 0, 3, 0]")},
                                                   {2, rates(2, "[0, 0, 7, 0, 0, 0]")},
                                                   {3, rates(3, "[0, 0, 0, 0, 0, 0]")},
                                                   {5, rates(5, "[0, 0, 0, 0, 0, 2.5]")}}));
    Configs::Clear();
  }
  // Both worn lists are reached through static calls and outlive the fixture. Left filled, they
  // would carry worn treasures into the next test, where a fusion-worn id is barred from the roll.
  void TearDown() override {
    TreasuresManager::treasureFusionDic().Clear();
    TreasuresManager::treasureDic().Clear();
    TreasureTables::TearDown();
  }
  eng::LogCapture log;
};

TEST_F(DropTest, TheRankComesFromTheStagesRatesOrAsGivenAndTheIdFromTheRowsAllowedThere) {
  // A targetLv of -1 asks for a rank from the stage's rates; other values are ranks, clamped to 0
  // to 5. So stage 5 with -2 must give 0, although its rates know rank 5 alone.
  struct Case {
    const char* what;
    int stage, targetLv;
    std::vector<int> fusionWorn, worn;
    std::set<int> ranks;  // every rank drawn, each at least once
    std::set<int> ids;    // every id drawn, each at least once
    // Null means that the case must log no error.
    const char* error = nullptr;
  };
  // Row 60 needs rank 3, so ranks 0 to 2 share this set and ranks 3 to 5 the next one. Stage 1
  // expects the larger set because its draws at rank 4 let row 60 in, though those at rank 1 do
  // not.
  const std::set<int> rankZero = {10, 20, 30, 40, 50};
  const std::set<int> rankThree = {10, 20, 30, 40, 50, 60};
  const Case cases[] = {
      {"stage 9 reads the row of stage 5", 9, -1, {}, {}, {5}, rankThree},
      {"stage -3 reads the row of stage 0", -3, -1, {}, {}, {0}, rankZero},
      {"a row of one weight always gives its rank", 2, -1, {}, {}, {2}, rankZero},
      {"only ranks of a weight are drawn", 1, -1, {}, {}, {1, 4}, rankThree},
      {"a row without weights gives rank 0", 3, -1, {}, {}, {0}, rankZero},
      {"a missing row is logged and gives rank 0", 4, -1, {}, {}, {0}, rankZero, "no TreasuresRate row for stage 4"},
      {"a given rank stands whatever the rates", 0, 3, {}, {}, {3}, rankThree},
      {"a given rank above 5 is 5", 0, 7, {}, {}, {5}, rankThree},
      {"a given rank below 0 is 0", 5, -2, {}, {}, {0}, rankZero},
      {"with nothing allowed the roll gives 6001", 0, 0, {10, 20, 30, 40, 50}, {}, {0}, {6001}},
      {"with every row fusion-worn but one, that one", 0, 3, {10, 20, 30, 40, 50}, {}, {3}, {60}},
      {"a fusion-worn treasure stays out, a worn one does not", 0, 0, {10}, {20}, {0}, {20, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log and both worn lists start empty for each case; a fusion-worn id left from the case
    // before would be missing from the drawn set.
    log.Clear();
    TreasuresManager::treasureFusionDic().Clear();
    TreasuresManager::treasureDic().Clear();
    for (int id : c.fusionWorn) FusionSaveData::SetEquip(std::make_shared<TreasuresData>(id, 0), -1);
    // This list is keyed by the treasure's type, read from its row: 20 goes in under type 1.
    for (int id : c.worn)
      TreasuresManager::treasureDic().Set(Configs::treasures.Item(id)->type, std::make_shared<TreasuresData>(id, 0));
    std::set<int> ranks, ids;
    // The draws must be many enough to show each allowed id. At rank 0 the rarest, row 50, has 1
    // chance in 17, so 400 draws miss it less than once in ten billion.
    for (int i = 0; i < 400; ++i) {
      const auto t = TreasuresManager::GetRandomItem(c.stage, c.targetLv);
      ASSERT_NE(t, nullptr);
      ranks.insert(t->lv);
      ids.insert(t->id);
      ASSERT_NE(t->attr, nullptr) << "a new treasure is rolled";
    }
    EXPECT_EQ(ranks, c.ranks);
    EXPECT_EQ(ids, c.ids);
    if (c.error) {
      EXPECT_TRUE(log.HasError(c.error));
    } else {
      // The streamed text is evaluated only when the check fails, so front() is not called on an
      // empty log.
      EXPECT_FALSE(log.HasError("")) << log.Lines().front().text;
    }
  }
}

TEST_F(DropTest, WeaponsShurikenNinjutsuDashAndOtherRowsComeThreeFourFourFiveToOne) {
  constexpr int kDraws = 100000;
  std::map<int, int> counts;
  // The rank is given as 0, which leaves row 60 out and makes the id the one thing that varies.
  for (int i = 0; i < kDraws; ++i) ++counts[TreasuresManager::GetRandomItem(0, 0)->id];
  // The parts add up to 17, so row 40 should take 5/17, about 0.294 of the draws, and row 50 about
  // 0.059.
  const std::map<int, double> share = {{10, 3}, {20, 4}, {30, 4}, {40, 5}, {50, 1}};
  // The loop below visits the expected ids alone; this check catches an extra one.
  ASSERT_EQ(counts.size(), share.size());
  // The tolerance of 0.005 is over three standard deviations for the largest share, yet far below
  // the 1/17 between neighbouring weights.
  for (const auto& [id, parts] : share)
    EXPECT_NEAR(static_cast<double>(counts[id]) / kDraws, parts / 17, 0.005) << "row " << id;
}

}  // namespace
}  // namespace treasures_test
