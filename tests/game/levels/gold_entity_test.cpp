// Gold and soul pickups in the test stage: thrown, settled, flown to the player and paid, with
// the wallet rising by exactly what was dropped.
#include "game/levels/gold_entity.hpp"

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/random.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

class PickupTest : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
    TestStageWorld::SetUp();
    eng::Random::Seed(7);
    Start({Player({-4.5f, -3})});
    player = Char(0);
    ASSERT_NE(player, nullptr);
    // The start-up loads the template-name map and the audio manager over the next frames.
    for (int i = 0; i < 30 && !AudioManager::efSource; ++i) Frames(1);
    ASSERT_FALSE(ObjectPool::nameDic.empty());
    ASSERT_TRUE(AudioManager::efSource.has_value());
    AssetManager::init(true);
  }

  static std::vector<GoldEntity*> Pickups() { return eng::Scene::FindAll<GoldEntity>(); }
  // Runs until every pickup has been collected, at most `limit` seconds.
  void UntilCollected(float limit) {
    for (float t = 0; t < limit && (!Pickups().empty() || !GameManager::actionList().empty()); t += 0.5f) Seconds(0.5f);
  }
  // Effect sources playing the clip `name` now.
  static int Playing(const std::string& name) {
    int n = 0;
    for (const auto& r : *AudioManager::efSource)
      if (eng::SoundSource* s = r.Get(); s && s->IsPlaying() && s->clip() && s->clip()->name == name) ++n;
    return n;
  }

  CharacterEntity* player = nullptr;
};

TEST_F(PickupTest, DropsFlyToThePlayerAndTheWalletRisesByExactlyTheirSum) {
  // Two listeners, as the HUD counter and a shop window would be.
  std::vector<std::pair<AssetType, int>> first, second;
  AssetManager::AddEvent(AssetListener::Once([&](AssetType t, int n) { first.emplace_back(t, n); }));
  AssetManager::AddEvent(AssetListener::Once([&](AssetType t, int n) { second.emplace_back(t, n); }));
  const eng::Vec3 at = Pos(player);
  AssetManager::CreateCoin(1234, at + eng::Vec3{2.5f, 0, 0}, true, 10);
  AssetManager::CreateCoin(5000, at + eng::Vec3{-2.5f, 0, 0}, true, 40);  // a high-rank monster's drop
  AssetManager::CreateSoul(7, at + eng::Vec3{1, 0, 0}, true, 10);
  AssetManager::CreateSoul(2, at, false, 30);
  UntilCollected(20);

  EXPECT_TRUE(Pickups().empty());
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 6234);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 9);
  // Each listener heard each pickup's own worth, one change per pickup.
  const auto coins = AssetManager::Split(1234, 10), rich = AssetManager::Split(5000, 40);
  std::map<int, int> heardGold;  // coins heard by worth
  int souls = 0;
  for (auto [type, n] : first) {
    if (type == AssetType::gold)
      ++heardGold[n];
    else
      souls += n;
  }
  EXPECT_EQ(souls, 9);
  EXPECT_EQ(
      heardGold,
      (std::map<int, int>{
          {1, coins[0] + rich[0]}, {10, coins[1] + rich[1]}, {100, coins[2] + rich[2]}, {1000, coins[3] + rich[3]}}));
  EXPECT_EQ(second, first);
  for (const auto& line : log->Lines()) {
    if (line.channel != eng::LogChannel::Error) continue;
    for (const char* mine : {"找不到", "AssetManager", "CreateCoin", "GoldEntity", "Pickups"})
      EXPECT_EQ(line.text.find(mine), std::string::npos) << line.text;
  }
}

TEST_F(PickupTest, APickupSettlesBeforeItFliesAndThenNeverFalls) {
  AssetManager::CreateCoin(10, Pos(player) + eng::Vec3{3, 0, 0}, false, 10);
  ASSERT_EQ(Pickups().size(), 1u);
  GoldEntity* coin = Pickups()[0];
  eng::Body* body = coin->rigidbody2D.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(coin->type, 2);
  eng::SpriteView* look = coin->renderer.Get();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->sortingOrder, 10);
  // Thrown upward: still in the air a few frames on, not yet flying.
  Frames(3);
  EXPECT_TRUE(body->simulated);
  EXPECT_EQ(coin->moveTime, 0);
  // Kept moving (on a moving platform, say), it never starts to fly.
  float push = 1.5f;
  EachStep([body, &push] {
    push = -push;
    body->SetVelocity({push, body->velocity().y});
  });
  Seconds(2);
  EXPECT_EQ(coin->moveTime, 0);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 0);
}

TEST_F(PickupTest, FlyingPickupsGoOverTheSceneryAndPayOnArrival) {
  // Far enough that it cannot land within reach.
  AssetManager::CreateCoin(10, Pos(player) + eng::Vec3{6, 0, 0}, false, 10);
  GoldEntity* coin = Pickups().at(0);
  eng::Body* body = coin->rigidbody2D.Get();
  for (int i = 0; i < 300 && coin->moveTime == 0; ++i) Frames(1);
  ASSERT_GT(coin->moveTime, 0);
  EXPECT_FALSE(body->simulated);
  EXPECT_EQ(coin->renderer.Get()->sortingOrder, 5000);
  Seconds(1.5f);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 10);
  EXPECT_TRUE(Pickups().empty());
  // The carrier and its look wait in the pool and come back for the next drop, as a soul now.
  AssetManager::CreateSoul(1, Pos(player), false, 10);
  ASSERT_EQ(Pickups().size(), 1u);
  GoldEntity* soul = Pickups()[0];
  EXPECT_EQ(soul, coin);
  EXPECT_EQ(soul->type, 10);
  EXPECT_EQ(soul->renderer.Get(), nullptr);
  EXPECT_TRUE(soul->rigidbody2D.Get()->simulated);
  EXPECT_EQ(soul->sceneObject()->transform.childCount(), 1);
  EXPECT_EQ(soul->sceneObject()->transform.GetChild(0)->sceneObject()->name, "Soul_1(Clone)");
}

TEST_F(PickupTest, ADeadPlayerGetsNothingAndHearsTheDrops) {
  AssetManager::CreateSoul(2, Pos(player), false, 10);
  AssetManager::CreateCoin(3, Pos(player), false, 10);
  // Alive: silent while thrown.
  EXPECT_EQ(Playing("SoulAudio"), 0);
  EXPECT_EQ(Playing("金币掉落"), 0);
  UntilCollected(5);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 2);
  Seconds(1);  // the pickup sounds end

  player->isDeath = true;
  AssetManager::CreateSoul(2, Pos(player), false, 30);
  AssetManager::CreateCoin(1, Pos(player), false, 10);
  EXPECT_EQ(Playing("SoulAudio"), 2);
  EXPECT_EQ(Playing("金币掉落"), 1);
  Seconds(4);
  // They lie where they landed.
  EXPECT_EQ(Pickups().size(), 3u);
  for (GoldEntity* g : Pickups()) {
    EXPECT_EQ(g->moveTime, 0);
    EXPECT_LE(g->rigidbody2D.Get()->velocity().Length(), 0.1f);
  }
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 2);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 3);
  // Back on its feet, the player collects them.
  player->isDeath = false;
  UntilCollected(5);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 4);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 4);
}

// The stage as it ships drops its start gold and souls into the player's wallet.
class StageDropsTest : public combat_test::TestStageWorld {
 protected:
  StageDropsTest() { stageDrops = true; }
};

TEST_F(StageDropsTest, TheStageStartDropsReachTheWallet) {
  const TestStageDrops* drops = eng::Scene::FindFirst<TestStageDrops>();
  ASSERT_NE(drops, nullptr);
  Frames(1);
  for (float t = 0; t < 20 && AssetManager::GetAsset(AssetType::soul) < drops->souls; t += 0.5f) Seconds(0.5f);
  for (float t = 0; t < 5 && AssetManager::GetAsset(AssetType::gold) < drops->gold; t += 0.5f) Seconds(0.5f);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), drops->gold);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), drops->souls);
  EXPECT_TRUE(log->HasOrdinary("Wallet: +1000 gold"));
}

}  // namespace
