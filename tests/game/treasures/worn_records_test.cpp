// The hit actions and dash effects the combat code reads itself (throws, jumps, swings, dashes,
// the last-stand guard), worn the way play wears them: a treasure carrying the shipped row,
// equipped through TreasuresManager::Add, each asserting what the row makes the action do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "game/combat/anime_event_receiver.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/config/configs.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "tests/game/treasures/effects_fixture.hpp"

namespace treasures_test {
namespace {

// Shuriken damage: raises A of 2006, 5040 and 5041 (A+, the slot with its attributes).
constexpr int kShurikenDmg = 19;

// The damage pipeline's rounding of a hit: to the nearest whole, halves to even.
float Whole(float x) { return std::nearbyint(x); }

// Gives the player one chosen hit action or dash effect at a time, performs the move that should
// set it off and measures the result on the shots, the monster or the player. Wear builds the
// record by hand, so nothing random gets in, and waits until the equipment has settled before the
// move is made. Expected values are computed from the loaded tables through A and DashA, so most
// cases follow a change of the shipped numbers. The cases share a single test body, and Restart
// gives each its own stage.
class WornRecords : public EffectsWorld {
 protected:
  /// Treasure `id` at rank 0 with no rolled attribute but `attrs`, carrying hit action `hit`
  /// (none for 0) and dash effect `dash` (none for -1) at rank 0, worn.
  void Wear(int id, int hit, int dash = -1, const std::vector<std::pair<int, float>>& attrs = {}) {
    // Uses the constructor and not Create, so no attribute, curse or effect is rolled that could
    // change the measured numbers.
    auto t = std::make_shared<TreasuresData>(id, 0);
    t->attr = std::make_shared<TreasuresAttr>();
    for (auto [attr, v] : attrs) t->attr->SetAttr(attr, v);
    if (hit > 0) t->hitActionDataList.Add(std::make_shared<HitActionData>(hit, 0, t));
    // Zero is a real dash effect id, which is why "none" is -1 here but 0 for hit actions.
    if (dash >= 0) t->dashList.Add(std::make_shared<TreasuresDashData>(dash, 0));
    TreasuresManager::Add(t, false);
    Frames(2);  // the equipment settles a frame later
  }
  static float A(int hit) { return Configs::hitAction.Item(hit)->paraA; }
  static float DashA(int dash) { return Configs::dashEffect.Item(dash)->paraA; }

  /// The shots in flight.
  static std::vector<ActionBullet*> Shots() {
    std::vector<ActionBullet*> out;
    // Finding a bullet object isn't enough: it must also be running and active in the tree to
    // count as in flight.
    for (ActionBullet* b : eng::Scene::FindAll<ActionBullet>())
      if (b->isRun && b->sceneObject()->IsActiveInTree()) out.push_back(b);
    return out;
  }
  void SetMp(float mp, float mpMax) {
    player()->entityData->battleDatas.mpMax = mpMax;
    player()->entityData->battleDatas.mp = mp;
  }
  /// A throw as the throwing animation makes it, with shuriken to spare.
  void Throw() {
    // Only raises the stock, to at least 2 of 3, so the throw is never the last shuriken. A case
    // about the last one has to set the stock itself and call ShotBullet directly.
    SetMp(std::max(player()->mp(), 2.0f), std::max(player()->mpMax(), 3.0f));
    player()->ShotBullet();
  }
  /// The monster is mid-swing: a hit does not reset it.
  void AboutToAttack(CharacterEntity& c) { c.isAttack = c.isAtkReday = true; }
  /// Fixed steps a dash lasts.
  int DashSteps() {
    auto& rb = *player()->rigidbodyCtrl;
    rb.Dash();
    int steps = 0;
    // The cap of 200 ends the loop if isDash never clears; the caller then gets 200 and fails on
    // the number instead of hanging.
    for (; steps < 200 && rb.isDash; ++steps) Frames(1);
    return steps;
  }
};

TEST_F(WornRecords, TheCombatCodeReadsTheShippedRows) {
  struct Case {
    const char* name;
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only its own case,
    // and the loop goes on to the next.
    std::function<void()> play;
  };
  const Case cases[] = {
      {"2001: a shuriken marks what it hits (chance C raised past 1)",
       [this] {
         Wear(2001, 2001, -1, {{25, 3}});
         Throw();
         Seconds(0.5f);
         const auto mark = monster(0)->GetBuff(102001);
         ASSERT_NE(mark, nullptr);
         EXPECT_EQ(mark->datas.at(0), "BEDMG(15%)");
         // The mark may have run for up to the half second played after the throw, so a 3 second
         // buff still has at least 2.5 left.
         EXPECT_GT(mark->duration, 2.4f);
         EXPECT_LE(mark->duration, 3.0f);
       }},
      {"2002: the kunai unbalance a monster about to attack and strike again",
       [this] {
         Wear(2002, 2002);
         AboutToAttack(*monster(0));
         // Installed after Wear, so only triggers raised from the throw onwards are counted. Its
         // destructor clears the hook when the case ends.
         TriggerLog log;
         Throw();
         Seconds(0.5f);
         EXPECT_TRUE(monster(0)->isUnbalance());
         EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), Trigger::Shuriken), 2) << "the kunai and its strike";
       }},
      {"2006: a second shuriken at A+ of the damage",
       [this] {
         Wear(2006, 2006, -1, {{kShurikenDmg, 0.5f}});
         Throw();
         // Read before any frame runs, so both shots are still flying and haven't been spent on a
         // hit.
         const auto shots = Shots();
         ASSERT_EQ(shots.size(), 2u);
         // The attribute of 0.5 raises A by half, hence the factor 1.5. Here the product is the
         // whole share of the first shot's damage, not a bonus on top of it.
         EXPECT_FLOAT_EQ(shots[1]->hitDmg, shots[0]->hitDmg * A(2006) * 1.5f);
       }},
      {"5040: the last shuriken hits harder",
       [this] {
         Wear(1001, 5040, -1, {{kShurikenDmg, 0.5f}});
         // One shuriken left of three. Throw() would lift this to 2 and the action would have no
         // last shuriken to act on.
         SetMp(1, 3);
         player()->ShotBullet();
         const auto shots = Shots();
         ASSERT_EQ(shots.size(), 1u);
         // The damage of an ordinary throw, worked out from the attack and the bullet's
         // percentage, since there is no second shot to compare with.
         const float plain = player()->atk() * player()->bulletData->pct();
         EXPECT_FLOAT_EQ(shots[0]->hitDmg, plain * (1 + A(5040) * 1.5f));
       }},
      {"5041: the first shuriken of a full stock hits harder",
       [this] {
         Wear(1001, 5041, -1, {{kShurikenDmg, 0.5f}});
         // Current and maximum are equal, which makes the stock full at the moment of the throw.
         SetMp(3, 3);
         player()->ShotBullet();
         const auto shots = Shots();
         ASSERT_EQ(shots.size(), 1u);
         const float plain = player()->atk() * player()->bulletData->pct();
         EXPECT_FLOAT_EQ(shots[0]->hitDmg, plain * (1 + A(5041) * 1.5f));
       }},
      {"5036: a lethal hit leaves 1 HP, then the heal stands",
       [this] {
         Wear(1001, 5036);
         CharacterEntity& p = *player();
         p.HitDmg(p.hpMax() * 10, false, DamageType::Melee, {}, monster(0), 0);
         // No frame runs between the hit and these checks, so the healing buff has had no time to
         // raise the 1 HP.
         EXPECT_FLOAT_EQ(p.hp(), 1);
         EXPECT_FALSE(p.isDeath);
         EXPECT_TRUE(p.HasBuff(500036));
       }},
      {"5037 and 5038: the double jump strikes the monster beside it",
       [this] {
         Wear(1001, 5037);
         // Wear puts one hit action on one record, so the second action needs a second treasure.
         Wear(3001, 5038);
         const float hp0 = monster(0)->hp();
         const float atk = player()->atk();
         player()->Jump(2, true, false);
         Frames(6);
         // Six frames after the first jump the player is still in the air, so this call is the
         // double jump.
         player()->Jump(2, true, false);
         Seconds(0.5f);
         // The two strikes are rounded separately, as two hits. With 2.5 each the sum is 2 + 2 =
         // 4, while rounding the total would give 5.
         EXPECT_FLOAT_EQ(hp0 - monster(0)->hp(), Whole(A(5037) * atk) + Whole(A(5038) * atk));
       }},
      {"5039: the third swing's storm strikes",
       [this] {
         Wear(1001, 5039);
         eng::Transform* anime = player()->transform().Find("Anime");
         ASSERT_NE(anime, nullptr);
         auto* receiver = anime->sceneObject()->Get<AnimeEventReceiver>();
         ASSERT_NE(receiver, nullptr);
         player()->isAttack = true;
         // Two swings are already counted, so the ActStart that follows plays the third without
         // running the first two.
         receiver->attackCount = 2;
         receiver->ActStart("Attack");
         eng::Transform* storm = receiver->transform().Find("SEF_SwordStorm(Clone)");
         ASSERT_NE(storm, nullptr);
         auto* relay = storm->sceneObject()->Get<ParticleCollisionEevent>();
         // The storm must carry its hit action before it touches anything, because the relay deals
         // the damage from it.
         ASSERT_TRUE(relay && relay->hitAction);
         const float hp0 = monster(0)->hp();
         // Calls the collision handler directly, so the result doesn't depend on where the
         // particles happen to fly.
         relay->Hit(monster(0)->sceneObject());
         EXPECT_FLOAT_EQ(hp0 - monster(0)->hp(), Whole(A(5039) * player()->atk()));
       }},
      {"dash 0: the dash lasts a step longer",
       [this] {
         player()->transform().SetPosition({-6, kFloorY, 0});
         Frames(2);
         // Measured before anything is worn. The second dash starts from the same spot, so the
         // treasure is the difference between them.
         const int plain = DashSteps();
         Seconds(1);
         player()->transform().SetPosition({-6, kFloorY, 0});
         Wear(4001, 0, 0);
         Seconds(0.5f);
         // 0.7 × (1 + 0.2): dashTime grows by 0.2 a step, so one step more than 0.7 takes.
         ASSERT_NEAR(DashA(0), 0.2f, 1e-6f);
         // At 0.2 a step, 0.7 is passed on the fourth step (0.8), while 0.84 needs a fifth (1.0).
         // The check of DashA(0) above protects this sum: another shipped value could add a
         // different number of steps.
         EXPECT_EQ(DashSteps(), plain + 1);
       }},
      {"dash 8: the dash-slash cuts harder",
       [this] {
         Wear(4001, 0, 8);
         CharacterEntity& slime = *monster(0);
         // The slash is tested on an unbalanced monster, so this has to come before the dash.
         slime.UnBalance();
         const float hp0 = slime.hp();
         const float atk = player()->atk();
         DashSteps();
         // The effect scales the whole cut, the attack part and the share of the monster's maximum
         // HP alike. With an attack of 10, 100 HP and A at 0.2 that would be (45 + 10) × 1.2 = 66.
         const float cut = (4.5f * atk + 0.1f * slime.hpMax()) * (1 + DashA(8));
         // A tolerance of one point absorbs the rounding of the hit to a whole number.
         EXPECT_NEAR(hp0 - slime.hp(), cut, 1.0f);
       }},
      {"dash 9: invincible for A after the dash",
       [this] {
         Wear(4001, 0, 9);
         DashSteps();
         // DashSteps returns on the step the dash ends, so the time is read before it has begun to
         // run down noticeably.
         EXPECT_NEAR(player()->invincibleTime, DashA(9), 1e-5f);
       }},
      {"dash 19: a throw stuns a monster about to attack",
       [this] {
         Wear(4001, 0, 19);
         AboutToAttack(*monster(0));
         Throw();
         Seconds(0.3f);
         const auto stun = monster(0)->GetBuff(1003);
         ASSERT_NE(stun, nullptr);
         // The stun may have run for up to the 0.3 seconds played since the throw; the remaining
         // 0.05 is slack for frame steps.
         EXPECT_GT(stun->duration, DashA(19) - 0.35f);
         EXPECT_LE(stun->duration, DashA(19));
       }},
  };
  for (const Case& c : cases) {
    // Adds the case name to every failure message, since all cases report from the same test.
    SCOPED_TRACE(c.name);
    // Clears away the treasures, buffs and damage of the case before, which would otherwise add to
    // the next one's numbers.
    Restart();
    c.play();
  }
}

}  // namespace
}  // namespace treasures_test
