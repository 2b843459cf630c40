// The test stage played by keyboard from a recorded input script, the same file the game
// replays headless: the player walks, jumps and lands, then holds attack through the combo
// until the slime dies.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text_format.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "tests/game/combat/player_fixture.hpp"
#include "tests/support/floating_numbers.hpp"

namespace combat_test {
namespace {

constexpr const char* kComboScript = "tests/fixtures/input/test_stage_combo.txt";
// Frames of the script's key changes.
constexpr int kWalkFrom = 30, kWalkTo = 48, kJumpAt = 110, kAttackFrom = 200, kAttackTo = 420, kEnd = 480;

// Damage halves go to the even neighbour, as the damage pipeline rounds.
float RoundHalfEven(float x) {
  if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x * 0.5f);
  return std::round(x);
}

TEST_F(PlayerWorld, TheComboScriptWalksJumpsAndCutsTheSlimeDown) {
  ReplayFile(kComboScript);
  Frames(1);  // frame @0 sets the stage up
  CharacterEntity* player = PlayerController::instance()->entity.Get();
  CharacterEntity* slime = nullptr;
  for (auto& ref : BattleManager::entityList)
    if (CharacterEntity* c = ref.Get(); c && !slime && c->sceneObject()->name.rfind("Enemy_Slime", 0) == 0) slime = c;
  ASSERT_TRUE(player && slime);
  WeaponHit* weapon = Weapon(player);
  ASSERT_NE(weapon, nullptr);

  struct Step {
    eng::Vec3 pos;
    bool stand = false;
    std::string state;
  };
  std::vector<Step> steps(kEnd);  // by frame
  struct Hit {
    int frame;
    float dmgPct;
  };
  std::vector<Hit> hits;
  int deathFrame = -1;
  float hp = slime->hp();
  // The dead slime fades and is destroyed before the script ends.
  eng::Ref<CharacterEntity> slimeRef(slime);
  // The numbers that appear over the slime, read from the HUD's canvas frame by frame.
  std::vector<std::string> shownOnSlime;
  std::vector<const eng::SceneObject*> liveLastFrame;
  eng::Vec2 slimeScreen;
  for (int frame = 1; frame < kEnd; ++frame) {
    Frames(1);
    steps[frame] = {Pos(player), player->rigidbodyCtrl->isStand(), player->state()};
    std::vector<const eng::SceneObject*> live;
    for (const auto& n : testing_support::FloatingNumbers()) {
      live.push_back(n.object);
      const bool isNew = std::find(liveLastFrame.begin(), liveLastFrame.end(), n.object) == liveLastFrame.end();
      if (isNew && std::fabs(n.screen.x - slimeScreen.x) < 60) shownOnSlime.push_back(n.text);
    }
    liveLastFrame = live;
    CharacterEntity* s = slimeRef.Get();
    if (!s) continue;
    if (!s->isDeath) UIHelper::SceneToScreen(s->transform().position(), slimeScreen);
    if (s->hp() < hp) hits.push_back({frame, weapon->dmgPct});
    hp = s->hp();
    if (deathFrame < 0 && s->isDeath) deathFrame = frame;
  }
  EXPECT_FALSE(slimeRef.IsAlive());

  // Walking right: it runs on the floor and covers more than a unit in its 0.3 s of walking.
  const float floorY = steps[kWalkFrom].pos.y;
  EXPECT_NEAR(floorY, kFloorY, 0.05f);
  EXPECT_GT(steps[kWalkTo + 3].pos.x - steps[kWalkFrom].pos.x, 1.0f);
  EXPECT_EQ(steps[kWalkTo - 5].state, "Run");
  EXPECT_FLOAT_EQ(steps[kWalkTo - 5].pos.y, floorY);
  EXPECT_EQ(steps[kJumpAt - 5].state, "Stand");

  // The jump rises 2 units or more and lands on the floor again before the attack starts.
  float peak = floorY;
  int landed = -1;
  for (int f = kJumpAt; f < kAttackFrom; ++f) {
    peak = std::max(peak, steps[f].pos.y);
    if (landed < 0 && f > kJumpAt + 5 && steps[f].stand) landed = f;
  }
  EXPECT_GE(peak - floorY, 2.0f);
  ASSERT_GT(landed, 0) << "no landing before the attack";
  EXPECT_NEAR(steps[kAttackFrom - 1].pos.y, floorY, 0.05f);
  EXPECT_EQ(steps[kJumpAt + 3].state, "Jump");

  // Holding attack: three swings of the combo, 1.0, 1.55 and 2.25 times the attack, and the
  // slime dies at the third, well before the key is let go.
  ASSERT_EQ(hits.size(), 3u);
  const float factors[] = {1.0f, 1.55f, 2.25f};
  ASSERT_EQ(shownOnSlime.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("swing " + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(hits[i].dmgPct, factors[i]);
    EXPECT_EQ(shownOnSlime[i], eng::FormatFixed(RoundHalfEven(Melee(player->atk() * factors[i])), 0));
    if (i > 0) {
      EXPECT_GT(hits[i].frame, hits[i - 1].frame);
    }
  }
  EXPECT_GT(hits[0].frame, kAttackFrom);
  EXPECT_EQ(steps[hits[1].frame].state, "Attack_2");
  EXPECT_EQ(steps[hits[2].frame].state, "Attack_3");
  EXPECT_EQ(deathFrame, hits[2].frame);
  EXPECT_LT(deathFrame, kAttackTo);
  EXPECT_EQ(hp, 0);

  // After the key is let go the last swing ends and the player stands.
  EXPECT_EQ(steps[kEnd - 1].state, "Stand");
  EXPECT_FALSE(player->isAttack);
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

}  // namespace
}  // namespace combat_test
