// The wallet: counters before and after set-up, listeners, the amount text, how drops split
// into coins, and when delayed pickups appear.
#include "game/framework/asset_manager.hpp"

#include <climits>
#include <string>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/assert.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/gold_entity.hpp"
#include "tests/support/game_world.hpp"

namespace {

using Counts = std::array<int, 4>;

// The classic split, step by step as it was first written, with a kind-2 coin worth
// `nextCount` and a kind-4 coin worth 100 × `nextCount`: the reference for `nextCount` 10.
Counts ClassicSplit(int num, int nextCount) {
  int q = num / nextCount, c3 = 0, c4 = 0;
  while (q > 11) {
    num -= 100;
    if (++c3 > nextCount + 1) {
      ++c4;
      c3 -= nextCount;
    }
    q = num / nextCount;
  }
  return {num - q * nextCount, q, c3, c4};
}

int Paid(const Counts& c) { return c[0] + 10 * c[1] + 100 * c[2] + 1000 * c[3]; }

class AssetManagerTest : public testing_support::GameWorld {
 protected:
  // Records every change a listener hears.
  struct Recorder {
    std::vector<std::pair<AssetType, int>> heard;
    AssetListener listener() {
      return AssetListener::Once([this](AssetType t, int n) { heard.emplace_back(t, n); });
    }
  };
};

TEST_F(AssetManagerTest, TheWalletBeforeAndAfterItsSetUp) {
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 0);
  EXPECT_TRUE(log->HasError("AssetManager: the wallet has no gold yet (GetAsset before init)"));
  Recorder r;
  AssetManager::AddEvent(r.listener());
  AssetManager::AddAsset(AssetType::soul, 5);
  EXPECT_TRUE(log->HasError("AssetManager: the wallet has no soul yet (AddAsset 5 before init)"));
  EXPECT_TRUE(r.heard.empty());
  EXPECT_EQ(AssetManager::asset->Count(), 0);

  // Amounts already held stay; every key is made.
  AssetManager::asset->Set(1, 40);
  AssetManager::init(false);
  EXPECT_TRUE(AssetManager::isInit);
  EXPECT_EQ(AssetManager::asset->Count(), 3);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 40);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 0);

  // Once set up, only a forced set-up fills a wallet that lost keys (a loaded one, say).
  AssetManager::asset = std::make_shared<eng::Dictionary<int, int>>();
  AssetManager::init(false);
  EXPECT_EQ(AssetManager::asset->Count(), 0);
  AssetManager::init(true);
  EXPECT_EQ(AssetManager::asset->Count(), 3);

  // Listeners hear the change, not the total; Clear tells nobody.
  AssetManager::AddAsset(AssetType::gold, 120);
  AssetManager::AddAsset(AssetType::gold, -50);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 70);
  AssetManager::Clear(AssetType::gold);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 0);
  using H = std::vector<std::pair<AssetType, int>>;
  EXPECT_EQ(r.heard, (H{{AssetType::gold, 120}, {AssetType::gold, -50}}));
}

void Noted(AssetType, int) {}

TEST_F(AssetManagerTest, ListenersAreListedOnceAndMayChangeTheListWhileCalled) {
  AssetManager::init(true);
  // The same static function, or the same operation of one object, is listed once.
  AssetManager::AddEvent(AssetListener::Static(&Noted));
  AssetManager::AddEvent(AssetListener::Static(&Noted));
  EXPECT_EQ(AssetManager::upEventList.size(), 1u);
  AssetManager::RemoveEvent(AssetListener::Static(&Noted));
  AssetManager::RemoveEvent(AssetListener::Static(&Noted));
  EXPECT_TRUE(AssetManager::upEventList.empty());

  std::vector<std::string> calls;
  AssetListener last = AssetListener::Once([&](AssetType, int) { calls.push_back("last"); });
  AssetListener late = AssetListener::Once([&](AssetType, int) { calls.push_back("late"); });
  AssetListener first = AssetListener::Once([&](AssetType, int n) {
    calls.push_back("first");
    if (n == 1) {
      AssetManager::RemoveEvent(last);  // removed during the walk: not called any more
      AssetManager::AddEvent(late);     // added during it: hears the next change
    }
  });
  // A listener that takes itself off: its copy inside carries the same identity.
  AssetListener self = AssetListener::Once(nullptr);
  self.run = [&, id = self](AssetType, int) {
    calls.push_back("self");
    AssetManager::RemoveEvent(id);
  };
  AssetManager::AddEvent(first);
  AssetManager::AddEvent(self);
  AssetManager::AddEvent(last);
  AssetManager::AddAsset(AssetType::gold, 1);
  AssetManager::AddAsset(AssetType::gold, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first", "late"}));
}

TEST_F(AssetManagerTest, AListenerWhoseObjectIsGoneIsSkippedAndDropped) {
  AssetManager::init(true);
  struct Hud : eng::Component {
    int heard = 0;
    void On(AssetType, int n) { heard += n; }
  };
  auto* o = eng::SceneObject::Create("Hud");
  Hud* hud = o->Add<Hud>();
  AssetManager::AddEvent(AssetListener::Bind<&Hud::On>(hud));
  AssetManager::AddEvent(AssetListener::Bind<&Hud::On>(hud));
  EXPECT_EQ(AssetManager::upEventList.size(), 1u);
  AssetManager::AddAsset(AssetType::soul, 3);
  EXPECT_EQ(hud->heard, 3);
  eng::DestroyNow(o);
  AssetManager::AddAsset(AssetType::soul, 3);
  EXPECT_TRUE(AssetManager::upEventList.empty());
}

TEST_F(AssetManagerTest, GetPrice) {
  struct Case {
    int num;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234, "1,234"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {INT_MAX, "2,147,483,647"},
      {-7, "-7"},
      {-150, "-150"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-1234, "-1,234"},
      {-123456, "-123,456"},
      {INT_MIN, "-2,147,483,648"},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetManager::GetPrice(c.num), c.text) << c.num;
}

TEST_F(AssetManagerTest, SplitKeepsTheClassicCountsForTen) {
  struct Case {
    int num, nextCount;
    Counts counts;
  };
  const Case cases[] = {
      {123, 10, {3, 2, 1, 0}},
      {5000, 10, {0, 10, 9, 4}},
      {60, 10, {0, 6, 0, 0}},
      {119, 10, {9, 11, 0, 0}},
      {120, 10, {0, 2, 1, 0}},
      {1234, 10, {4, 3, 2, 1}},
      {0, 10, {0, 0, 0, 0}},
      {-40, 10, {0, 0, 0, 0}},
      // High rank: more kind-3 coins gather before they merge, and the coins pay what they are worth.
      {100, 40, {0, 10, 0, 0}},
      {500, 40, {0, 10, 4, 0}},
      {10000, 40, {0, 10, 39, 6}},
      {4199, 40, {9, 9, 41, 0}},
      {4299, 40, {9, 9, 32, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssetManager::Split(c.num, c.nextCount), c.counts) << c.num << " by " << c.nextCount;
    EXPECT_EQ(Paid(c.counts), std::max(c.num, 0)) << c.num;
  }
}

TEST_F(AssetManagerTest, EverySplitPaysExactlyItsAmount) {
  for (int num = 0; num <= 100000; ++num) {
    const Counts ten = AssetManager::Split(num, 10);
    ASSERT_EQ(ten, ClassicSplit(num, 10)) << num;
    ASSERT_EQ(Paid(ten), num) << num;
    const Counts forty = AssetManager::Split(num, 40);
    ASSERT_EQ(Paid(forty), num) << num;
    // Few coins of each kind: at most 9, 11 and nextCount + 1 of kinds 1 to 3.
    ASSERT_TRUE(forty[0] <= 9 && forty[1] <= 11 && forty[2] <= 41 && forty[3] >= 0) << num;
  }
  // The classic split paid less than the amount for 40.
  EXPECT_EQ(Paid(ClassicSplit(10000, 40)), 3700);
  eng::ScopedThrowingAsserts asserts;
  EXPECT_THROW(AssetManager::Split(100, 5), eng::AssertionFailure);
}

// Drops into a bare scene, stepping the game manager's fixed-step work by hand.
class DropTimingTest : public AssetManagerTest {
 protected:
  void SetUp() override {
    AssetManagerTest::SetUp();
    for (const char* name : {"CoinBase", "Coin_1", "Coin_2", "Coin_3", "Coin_4", "Soul_1"}) {
      std::string lower = name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      ObjectPool::nameDic.Add(lower, std::string("Prefabs/Pickups/") + name);
    }
    Scene("Level_A");
  }
  static void Scene(const std::string& name) {
    eng::Scene::Activate(
        eng::Scenes::Build(name, R"({"objects": [{"name": "BattleObjects", "children": [{"name": "Coins"}]}]})"));
  }
  // Kinds of the pickups in the scene, in spawn order.
  static std::vector<int> Kinds() {
    std::vector<int> out;
    for (GoldEntity* g : eng::Scene::FindAll<GoldEntity>()) out.push_back(g->type);
    return out;
  }
  // Seconds of game time at which each pickup appeared, over `seconds` of fixed steps.
  std::vector<float> AppearTimes(float seconds) {
    std::vector<float> times(Kinds().size(), 0.0f);
    const int steps = static_cast<int>(seconds / eng::Clock::fixedDelta + 0.5f);
    for (int i = 1; i <= steps; ++i) {
      GameManager::FixedStepWork();
      for (std::size_t n = Kinds().size(); times.size() < n;)
        times.push_back(static_cast<float>(i) * eng::Clock::fixedDelta);
      if (on) on(i);
    }
    return times;
  }
  std::function<void(int)> on;  // after each step
};

TEST_F(DropTimingTest, PickupsAppearAtOnceOrOneEveryTenthOfASecond) {
  struct Case {
    const char* what;
    bool coin;
    int num;
    bool isDelay;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"souls at once", false, 3, false, {10, 10, 10}},
      {"delayed souls", false, 3, true, {10, 10, 10}},
      {"no souls", false, 0, true, {}},
      {"fewer than none", false, -2, false, {}},
      {"coins at once, smallest first", true, 123, false, {1, 1, 1, 2, 2, 3}},
      {"delayed coins", true, 123, true, {1, 1, 1, 2, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene("Level_A");
    GameManager::ResetForTests();
    if (c.coin)
      AssetManager::CreateCoin(c.num, {2, 0, 0}, c.isDelay, 10);
    else
      AssetManager::CreateSoul(c.num, {2, 0, 0}, c.isDelay, 30);
    const std::size_t atOnce = Kinds().size();
    EXPECT_EQ(atOnce, c.isDelay ? 0u : c.kinds.size());
    const std::vector<float> times = AppearTimes(1);
    ASSERT_EQ(Kinds(), c.kinds);
    for (std::size_t k = 0; k < times.size() && c.isDelay; ++k) {
      // Due after k × 0.1 s: at the first fixed step that reaches it.
      EXPECT_GE(times[k], 0.1f * static_cast<float>(k) - 0.001f) << k;
      EXPECT_LE(times[k], 0.1f * static_cast<float>(k) + 0.041f) << k;
    }
    for (GoldEntity* g : eng::Scene::FindAll<GoldEntity>()) {
      EXPECT_EQ(g->sceneObject()->parent(), eng::Scene::FindByName("Coins"));
      EXPECT_FLOAT_EQ(g->sceneObject()->transform.position().y, 1);  // one unit above the drop point
    }
  }
}

TEST_F(DropTimingTest, ASceneChangeDropsThePickupsNotYetDue) {
  struct Case {
    const char* what;
    bool coin;
    const char* next;  // the scene after the first 0.05 s
    std::size_t spawned;
  };
  const Case cases[] = {
      {"souls, another scene", false, "Level_B", 1},
      {"coins, another scene", true, "Level_B", 1},
      {"souls, the same scene again", false, "Level_A", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene("Level_A");
    GameManager::ResetForTests();
    if (c.coin)
      AssetManager::CreateCoin(123, {}, true, 10);
    else
      AssetManager::CreateSoul(3, {}, true, 10);
    std::size_t beforeChange = 0;
    on = [&](int step) {
      if (step != 3) return;
      beforeChange = Kinds().size();
      Scene(c.next);
    };
    AppearTimes(1);
    EXPECT_EQ(beforeChange, 1u);
    EXPECT_EQ(Kinds().size(), c.spawned - beforeChange);  // the old scene's pickup went with it
    EXPECT_TRUE(GameManager::actionList().empty());
  }
}

TEST_F(DropTimingTest, GoldBeyondWhatPickupsCarryGoesStraightIntoTheWallet) {
  AssetManager::init(true);
  AssetManager::CreateCoin(1234567, {}, false, 10);
  const std::vector<int> kinds = Kinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 4), AssetManager::kMaxTopCoins);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 234000);
  EXPECT_TRUE(log->HasError("CreateCoin: 1234567 gold is more than pickups carry; 234000 go straight into the wallet"));
}

}  // namespace
