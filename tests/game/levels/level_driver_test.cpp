// The generator driver on the fixture catalogue: its ends, its counters and waits, the overlap
// test, retries after a scene change, and a generated stage saved and rebuilt.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/serialize_helper.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/level_rows.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "tests/game/levels/level_fixture.hpp"

// Runs LevelManager's stage generator through CreateLevel, LoadLevel and single attempts, and
// reads the outcome from its static lists and counters, the log, and the objects under terrain and
// team2. LevelManager::authoring picks the mode: when true, waits run at once and no battle
// starts; when false, a wait becomes an action that GameManager::FixedStepWork runs later. Seeding
// eng::Random before an attempt repeats the same layout, which is how a test gets the outcome it
// needs. The state is static, so a test with two phases sets the counters and the mode again
// between them.
int LevelGeneratorAccess::Best() { return static_cast<int>(LevelManager::BestFrontier()); }
// Passes on only the verdict; maxX is needed for the call and then dropped.
int LevelGeneratorAccess::Overlap() {
  float maxX = 0;
  return static_cast<int>(LevelManager::Overlaps(maxX));
}

namespace level_test {
namespace {

using LM = LevelManager;
// Outcomes of one attempt as plain ints, which must match what LevelGeneratorAccess::Attempt
// returns. kRule is a layout turned down by a rule, kPlace one that was built and then failed.
constexpr int kAccepted = 0, kRule = 1, kPlace = 3;

class DriverTest : public LevelWorld {
 protected:
  // The first seed from 1 whose first attempt ends in `outcome` in the current scene.
  static std::uint64_t SeedFor(int outcome) {
    // Seeding inside the loop makes every try independent of the ones before, so the seed found
    // gives the same outcome on its own. The attempt has used up random numbers by then, so a
    // caller must seed again before repeating it. The scene has to be chosen first, because the
    // outcome depends on it.
    for (std::uint64_t seed = 1; seed < 500; ++seed) {
      eng::Random::Seed(seed);
      if (LevelGeneratorAccess::Attempt() == outcome) return seed;
    }
    ADD_FAILURE() << "no seed gives outcome " << outcome;
    return 1;
  }
  // Fixed steps of the game manager, which run the delayed retries.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) GameManager::FixedStepWork();
  }
  // Counts log lines, so the result covers the time since the log was last cleared.
  int Registered() const { return log->Count("BattleManager: registered"); }
  int Rooms(int kind) const {
    int n = 0;
    for (const auto& link : LM::linkDataList) n += level_rows::TileType(*link->tileData) == kind;
    return n;
  }
};

TEST_F(DriverTest, AStageIsGrownCheckedBuiltAndFilled) {
  LM::CreateLevel();
  EXPECT_TRUE(log->HasOrdinary("Create:"));
  EXPECT_EQ(LM::loopCount, 0);
  ASSERT_NE(LM::startLink, nullptr);
  EXPECT_EQ(Rooms(level_rows::kEnd), 1);
  EXPECT_EQ(Rooms(level_rows::kElite), 1);
  EXPECT_EQ(terrain->children().size(), LM::linkDataList.size() + 1);
  EXPECT_GT(team2->children().size(), 0u) << "the rooms' markers made monsters";
  EXPECT_LE(static_cast<float>(LM::nowCount), LM::scene->maxRate * static_cast<float>(LM::scene->maxCount));
  EXPECT_EQ(Registered(), 0) << "authoring mode starts no battle";
}

TEST_F(DriverTest, AHandMadeStageKeepsItsRoomsAndStartsTheBattleOnce) {
  LM::authoring = false;
  for (const char* scene : {"Fix_Hand", "NoSuchScene"}) {
    SCOPED_TRACE(scene);
    LevelSaveData::body->nowScenenName = scene;
    // Without this the first round's registration would still be in the log and the second round
    // would count two.
    log->Clear();
    LM::CreateLevel();
    EXPECT_TRUE(log->HasOrdinary("CreateLevel:Rt"));
    EXPECT_EQ(Registered(), 1);
    EXPECT_EQ(LM::startLink, nullptr);
  }
  EXPECT_TRUE(log->HasOrdinary("\"NoSuchScene\" has no Scenes row; it runs as a hand-made stage"));
}

TEST_F(DriverTest, TheFrontierExpandsTheBestScoreAndTheEarliestOnTies) {
  auto room = [&](const char* name, POINT pos) { return Link(name, pos); };
  // The first two rooms tie at 100, so index 0 is right only if an equal score found later does
  // not replace the best one.
  LM::findList = {room("Fix_Hall_A", {0, 1}), room("Fix_Hall_B", {1, 0}), room("Fix_Cross", {3, 0})};
  EXPECT_EQ(LevelGeneratorAccess::Best(), 0) << "200 - 100 twice: the first wins";
  // Added last, at index 3, so it can win only by a higher score and not by its place in the list.
  LM::findList.push_back(room("Fix_Shaft", {0, -1}));
  EXPECT_EQ(LevelGeneratorAccess::Best(), 3) << "three sides one cell away";
}

TEST_F(DriverTest, TheRoomCountLimitAcceptsItsEqualAndRejectsOneMore) {
  const std::uint64_t seed = SeedFor(kAccepted);
  // SeedFor stops right after the accepted attempt, so nowCount still holds that stage's rooms.
  const int placed = LM::nowCount;
  for (int limit : {placed, placed - 1}) {
    SCOPED_TRACE(limit);
    EditScene("Fix_Straight", [&](CFGName::Scenes& s) {
      // The limit is maxRate times maxCount, and dividing by 4 is exact in binary. For 7 rooms, 7
      // / 4 is 1.75 and 1.75 * 4 is 7 again, so the equal case is not blurred by rounding.
      s.maxRate = static_cast<float>(limit) / 4.0f;
      s.maxCount = 4;
    });
    LM::maxL = 6;  // the rules still aim at the fixture's 6 rooms
    // The same seed grows the same layout in both rounds, so only the limit can change the
    // verdict.
    eng::Random::Seed(seed);
    EXPECT_EQ(LevelGeneratorAccess::Attempt(), limit == placed ? kAccepted : kRule);
  }
}

TEST_F(DriverTest, LayoutRuleFailuresWaitAtEveryFiftiethAndEndInTheFallback) {
  UseScene("Fix_Never");  // dirCount [0, 1]: every layout is rejected
  LM::authoring = false;
  LM::CreateLevel();
  // The first fifty failures run inside the call itself; then one retry is queued and the call
  // returns.
  EXPECT_EQ(LM::loopCount, 50);
  EXPECT_EQ(GameManager::actionList().size(), 1u);
  Steps(3);
  EXPECT_GE(LM::loopCount, 100);
  EXPECT_EQ(LM::loopCount % 50, 0);

  // Outside play the waits run at once and the search ends after 3000 failures.
  GameManager::ResetForTests();
  LM::authoring = true;
  // The counters are static and still hold the first half's failures, so they are zeroed for the
  // search to count its full 3000.
  LM::loopCount = 0;
  LM::failCount = 0;
  log->Clear();
  LM::CreateLevel();
  EXPECT_TRUE(log->HasError("3000 failed attempts ended the search in scene \"Fix_Never\" (catalogue \"Tile_Fix\")"));
  EXPECT_TRUE(log->HasOrdinary("the fallback stage of \"Tile_Fix\" is built"));
  EXPECT_EQ(LM::fallbackCount, 1);
  EXPECT_EQ(LM::loopCount, 0);
  // The fallback: a chain to the right from the first start room, capped, with monsters.
  ASSERT_NE(LM::startLink, nullptr);
  EXPECT_EQ(LM::startLink->tileData->name, "Fix_Start");
  EXPECT_EQ(Rooms(level_rows::kEnd), 1);
  EXPECT_EQ(Rooms(level_rows::kElite), 1);
  // The chain itself only grows to the right, so -1 leaves space for no more than a cap on the
  // left.
  for (const auto& link : LM::linkDataList) EXPECT_GE(link->pos.x, -1) << link->tileData->name;
  EXPECT_GT(team2->children().size(), 0u);
  EXPECT_EQ(LevelGeneratorAccess::Overlap(), 0);
}

TEST_F(DriverTest, OverlapFailuresWaitAndTheThousandthGivesUpToTheFallback) {
  UseScene("Fix_TooShort");  // no stage reaches it: every built layout fails like an overlap
  const std::uint64_t seed = SeedFor(kPlace);
  LM::authoring = false;
  eng::Random::Seed(seed);
  // One failure takes the count to 999, one short of giving up. As 999 is no multiple of 50, the
  // queued action also shows that this kind of failure waits each time, unlike a layout rule
  // failure.
  LM::loopCount = 998;
  LM::CreateLevel();
  EXPECT_EQ(LM::loopCount, 999);
  EXPECT_FALSE(log->HasError("OverCater"));
  EXPECT_EQ(GameManager::actionList().size(), 1u) << "the retry waits a frame";

  GameManager::ResetForTests();
  LM::authoring = true;
  eng::Random::Seed(seed);
  // The same seed fails the same way, and this time the failure is the thousandth.
  LM::loopCount = 999;
  LM::CreateLevel();
  EXPECT_TRUE(log->HasError("OverCater"));
  EXPECT_TRUE(log->HasError("the generator gave up (OverCater) in scene \"Fix_TooShort\""));
  EXPECT_EQ(LM::fallbackCount, 1);
  EXPECT_GT(terrain->children().size(), 3u);
}

TEST_F(DriverTest, RoomsOnOnePlaceOrTouchingOverlapButSideBySideDoNot) {
  // Puts a room down twice over, as link data with its position and as an object under terrain at
  // the same place, so that the two agree.
  auto place = [&](float x, float y) {
    LM::LinkPtr link = Link("Fix_Hall_A", {});
    link->locaPos = std::make_shared<MyVector3>(x, y, 0.0f);
    eng::SceneObject* room = ObjectPool::Instantiate("Fix_Hall_A", terrain);
    room->transform.SetLocalPosition({x, y, 0});
  };
  struct Case {
    const char* what;
    eng::Vec2 second;
    int overlap;
  };
  // The hall is painted 12 cells wide. A second one at x 12 starts just past the first, while one
  // at x 11 shares a single column with it, and that already counts as an overlap.
  const Case cases[] = {{"side by side", {12, 0}, 0},
                        {"one on the other", {0, 8}, 0},
                        {"on one place", {0, 0}, 1},
                        {"touching", {11, 0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A room left at the origin by the case before would overlap the next case's first room.
    Sundries::ChildClear(&terrain->transform, true);
    place(0, 0);
    place(c.second.x, c.second.y);
    EXPECT_EQ(LevelGeneratorAccess::Overlap(), c.overlap);
  }
}

TEST_F(DriverTest, ARetryDoesNothingOnceItsSceneIsGone) {
  UseScene("Fix_Never");
  LM::authoring = false;
  LM::CreateLevel();
  long attempts = LM::attemptCount;
  Steps(1);
  ASSERT_GT(LM::attemptCount, attempts) << "the retry runs while its scene stands";
  ASSERT_EQ(GameManager::actionList().size(), 1u);
  attempts = LM::attemptCount;
  eng::DestroyNow(terrain);
  // The new object has the old one's name, so a retry that looked its terrain up by name would
  // carry on here. It must be tied to the object it started with.
  terrain = eng::SceneObject::Create("Terrain");
  Steps(3);
  EXPECT_EQ(LM::attemptCount, attempts);
  EXPECT_EQ(terrain->children().size(), 0u);
}

TEST_F(DriverTest, AttemptsThatCannotGoOnAreRejectedWithALog) {
  // Growth that never closes: no end room before 1000 rooms, so 100 expansions leave a frontier.
  EditScene("Fix_Straight", [](CFGName::Scenes& s) { s.maxCount = 1000; });
  EXPECT_EQ(LevelGeneratorAccess::Attempt(), kRule);
  // Compares the whole text, since a search for "a" inside the lines would match nearly every one.
  int a = 0;
  for (const auto& line : log->Lines()) a += line.channel == eng::LogChannel::Error && line.text == "a";
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(log->HasOrdinary("attempt rejected: growth stopped after 100 expansions with"));
  // A catalogue room without a Levels row.
  UseScene("Fix_Broken");
  EXPECT_EQ(LevelGeneratorAccess::Attempt(), kRule);
  EXPECT_TRUE(log->HasOrdinary("attempt rejected: room \"Fix_Ghost\" has no Levels row"));
}

TEST_F(DriverTest, EachCatalogueIsCheckedOnceAndItsFaultsNamed) {
  UseScene("Fix_Broken");
  // Two calls tell the messages apart: those of the catalogue check appear once, those of each
  // call twice.
  for (int i = 0; i < 2; ++i) LM::CreateLevel();
  const char* faults[] = {
      "\"Tile_Broken\": room \"Fix_Ghost\" has no Levels row",
      "\"Tile_Broken\": room \"Fix_Ghost\" has no template",
      "room \"Fix_Hall_A\" is painted 12 cells wide, listed 20",
      "has no elite room (tileType 4)",
      "no cap fits a TOP opening of extent 2",
      "no cap fits a BACK opening of extent 3",
  };
  for (const char* fault : faults) EXPECT_EQ(log->Count(fault), 1) << fault;
  EXPECT_FALSE(log->HasError("no cap fits a FRONT opening"));
  // The check names the missing fallback once; each call that gives up names it again.
  EXPECT_EQ(log->Count("no fallback stage can be built: no elite room"), 3);
  EXPECT_EQ(log->Count("cannot build even the fallback stage"), 2);
  EXPECT_EQ(LM::attemptCount, 0) << "a catalogue without a fallback is not searched";
}

TEST_F(DriverTest, ACatalogueThatCannotBuildEvenTheFallbackIsNamed) {
  UseScene("Fix_Missing");
  LM::CreateLevel();
  EXPECT_TRUE(log->HasError("catalogue \"Tile_Missing\": cannot be read"));
  EXPECT_TRUE(log->HasError("cannot build even the fallback stage; back to \"Login\""));
  // An unreadable catalogue ends the call before the search, so no attempt is counted.
  EXPECT_EQ(LM::attemptCount, 0);
}

TEST_F(DriverTest, ASavedStageIsRebuiltWithTheSameRoomsAtTheSamePlaces) {
  LM::CreateLevel();
  std::map<std::string, eng::Vec3> built;
  auto snapshot = [&] {
    std::vector<std::pair<std::string, eng::Vec3>> rooms;
    // Rooms already destroyed can still be listed under terrain and must not count. The list keeps
    // child order, so the rebuilt stage has to create its rooms in the same order too.
    for (const auto& child : terrain->children())
      if (!child->IsDestroyed()) rooms.emplace_back(child->name, child->transform.localPosition);
    return rooms;
  };
  const auto before = snapshot();
  SaveManager::RegisterTypes();
  auto save = std::make_shared<SaveManager>();
  // Only the start link is handed over; the other rooms are saved because they are reached through
  // its neighbours.
  save->levelSaveData->startLink = LM::startLink;
  const auto bytes = SerializeHelper::SerializeToBinary(save);
  // Clears the generator's own state, so the rebuild can draw only on what was read back from the
  // bytes.
  LM::ResetForTests();
  LM::authoring = true;
  Frames(1);
  auto read = SerializeHelper::DeserializeWithBinary<SaveManager>(bytes);
  ASSERT_TRUE(read.Ok()) << read.Error();
  LM::startLink = read.Value()->levelSaveData->startLink;
  LM::LoadLevel();
  EXPECT_EQ(snapshot(), before);
  // One record per catalogue room, shared by its links; every neighbour points back.
  std::map<std::string, const LevelTileData*> tiles;
  for (const auto& link : Reachable(LM::startLink)) {
    // emplace keeps the first record stored under a name, so every later link with that name is
    // compared with it. It compares pointers, not contents: two equal copies of one record would
    // fail.
    auto it = tiles.emplace(link->tileData->name, link->tileData.get()).first;
    EXPECT_EQ(it->second, link->tileData.get()) << link->tileData->name;
    EXPECT_TRUE(link->isCreate);
    for (auto dir : {LevelDirEnums::FRONT, LevelDirEnums::TOP, LevelDirEnums::DOWN, LevelDirEnums::BACK}) {
      if (auto next = link->Side(dir).get()) {
        EXPECT_EQ(next->Side(LM::Opposite(dir)).get(), link);
      }
    }
  }
}

}  // namespace
}  // namespace level_test
