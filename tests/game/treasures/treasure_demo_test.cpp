// The treasure demo played from its input script, as the game replays it headless: the player
// wears chosen hit actions and casts, throws and cuts at three training slimes; the worn effects
// fire, spawn their effects and hurt the slimes, the same way on every run.
#include <gtest/gtest.h>
#include <algorithm>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"

namespace treasures_test {
namespace {

constexpr const char* kDemoScript = "tests/fixtures/input/treasure_demo.txt";
constexpr int kFrames = 480;

struct DemoRun {
  std::map<std::string, int> calls;  // effect call → how often
  int firstCast = -1;                // the frame the first cast paid its NP
  std::vector<float> slimeHp;        // each slime's health at the end, in registry order
  std::vector<std::string> worn;     // the worn hit actions
};

class TreasureDemo : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    eng::InputSystem::ResetForTests();
    GameWorld::SetUp();
  }
  void TearDown() override {
    TreasuresManager::onEffect = nullptr;
    GameWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }

  DemoRun Play() {
    DemoRun run;
    combat_test::LoadTemplateMap();
    eng::Random::Seed(1);
    auto script = std::make_unique<eng::ScriptedInput>();
    EXPECT_TRUE(script->LoadFile(kDemoScript));
    eng::InputSystem::SetBackend(std::move(script));
    EXPECT_TRUE(eng::Scenes::LoadNow("TreasureDemo"));
    // Calls are counted without their numbers ("spawn SEF_BOOM", "sound 闪电", "cd 5003").
    TreasuresManager::onEffect = [&run](const std::string& call) {
      const std::size_t kind = call.find(' ');
      ++run.calls[call.substr(0, call.find(' ', kind + 1))];
    };
    for (int f = 1; f <= kFrames; ++f) {
      const float np = PlayerData::body->np;
      Frames(1);
      if (run.firstCast < 0 && PlayerData::body->np < np) run.firstCast = f;
    }
    TreasuresManager::onEffect = nullptr;
    for (const auto& h : TreasuresManager::hitActList()) run.worn.push_back(std::to_string(h->id));
    for (const auto& r : BattleManager::entityList)
      if (CharacterEntity* c = r.Get(); c && c->teamId != 0) run.slimeHp.push_back(c->hp());
    return run;
  }
};

TEST_F(TreasureDemo, AttacksThrowsAndCastsFireTheWornEffects) {
  const DemoRun first = Play();
  // The HUD's extra-skill list sorts the worn list as it shows it: the set is what counts.
  std::vector<std::string> worn = first.worn;
  std::sort(worn.begin(), worn.end());
  EXPECT_EQ(worn, (std::vector<std::string>{"5001", "5002", "5003", "5004", "5007", "5017", "5018"}));
  // The skills start ready, so the first press (frame 60) casts.
  EXPECT_GE(first.firstCast, 60);
  EXPECT_LE(first.firstCast, 62);
  auto n = [&first](const std::string& call) {
    auto it = first.calls.find(call);
    return it == first.calls.end() ? 0 : it->second;
  };
  // The ninjutsu's hits bring thunder (every roll passes), the cuts their slashes, bleeds and
  // the bleeds' burst.
  EXPECT_GE(n("spawn SEF_HeavenlyThunder_Hit"), 1);
  EXPECT_EQ(n("sound 闪电"), n("spawn SEF_HeavenlyThunder_Hit"));
  EXPECT_GE(n("cd 5002"), 1);  // the throw kills its slime: the kunai find it dead and stay home
  EXPECT_GE(n("spawn SEF_RED_Hit"), 1);
  EXPECT_GE(n("buff 500004"), 1);
  EXPECT_GE(n("spawn SEF_Blood_BOOM"), 1);
  EXPECT_GE(n("cd 5003"), 1);
  // The slimes were hurt: those still registered are below full health.
  for (float hp : first.slimeHp) EXPECT_LT(hp, 44.8f);

  // The same script and seed play the same fight again.
  TearDown();
  SetUp();
  const DemoRun second = Play();
  EXPECT_EQ(second.calls, first.calls);
  EXPECT_EQ(second.slimeHp, first.slimeHp);
}

}  // namespace
}  // namespace treasures_test
