// The dash, the dash-slash, the double-jump strikes and the drop attack in the test stage: the
// recorded input scripts the game replays headless (with the stage's developer layouts and its
// state trace), then the numbers the scripts cannot reach.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite_view.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/windows/ui_icon_tips.hpp"
#include "tests/game/combat/player_fixture.hpp"
#include "tests/support/talents.hpp"

namespace combat_test {
namespace {

constexpr float kPlayerX = -5;  // where the stage's scenarios put the player

// Damage halves go to the even neighbour, as the damage pipeline rounds.
float RoundHalfEven(float x) {
  if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x * 0.5f);
  return std::round(x);
}

class DashTest : public PlayerWorld {
 protected:
  struct Frame {
    eng::Vec3 pos;
    std::string state;
    bool dash = false;
    bool dashJump = false;
    bool stand = false;
    float jumpSpeed = 0;
  };
  struct Monster {
    eng::Ref<CharacterEntity> who;
    float hpBefore = 0;
    float hpMax = 0;
    std::string stateAfterHit;
    int hits = 0;
  };

  /// Replays `script` for `frames` frames, recording the player each frame and each monster's
  /// HP losses from the frame after the scenario key (@30) has laid the stage out.
  void Run(const std::string& script, int frames) {
    constexpr int kLaidOut = 32;
    ReplayFile("tests/fixtures/input/" + script);
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      player = PlayerController::instance() ? PlayerController::instance()->entity.Get() : nullptr;
      if (!player) continue;
      const auto& rb = *player->rigidbodyCtrl;
      record.push_back({Pos(player), player->state(), rb.isDash, rb.isDashJump, rb.isStand(), rb.jumpSpeed});
      if (f < kLaidOut) continue;
      for (auto& ref : BattleManager::entityList) {
        CharacterEntity* c = ref.Get();
        if (!c || c->isPlayer()) continue;
        auto seen = std::find_if(monsters.begin(), monsters.end(), [c](const Monster& m) { return m.who.Get() == c; });
        if (seen == monsters.end()) {
          monsters.push_back({c, c->hp(), c->hpMax(), "", 0});
        } else if (c->hp() < lastHp(*seen)) {
          ++seen->hits;
          if (seen->stateAfterHit.empty()) seen->stateAfterHit = c->state();
        }
        hpNow[c] = c->hp();
      }
    }
    ASSERT_NE(player, nullptr);
  }
  float lastHp(const Monster& m) {
    auto found = hpNow.find(m.who.Get());
    return found == hpNow.end() ? m.hpBefore : found->second;
  }
  /// Monsters of the scenario, nearest to the player's start first.
  std::vector<Monster*> Lane() {
    std::vector<Monster*> out;
    for (auto& m : monsters)
      if (m.who.IsAlive() || m.hits > 0) out.push_back(&m);
    return out;
  }
  std::vector<std::string> Trace() const {
    std::vector<std::string> out;
    for (const auto& line : log->Lines())
      if (line.text.rfind("trace: ", 0) == 0) out.push_back(line.text);
    return out;
  }
  bool Traced(const std::string& part) const {
    const auto lines = Trace();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  void ExpectNoErrors() const {
    for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
  }
  /// Frames spent dashing, and the frame the dash ended on (-1 when none).
  int DashEnd(int from = 0) const {
    for (int f = std::max(from, 1); f < static_cast<int>(record.size()); ++f)
      if (record[f - 1].dash && !record[f].dash) return f;
    return -1;
  }

  CharacterEntity* player = nullptr;
  std::vector<Frame> record;
  std::vector<Monster> monsters;
  std::map<const CharacterEntity*, float> hpNow;
};

TEST_F(DashTest, ADoubleJumpBesideAnEnemyStrikesItOnceWithEachHitActionThenLands) {
  Run("dash_strikes.txt", 200);
  ASSERT_EQ(monsters.size(), 1u);
  const Monster& slime = monsters[0];
  // 5037 deals 0.8 times the attack as melee, 5038 0.8 times as ninjutsu: two strikes, no more
  // (they land in the same step).
  EXPECT_GE(slime.hits, 1);
  EXPECT_FLOAT_EQ(slime.hpBefore - lastHp(slime), 2 * RoundHalfEven(0.8f * player->atk()));
  EXPECT_EQ(record.back().state, "Stand");
  EXPECT_TRUE(record.back().stand);
  EXPECT_NEAR(record.back().pos.y, kFloorY, 0.05f);
  EXPECT_TRUE(Traced(" Jump at ("));
  EXPECT_TRUE(Traced(" Stand at ("));
  ExpectNoErrors();
}

TEST_F(DashTest, ADashPassesAStandingMonsterWithoutCuttingIt) {
  Run("dash_through.txt", 150);
  ASSERT_EQ(monsters.size(), 1u);
  CharacterEntity* slime = monsters[0].who.Get();
  ASSERT_NE(slime, nullptr);
  const int end = DashEnd();
  ASSERT_GT(end, 0) << "no dash";
  EXPECT_GT(record[end].pos.x, Pos(slime).x + 1) << "the dash ends beyond the slime";
  EXPECT_GT(record[end].pos.x - kPlayerX, 5.5f) << "about 7 units";
  EXPECT_EQ(monsters[0].hits, 0);
  EXPECT_EQ(record[end].state, "Run");
  EXPECT_TRUE(Traced(" Dash at ("));
  EXPECT_FALSE(Traced(" IISen at"));
  ExpectNoErrors();
}

// The first slime is stunned, so the dash cuts it; once one is cut, the standing slime behind
// it is cut too. Each takes 4.5 times the attack plus a tenth of its maximum HP, once.
TEST_F(DashTest, ADashThroughAStunnedMonsterCutsItAndTheOneBehind) {
  Run("dash_slash_pair.txt", 150);
  ASSERT_EQ(monsters.size(), 2u);
  for (const Monster& m : monsters) {
    SCOPED_TRACE(m.who.IsAlive() ? m.who->sceneObject()->name : "gone");
    EXPECT_EQ(m.hits, 1);
    EXPECT_FLOAT_EQ(m.hpBefore - lastHp(m),
                    std::min(m.hpBefore, RoundHalfEven(Melee(4.5f * player->atk())) + 0.1f * m.hpMax));
    EXPECT_EQ(m.stateAfterHit, "Unbalance");
  }
  // The dash pauses in "IISen" on the ground and then gives control back standing.
  EXPECT_TRUE(Traced(" IISen at ("));
  EXPECT_EQ(record.back().state, "Stand");
  EXPECT_TRUE(player->rigidbodyCtrl->isCanCtrl);
  EXPECT_FALSE(player->rigidbodyCtrl->isIISen());
  ExpectNoErrors();
}

// The slash line the cut leaves where the dash ended reaches from the dasher back over the way
// it came, 9.4 units, at the height it was carried at.
TEST_F(DashTest, TheSlashLineRunsFromTheDasherBackAlongTheDash) {
  ReplayFile("tests/fixtures/input/dash_slash_pair.txt");
  eng::Ref<eng::SceneObject> line;
  CharacterEntity* p = nullptr;
  bool dashed = false;
  for (int f = 0; f < 150 && !(dashed && !p->rigidbodyCtrl->isDash); ++f) {
    Frames(1);
    p = PlayerController::instance() ? PlayerController::instance()->entity.Get() : nullptr;
    ASSERT_NE(p, nullptr);
    dashed |= p->rigidbodyCtrl->isDash;
    if (eng::SceneObject* o = eng::Scene::FindByName("SEF_IISEN_LINE_2(Clone)"); o && o->IsActiveInTree()) line = o;
  }
  ASSERT_TRUE(dashed && !p->rigidbodyCtrl->isDash);
  ASSERT_NE(line.Get(), nullptr) << "the cut left no line";
  EXPECT_EQ(line->parent(), nullptr) << "left behind where the dash ended";
  eng::Transform* stroke = line->transform.Find("Line");
  ASSERT_NE(stroke, nullptr);
  const auto* view = stroke->sceneObject()->Get<eng::SpriteView>();
  ASSERT_TRUE(view && view->sprite);
  const float half = static_cast<float>(view->sprite->w) / view->sprite->pixelsPerUnit / 2;
  const float a = stroke->TransformPoint({-half, 0, 0}).x, b = stroke->TransformPoint({half, 0, 0}).x;
  const float x = Pos(p).x;  // the dash went right
  EXPECT_NEAR(std::max(a, b), x, 0.3f) << "the line starts at the dasher";
  EXPECT_NEAR(std::max(a, b) - std::min(a, b), 9.4f, 0.3f);
  EXPECT_NEAR(stroke->position().y, Pos(p).y + 1.5f, 0.05f);  // where it was carried
}

// The stage's talent 207 is at level 3: a 4 s cooldown.
TEST_F(DashTest, WithTheKeyedDashSlashTheAttackKeyCutsAnUnstunnedMonsterAndTheIconShowsFourSeconds) {
  Run("dash_slash_keyed.txt", 60 + 15);
  ASSERT_EQ(monsters.size(), 1u);
  EXPECT_EQ(monsters[0].hits, 1);
  EXPECT_EQ(monsters[0].stateAfterHit, "Unbalance");
  EXPECT_TRUE(UI_IconTips::IsShown("DashIISen"));
  EXPECT_NEAR(player->rigidbodyCtrl->dashIISenCD, 4 - 10 / 60.0f, 0.1f);
  Seconds(3.5f);
  EXPECT_TRUE(UI_IconTips::IsShown("DashIISen"));
  ASSERT_NE(UI_IconTips::instance(), nullptr);
  const eng::UiImage* fill = UI_IconTips::instance()->iisenCD.Get();
  ASSERT_NE(fill, nullptr);
  EXPECT_GT(fill->fillAmount(), 0);
  EXPECT_LT(fill->fillAmount(), 0.15f);
  Seconds(0.75f);
  EXPECT_FALSE(UI_IconTips::IsShown("DashIISen"));
  EXPECT_TRUE(Traced("icon DashIISen on"));
  EXPECT_TRUE(Traced("icon DashIISen off"));
  ExpectNoErrors();
}

TEST_F(DashTest, ADashIntoAWallEndsAtIt) {
  Run("dash_wall.txt", 120);
  const int end = DashEnd();
  ASSERT_GT(end, 0) << "no dash";
  EXPECT_LT(record[end].pos.x, kPlayerX - 2) << "it went toward the pillar";
  EXPECT_GE(record[end].pos.x, kPillarRight + 0.5f * player->selfSize.x) << "not into it";
  EXPECT_LT(record[end].pos.x, kPillarRight + 1.2f) << "but right at it";
  EXPECT_EQ(monsters[0].hits, 0);
  ExpectNoErrors();
}

// Two frames after the first dash the jump is a dash jump (start speed 40, flag on); half a
// second after the second it is a plain one.
TEST_F(DashTest, AJumpJustAfterADashIsADashJump) {
  Run("dash_jump.txt", 300);
  const int first = DashEnd();
  ASSERT_GT(first, 0);
  ASSERT_LT(first, 68);
  EXPECT_TRUE(record[68].dashJump);
  EXPECT_EQ(record[68].state, "Jump");
  const int second = DashEnd(150);
  ASSERT_GT(second, 150);
  ASSERT_LT(second, 186 - 20);
  EXPECT_FALSE(record[186].dashJump);
  EXPECT_EQ(record[186].state, "Jump");
  float dashPeak = -100, plainPeak = -100;
  for (int f = 68; f < 150; ++f) dashPeak = std::max(dashPeak, record[f].pos.y);
  for (int f = 186; f < 300; ++f) plainPeak = std::max(plainPeak, record[f].pos.y);
  EXPECT_GE(dashPeak - kFloorY, 2.5f) << "a dash jump always has the full distance";
  EXPECT_LT(plainPeak - kFloorY, dashPeak - kFloorY + 0.01f);
  ExpectNoErrors();
}

TEST_F(DashTest, ADropAttackHitsAnEnemyTwoUnitsHigherAndMissesOneFourUnitsHigher) {
  Run("drop_attack.txt", 200);
  ASSERT_EQ(monsters.size(), 2u);
  const Monster* low = nullptr;
  const Monster* high = nullptr;
  for (const Monster& m : monsters) (Pos(m.who.Get()).y < kFloorY + 3 ? low : high) = &m;
  ASSERT_TRUE(low && high);
  EXPECT_NEAR(Pos(low->who.Get()).y, kFloorY + 2, 0.1f);
  EXPECT_NEAR(Pos(high->who.Get()).y, kFloorY + 4, 0.1f);
  EXPECT_EQ(low->hits, 1);
  EXPECT_FLOAT_EQ(low->hpBefore - lastHp(*low), RoundHalfEven(Melee(2 * player->atk())));
  EXPECT_EQ(high->hits, 0);
  EXPECT_TRUE(Traced(" DropAttack at ("));
  EXPECT_EQ(record.back().state, "Stand");
  EXPECT_TRUE(player->rigidbodyCtrl->isCanCtrl);
  ExpectNoErrors();
}

// Numbers the scripts do not reach, on the player alone.
class DashStepTest : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    EachStep([this] { ++steps; });
  }
  /// Fixed steps the dash lasts.
  int DashSteps(CharacterEntity* p) {
    p->rigidbodyCtrl->Dash();
    const int from = steps;
    for (int f = 0; f < 200 && p->rigidbodyCtrl->isDash; ++f) Frames(1);
    return steps - from;
  }
  int steps = 0;
};

// The dash ends once dashTime (10 per second, 0.2 a step) reaches 0.7, or 0.7 × 1.6 with dash
// effect 0 at 0.6: 5 steps, or 7.
TEST_F(DashStepTest, DashEffectZeroLengthensTheDash) {
  CharacterEntity* p = StartPlayer({-7, kFloorY + 0.05f});
  EXPECT_EQ(DashSteps(p), 5);
  Seconds(1);
  p->transform().SetPosition({-7, kFloorY, 0});
  Seconds(0.5f);
  auto longer = std::make_shared<TreasuresDashData>(0, 10);  // 0.2 + 0.04 × 10: a limit of 1.12
  ASSERT_NEAR(longer->GetPara(0, true, 0, nullptr), 0.6f, 1e-5f);
  TreasuresManager::dashList = {longer};
  EXPECT_EQ(DashSteps(p), 7);
}

// A dash cools down 0.3 s after it ended; a jump ends the cooldown at once. Dash effect 9 leaves
// its parameter as invincibility.
TEST_F(DashStepTest, TheCooldownAJumpEndsAndTheInvincibilityAfterADash) {
  CharacterEntity* p = StartPlayer({-7, kFloorY + 0.05f});
  auto& rb = *p->rigidbodyCtrl;
  TreasuresManager::dashList = {std::make_shared<TreasuresDashData>(9, 0)};
  DashSteps(p);
  EXPECT_NEAR(p->invincibleTime, 0.3f, 1e-5f) << "dash effect 9 at level 0";
  EXPECT_FLOAT_EQ(rb.dashCold, 0.3f);
  rb.Dash();
  EXPECT_FALSE(rb.isDash) << "still cooling down";
  p->Jump(2, true, false);
  EXPECT_FLOAT_EQ(rb.dashCold, 0);
  rb.Dash();
  EXPECT_TRUE(rb.isDash);
  EXPECT_EQ(p->state(), "Dash");
  EXPECT_FALSE(rb.isCanCtrl);
}

// The keyed dash-slash (talent 207 at 5, here by the interact key) cuts an unstunned slime, then
// waits out its 5 s before it cuts one again.
TEST_F(DashStepTest, TheKeyedDashSlashWaitsForItsCooldown) {
  testing_support::SetTalents({{207, 5}});
  CharacterEntity* p = StartPlayer({-7, kFloorY + 0.05f}, {At("Enemy_Slime", {-4, kFloorY + 0.05f})});
  CharacterEntity* slime = Char(1);
  ASSERT_TRUE(p && slime);
  slime->entityData->battleDatas.hp = slime->entityData->battleDatas.hpMax = 1000;  // lives through the cuts
  auto& rb = *p->rigidbodyCtrl;
  GameInput::SetKeyHold(GameInput::interactKey()[0], true);
  const auto dashFromStart = [&] {
    p->transform().SetPosition({-7, kFloorY, 0});
    p->Rotation(270, true);
    Seconds(1);  // the last cut's stun is over
    const float hp = slime->hp();
    DashSteps(p);
    Seconds(0.5f);
    return hp - slime->hp();
  };
  EXPECT_GT(dashFromStart(), 0);
  EXPECT_GT(rb.dashIISenCD, 3);
  EXPECT_EQ(dashFromStart(), 0) << "cooling down";
  Seconds(3.5f);
  ASSERT_LE(rb.dashIISenCD, 0);
  EXPECT_GT(dashFromStart(), 0);
}

TEST_F(DashStepTest, ADropAttackNeedsATenthOfASecondInTheAir) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  auto& rb = *p->rigidbodyCtrl;
  rb.totalFloatTime = 0.05f;
  p->DropAttack();
  EXPECT_FALSE(rb.isDropAttack);
  rb.totalFloatTime = 0.1f;
  p->DropAttack();
  EXPECT_TRUE(rb.isDropAttack);
}

// Each dash step leaves an after-image of the current sprite at alpha 125 that loses 12 a step
// for 10 steps and goes back to the pool 0.3 s after it was left.
TEST_F(DashStepTest, AfterImagesFadeAndGoBackToThePool) {
  CharacterEntity* p = StartPlayer({-7, kFloorY + 0.05f});
  p->rigidbodyCtrl->DashEffectShaodw();
  eng::SceneObject* shadow = nullptr;
  for (const auto& root : eng::Scene::Active().roots())
    if (!root->IsDestroyed() && root->name.rfind("PlayerShadow", 0) == 0) shadow = root.get();
  ASSERT_NE(shadow, nullptr);
  auto* view = shadow->Get<eng::SpriteView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->sprite, p->spriteRenderer->sprite);
  EXPECT_EQ(shadow->transform.localScale, p->transform().localScale);
  EXPECT_NEAR(view->color.a * 255, 125, 0.01f);
  std::vector<float> alpha;
  EachStep([view, &alpha] { alpha.push_back(view->color.a * 255); });
  Seconds(0.25f);  // 12 or 13 steps
  ASSERT_GE(alpha.size(), 12u);
  for (std::size_t step = 1; step <= 12; ++step) {
    SCOPED_TRACE(step);
    EXPECT_NEAR(alpha[step - 1], 125 - 12 * std::min<int>(static_cast<int>(step), 10), 0.01f);
  }
  EXPECT_TRUE(shadow->IsActiveSelf());
  Seconds(0.1f);
  EXPECT_FALSE(shadow->IsActiveSelf()) << "back in the pool";
  EXPECT_TRUE(ObjectPool::pool.ContainsKey(shadow->name));
}

}  // namespace
}  // namespace combat_test
