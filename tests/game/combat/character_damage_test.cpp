/*
 * Drives HitDmg and BoomHit on characters built in a small stage and checks everything a hit
 * leaves behind: HP, damage numbers, triggers, animation state, effects and pending delayed
 * actions. Most tests create a victim and an attacker on opposing teams, fix their HP with SetHp,
 * strike, then read the results back. Reactions that end later are checked by stepping time, with
 * Fixed for game time and Frames for particles. Treasures, talents, player data and the number
 * list are shared static state, so table tests that touch them call ResetServices before building
 * a case's characters. The effect and tutorial tests at the end use the same route but look at
 * pooled objects and warp positions.
 */
#include <cmath>

#include "engine/particles/particle_emitter.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/windows/ui_guide.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "tests/game/combat/damage_fixture.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"
#include "tests/support/talents.hpp"

namespace {

using damage_test::CharSpec;
using damage_test::DamageWorld;
using Trigger = TreasuresData::TriggerType;

class DamageTest : public DamageWorld {};

// ---------------------------------------------------------------------------------------------
// Refusals and blocks

struct RefusalCase {
  const char* name = "";
  // Runs after both characters exist and the victim's HP is set, so a case only has to apply the
  // one condition that makes the hit fail.
  void (*arrange)(CharacterEntity* victim, CharacterEntity* attacker) = nullptr;
  bool victimIsPlayer = false;
};

// One reason for refusal per case. A refused hit has to return false before any side effect, so
// the test looks at HP, numbers, position and triggers rather than only at the return value.
TEST_F(DamageTest, RefusedHitsChangeNothingAndShowNoNumber) {
  const RefusalCase cases[] = {
      {.name = "frozen victim", .arrange = [](CharacterEntity* v, CharacterEntity*) { v->isFrozen = true; }},
      {.name = "dead victim", .arrange = [](CharacterEntity* v, CharacterEntity*) { v->isDeath = true; }},
      {.name = "dead attacker", .arrange = [](CharacterEntity*, CharacterEntity* a) { a->isDeath = true; }},
      {.name = "invincible victim", .arrange = [](CharacterEntity* v, CharacterEntity*) { v->invincibleTime = 0.01f; }},
      {.name = "player holding buff 500036",
       .arrange = [](CharacterEntity* v, CharacterEntity*) { AddBuff(v, 500036, {"IMMUNE()"}); },
       .victimIsPlayer = true},
  };
  for (const auto& c : cases) {
    ResetServices();
    // Created anew for each case after the reset, so a trigger seen by one case cannot leak into
    // the next one's empty check.
    const treasures_test::TriggerLog triggers;
    CharacterEntity* victim = c.victimIsPlayer ? MakePlayer() : MakeMonster({0, 0, 0});
    CharSpec spec;
    // The attacker has to stand on the opposing side, otherwise the refusal could come from the
    // teams instead of the arranged condition. The player belongs to Team1, so its attacker is put
    // in Team2 and a monster's attacker in Team1.
    spec.team = c.victimIsPlayer ? "Team2" : "Team1";
    spec.pos = {2, 0, 0};
    CharacterEntity* attacker = Make(spec);
    SetHp(victim, 50, 50);
    c.arrange(victim, attacker);
    // The arguments are damage, whether it is a normal attack, the damage type, the point of
    // origin, the attacker and the knockback distance. The distance is 1 here so that a hit
    // wrongly let through would also move the victim off the origin.
    EXPECT_FALSE(victim->HitDmg(10, true, DamageType::Melee, attacker->transform().position(), attacker, 1)) << c.name;
    EXPECT_EQ(victim->hp(), 50) << c.name;
    EXPECT_TRUE(Numbers().empty()) << c.name;
    EXPECT_EQ(victim->transform().position(), (eng::Vec3{0, 0, 0})) << c.name;
    EXPECT_TRUE(triggers.seen.empty()) << c.name;
  }
}

// Each blocked hit takes one charge and returns false with HP untouched: 2 charges turn into 1,
// then 0, and the third hit lands for 100 - 10 = 90. The same count holds for both kinds of buff;
// they differ only in whether the buff itself outlives its charges.
TEST_F(DamageTest, BlockChargesTurnBackHitsUntilSpent) {
  // A timed buff goes once its charges are used up; a permanent one stays without charges.
  for (float duration : {0.0f, -999.0f}) {
    ResetServices();
    CharacterEntity* player = MakePlayer();
    CharacterEntity* monster = MakeMonster({3, 0, 0});
    SetHp(player, 100, 100);
    // The last two arguments are the duration and the number of charges. A duration of -999 marks
    // the buff as permanent.
    auto block = AddBuff(player, 1000002, {"BLOCK()"}, duration, 2);
    EXPECT_FALSE(player->HitDmg(10, true, DamageType::Melee, {}, monster, 0)) << duration;
    EXPECT_EQ(block->exCount, 1);
    EXPECT_FALSE(player->HitDmg(10, true, DamageType::Melee, {}, monster, 0)) << duration;
    EXPECT_EQ(block->exCount, 0);
    // True only for the permanent buff, which stays with 0 charges. The third hit below then shows
    // that an empty buff no longer blocks.
    EXPECT_EQ(player->HasBuff(1000002), duration == -999.0f) << duration;
    EXPECT_EQ(CountActive("SufferBlock_EFT"), 2) << duration;
    // The icon shows the charges left while the buff lasts.
    EXPECT_EQ(UI_IconTips::IsShown("1000002"), duration == -999.0f) << duration;
    EXPECT_EQ(player->hp(), 100);
    EXPECT_TRUE(player->HitDmg(10, true, DamageType::Melee, {}, monster, 0)) << duration;
    EXPECT_EQ(player->hp(), 90) << duration;
    ClearStage();
  }
}

TEST_F(DamageTest, PlayerHitClosesTheComparisonWindow) {
  CharacterEntity* player = MakePlayer();
  CharacterEntity* monster = MakeMonster({3, 0, 0});
  // A static flag, set by hand because no window is opened here. Even a hit of 1 has to clear it.
  UI_ItemContrast::isShow = true;
  EXPECT_TRUE(player->HitDmg(1, true, DamageType::Melee, {}, monster, 0));
  EXPECT_FALSE(UI_ItemContrast::isShow);
}

// Each case differs from a normal swing at a left-facing victim from in front of it.
struct ShieldCase {
  const char* name = "";
  bool facingLeft = true;
  float attackerX = -1;  // the victim stands at 0
  // Passes a zero vector as the point of origin, which the shield treats as having no direction to
  // block from.
  bool zeroHitPos = false;
  bool isNrmAtk = true;
  // Sets isAtkReday, which opens the shield to non-normal hits but leaves it closed to normal
  // swings.
  bool windingUp = false;
  bool unbalanced = false;
  bool landed = false;
  // Expected only when a normal swing is blocked. A blocked non-normal hit stops the damage
  // without disturbing its attacker.
  bool attackerStaggers = false;
};

// A hit is blocked when its origin lies on the side the victim faces, with two exceptions: an
// unbalanced victim blocks nothing, and a victim winding up blocks only normal swings. For a
// victim at 0 facing left, a swing from x = -1 is blocked, while one from x = 1 lands and takes
// 100 to 90.
TEST_F(DamageTest, ShieldBlocksFrontalHitsFromAPoint) {
  const ShieldCase cases[] = {
      {.name = "facing left, swing from the left", .attackerStaggers = true},
      {.name = "facing left, swing from the right", .attackerX = 1, .landed = true},
      {.name = "facing right, swing from the right", .facingLeft = false, .attackerX = 1, .attackerStaggers = true},
      {.name = "no point of origin", .zeroHitPos = true, .landed = true},
      {.name = "frontal non-normal hit", .isNrmAtk = false},
      {.name = "winding up, non-normal hit", .isNrmAtk = false, .windingUp = true, .landed = true},
      {.name = "winding up, normal hit", .windingUp = true, .attackerStaggers = true},
      {.name = "unbalanced", .unbalanced = true, .landed = true},
  };
  for (const auto& c : cases) {
    ResetServices();
    CharSpec v;
    v.facingLeft = c.facingLeft;
    v.isShield = true;
    CharacterEntity* victim = Make(v);
    CharSpec a;
    a.team = "Team1";
    a.pos = {c.attackerX, 0, 0};
    CharacterEntity* attacker = Make(a);
    SetHp(victim, 100, 100);
    victim->isAtkReday = c.windingUp;
    if (c.unbalanced) victim->unbalanceTime = 1;
    // The check compares a difference, so it holds whatever block effects were already active when
    // the case began.
    const int effectsBefore = CountActive("SufferBlock_EFT");
    const eng::Vec3 hitPos = c.zeroHitPos ? eng::Vec3{} : attacker->transform().position();
    EXPECT_EQ(victim->HitDmg(10, c.isNrmAtk, DamageType::Melee, hitPos, attacker, 0), c.landed) << c.name;
    EXPECT_EQ(victim->hp(), c.landed ? 90 : 100) << c.name;
    auto* machine = attacker->stateCtrl->animator.front().Get();
    // A staggered attacker animates at half speed and loses control. Both values are compared for
    // cases without a stagger too, which proves that those attackers are left alone.
    EXPECT_EQ(machine->speed, c.attackerStaggers ? 0.5f : 1.0f) << c.name;
    EXPECT_EQ(attacker->rigidbodyCtrl->isCanCtrl, !c.attackerStaggers) << c.name;
    // A block shows the effect: at the attacker's "SufferBlock_Pos" after a swing, else at the point.
    EXPECT_EQ(CountActive("SufferBlock_EFT") - effectsBefore, c.landed ? 0 : 1) << c.name;
    if (c.attackerStaggers) {
      EXPECT_EQ(CameraController::instance()->shakeV, 1.5f);
      // A fixed step is 0.02 s, so 11 steps make 0.22 s, just past the 0.2 s stagger. With exactly
      // 10 steps, float rounding could leave the end of the stagger pending.
      Fixed(11);  // 0.2 s and a step of float slack
      EXPECT_EQ(machine->speed, 1.0f) << c.name;
      EXPECT_TRUE(attacker->rigidbodyCtrl->isCanCtrl) << c.name;
      EXPECT_EQ(attacker->state(), "Stand") << c.name;
    }
    ClearStage();
  }
}

// ---------------------------------------------------------------------------------------------
// Scaling and rounding

struct ScaleCase {
  DamageType type;
  bool attackerIsPlayer;
  float dmg;
  float expected;
  const char* colour;
  // Compared as an exact sequence, so the trigger of the damage type has to come before the
  // general HITDMG.
  std::vector<Trigger> triggers;
};

// The damage is the raw value times the attacker's multiplier for the type, times one plus the
// treasure attribute for that type. For the player's ninjutsu that gives 10 * 1 * 1.25 = 12.5,
// which rounds to 12. Non uses neither factor and stays at 10.
TEST_F(DamageTest, EachDamageTypeScalesByItsMultiplierAndTreasure) {
  const ScaleCase cases[] = {
      // A monster attacker: melee by atkDMG 2, ninjutsu by mgcDMG 3, the others as they are.
      {DamageType::Melee, false, 10, 20, "ff0000ff", {}},
      {DamageType::Ninjutsu, false, 10, 30, "ffb425", {}},
      {DamageType::Shuriken, false, 10, 10, "FFFFFF", {}},
      {DamageType::Non, false, 10, 10, "ff0000ff", {}},
      // The player: its multipliers 1, then treasure attributes 5 (+50 %), 8 (+25 %), 19 (+100 %).
      {DamageType::Melee, true, 10, 15, "ff0000ff", {Trigger::MeleeDMG, Trigger::HITDMG}},
      {DamageType::Ninjutsu, true, 10, 12, "ffb425", {Trigger::Ninjutsh, Trigger::HITDMG}},  // 12.5 to even
      {DamageType::Shuriken, true, 10, 20, "FFFFFF", {Trigger::Shuriken, Trigger::HITDMG}},
      {DamageType::Non, true, 10, 10, "ff0000ff", {Trigger::HITDMG}},
  };
  for (const auto& c : cases) {
    ResetServices();
    const treasures_test::TriggerLog triggers;
    // Set for monster attackers as well. Their expected values leave these bonuses out, so the
    // rows also prove that treasure attributes raise only the player's damage and that a monster's
    // hit fires no trigger.
    TreasuresManager::treasuresAttr().SetAttr(5, 0.5f);
    TreasuresManager::treasuresAttr().SetAttr(8, 0.25f);
    TreasuresManager::treasuresAttr().SetAttr(19, 1.0f);
    CharacterEntity* attacker = c.attackerIsPlayer ? MakePlayer({-3, 0, 0}) : MakeMonster({-3, 0, 0});
    // Both characters are monsters and would share a team, so the attacker is moved to another one
    // to make its hit count as hostile.
    if (!c.attackerIsPlayer) attacker->teamId = 5;
    CharacterEntity* victim = MakeMonster({0, 0, 0});
    // The monster's multipliers 2 and 3 differ from each other, so reading the wrong one would
    // change the result. The player's are set to 1 so that only the treasure factor shows.
    attacker->entityData->battleDatas.atkDMG = c.attackerIsPlayer ? 1 : 2;
    attacker->entityData->battleDatas.mgcDMG = c.attackerIsPlayer ? 1 : 3;
    SetHp(victim, 100, 100);
    // Not a normal attack and without knockback, which keeps the victim in place for the screen
    // position check below.
    ASSERT_TRUE(victim->HitDmg(c.dmg, false, c.type, {}, attacker, 0));
    const auto label = ::testing::Message() << "type " << static_cast<int>(c.type) << " player " << c.attackerIsPlayer;
    EXPECT_EQ(victim->hp(), 100 - c.expected) << label;
    const auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 1u) << label;
    EXPECT_TRUE(Shows(numbers[0].color, c.colour)) << label;
    eng::Vec2 over;
    // Projects the victim's world position to the screen. The number must share its x within one
    // unit and have a larger y.
    ASSERT_TRUE(UIHelper::SceneToScreen(victim->transform().position(), over));
    EXPECT_NEAR(numbers[0].screen.x, over.x, 1) << label << ": pinned over the victim";
    EXPECT_GT(numbers[0].screen.y, over.y) << label;
    testing_support::ClearNumbers();
    EXPECT_EQ(triggers.seen, c.triggers) << label;
  }
}

struct RoundCase {
  float victimBedmg = 0;  // percent on the victim's BEDMG buff, 0 for none
  float attackerDmg = 0;  // percent on the attacker's DMG buff, 0 for none
  float dmg = 0;
  float plusDmg = 0;
  float expectedLoss = 0;
};

// The percentages of both sides are added, not multiplied: with 50 and 20 the factor is 1.7 and 10
// becomes 17, where multiplying would give 18. The product is rounded once, halves going to the
// even neighbour, and plusDmg is added afterwards without rounding, so 10 and 0.5 give 10.5.
TEST_F(DamageTest, BuffFactorsThenRoundingHalfToEvenThenTheFlatAddition) {
  const RoundCase cases[] = {
      {.victimBedmg = 50, .attackerDmg = 20, .dmg = 10, .expectedLoss = 17},  // c = 1 + 0.5 + 0.2
      {.dmg = 12.5f, .expectedLoss = 12},                                     // halves to the even neighbour
      {.dmg = 13.5f, .expectedLoss = 14},
      {.dmg = 2.5f, .expectedLoss = 2},
      {.dmg = -2.5f, .expectedLoss = -2},
      {.dmg = 12.5f, .plusDmg = 3, .expectedLoss = 15},  // the flat part comes after rounding
      {.dmg = 10, .plusDmg = 0.5f, .expectedLoss = 10.5f},
      {.victimBedmg = -50, .dmg = 5, .expectedLoss = 2},  // 2.5 to even
  };
  for (const auto& c : cases) {
    ResetServices();
    CharacterEntity* attacker = MakeMonster({-3, 0, 0});
    attacker->teamId = 5;
    CharacterEntity* victim = MakeMonster({0, 0, 0});
    SetHp(victim, 100, 100);
    // The buff carries a second, unrelated entry to show that an extra entry does not disturb the
    // first one.
    if (c.victimBedmg != 0) AddBuff(victim, 1, {"BEDMG(" + eng::FormatFixed(c.victimBedmg, 0) + "%)", "ATK(1)"});
    if (c.attackerDmg != 0) AddBuff(attacker, 2, {"DMG(" + eng::FormatFixed(c.attackerDmg, 0) + "%)"});
    // A decoy present in every case. If its second entry counted, the first row would use 1 + 0.5
    // + 0.2 + 1 and lose 27 instead of 17.
    AddBuff(victim, 3, {"ATK(10%)", "BEDMG(100%)"});  // only a buff's first entry counts
    // The two trailing arguments are the damage-over-time flag, off here, and the flat addition.
    ASSERT_TRUE(victim->HitDmg(c.dmg, false, DamageType::Non, {}, attacker, 0, false, c.plusDmg));
    EXPECT_FLOAT_EQ(100 - victim->hp(), c.expectedLoss) << "dmg " << c.dmg << " plus " << c.plusDmg;
  }
}

struct TalentCase {
  const char* name = "";
  bool victimIsPlayer = false;
  bool withAttacker = false;
  int talent = 0;
  float value = 0;
  // Share of the attacker's 200 maximum HP that it has when it strikes. Only talents 213 and 214
  // depend on it.
  float attackerHpFraction = 1;
  float expectedLoss = 0;  // of a raw hit of 100
};

// Talents 208 and 209 lower what the player takes, with and without an attacker: 0.25 turns 100
// into 75. Talent 213 raises dealt damage only at full HP. Talent 214 grows with missing HP by its
// value per 5 %, so at half HP ten steps of 0.02 give a factor of 1.2 and a loss of 120.
TEST_F(DamageTest, TalentsScaleTakenAndDealtDamage) {
  const TalentCase cases[] = {
      {.name = "208 with an attacker",
       .victimIsPlayer = true,
       .withAttacker = true,
       .talent = 208,
       .value = 0.25f,
       .expectedLoss = 75},
      {.name = "208 ignores hits without one",
       .victimIsPlayer = true,
       .talent = 208,
       .value = 0.25f,
       .expectedLoss = 100},
      {.name = "209 without an attacker", .victimIsPlayer = true, .talent = 209, .value = 0.4f, .expectedLoss = 60},
      {.name = "213 at full HP", .withAttacker = true, .talent = 213, .value = 0.1f, .expectedLoss = 110},
      {.name = "213 below full HP",
       .withAttacker = true,
       .talent = 213,
       .value = 0.1f,
       .attackerHpFraction = 0.5f,
       .expectedLoss = 100},
      {.name = "214 at half HP",
       .withAttacker = true,
       .talent = 214,
       .value = 0.02f,
       .attackerHpFraction = 0.5f,
       .expectedLoss = 120},
      {.name = "208 at 1 still lands",
       .victimIsPlayer = true,
       .withAttacker = true,
       .talent = 208,
       .value = 1,
       .expectedLoss = 0},
  };
  for (const auto& c : cases) {
    ResetServices();
    // Has to follow ResetServices, as the talents belong to the state that each case starts
    // afresh.
    testing_support::SetTalents({{c.talent, c.value}});
    CharacterEntity* victim = c.victimIsPlayer ? MakePlayer() : MakeMonster();
    CharacterEntity* attacker = nullptr;
    // The talents belong to the player, so the player takes the victim's role for 208 and 209 and
    // the attacker's role for 213 and 214.
    if (c.withAttacker) attacker = c.victimIsPlayer ? MakeMonster({3, 0, 0}) : MakePlayer({3, 0, 0});
    if (attacker) SetHp(attacker, 200 * c.attackerHpFraction, 200);
    // Well above the largest expected loss of 120, so no case ends in a death or a clamp at 0 that
    // would hide the real damage.
    SetHp(victim, 500, 500);
    EXPECT_TRUE(victim->HitDmg(100, false, DamageType::Non, {}, attacker, 0)) << c.name;
    EXPECT_FLOAT_EQ(500 - victim->hp(), c.expectedLoss) << c.name;
    // A number appears even when talent 208 at 1 reduces the loss to 0, because the hit still
    // counts as landed.
    ASSERT_FALSE(Numbers().empty());
  }
}

TEST_F(DamageTest, ThePlayersHitsPassTheTreasureBonusAndEarnNp) {
  CharacterEntity* player = MakePlayer();
  CharacterEntity* monster = MakeMonster({2, 0, 0});
  SetHp(monster, 100, 100);
  monster->HitDmg(10, true, DamageType::Melee, {}, player, 0);
  EXPECT_EQ(PlayerData::body->np, 5);
  monster->HitDmg(10, false, DamageType::Melee, {}, player, 0);
  EXPECT_EQ(PlayerData::body->np, 5);  // only normal attacks earn NP
  // The victim monster gains 3 MP per direct hit; an attacking monster gains 5.
  monster->entityData->battleDatas.mpMax = 50;
  // The two hits above have already given this monster MP, so it is put back to 0 to measure a
  // single hit. The maximum of 50 leaves room for the gain.
  monster->entityData->battleDatas.mp = 0;
  CharacterEntity* other = MakeMonster({4, 0, 0});
  // A team different from the victim's, so that one monster may hit the other.
  other->teamId = 7;
  other->entityData->battleDatas.mpMax = 50;
  monster->HitDmg(1, false, DamageType::Melee, {}, other, 0);
  EXPECT_EQ(monster->mp(), 3);
  EXPECT_EQ(other->mp(), 5);
}

// ---------------------------------------------------------------------------------------------
// Last chance, revival and death

TEST_F(DamageTest, RevivalChargeOrLastChanceKeepThePlayerAlive) {
  // A revival charge: full HP, 3 s of invincibility, the charge spent, no death.
  CharacterEntity* player = MakePlayer();
  CharacterEntity* monster = MakeMonster({3, 0, 0});
  // 10 HP against a hit of 15, so the blow would be fatal without the charge.
  SetHp(player, 10, 100);
  PlayerData::body->reviveCount = 1;
  EXPECT_TRUE(player->HitDmg(15, true, DamageType::Melee, {}, monster, 0));
  EXPECT_EQ(player->hp(), 100);
  EXPECT_EQ(player->invincibleTime, 3);
  EXPECT_EQ(PlayerData::body->reviveCount, 0);
  EXPECT_FALSE(player->isDeath);
  EXPECT_FALSE(UI_IconTips::IsShown("Revive_1")) << "the spent charge leaves the HUD";
  // The revival text is shown at once and the damage number is staggered, so it comes second
  // although it belongs to the hit that caused the revival.
  const auto numbers = Numbers();
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].text, "复活");
  EXPECT_TRUE(Shows(numbers[0].color, "00FF1DFF"));
  EXPECT_EQ(numbers[1].text, "15");

  // A worn, ready hit action 5036 leaves 1 HP and keeps the charge.
  player->invincibleTime = 0;
  // Repeats the fatal setup. The invincibility from the revival had to be cleared first, since a
  // hit on an invincible character is refused.
  SetHp(player, 10, 100);
  PlayerData::body->reviveCount = 1;
  treasures_test::WearHitActions({5036});
  EXPECT_TRUE(player->HitDmg(15, true, DamageType::Melee, {}, monster, 0));
  EXPECT_EQ(player->hp(), 1);
  // An untouched charge proves the order: the last chance is tried before the revival, and leaving
  // 1 HP means the charge is not needed.
  EXPECT_EQ(PlayerData::body->reviveCount, 1);
  EXPECT_FALSE(player->isDeath);
}

TEST_F(DamageTest, ZeroHpKillsAndTheDeadLeaveTheRegistryASecondLater) {
  CharacterEntity* player = MakePlayer();
  CharacterEntity* monster = MakeMonster({2, 0, 0});
  SetHp(monster, 10, 100);
  // 25 damage against 10 HP overshoots by 15, which is what the clamp at 0 below relies on.
  EXPECT_TRUE(monster->HitDmg(25, true, DamageType::Melee, {}, player, 0));
  EXPECT_EQ(monster->hp(), 0);  // never below 0
  EXPECT_TRUE(monster->isDeath);
  EXPECT_EQ(monster->state(), "Death");
  // The killer's reward heal at once, the staggered number after it.
  const auto numbers = Numbers();
  ASSERT_GE(numbers.size(), 2u);
  EXPECT_EQ(numbers[numbers.size() - 2].text, "+1");
  EXPECT_EQ(numbers.back().text, "25");
  EXPECT_FALSE(monster->HitDmg(5, true, DamageType::Melee, {}, player, 0));  // the dead refuse
  EXPECT_FALSE(player->HitDmg(5, true, DamageType::Melee, {}, monster, 0));  // and hit nobody
  // Death does not remove the character at once. Until the delayed removal runs, code that walks
  // the registry still meets the dead monster and has to look at isDeath.
  EXPECT_EQ(BattleManager::entityList.size(), 2u);
  // 52 steps of 0.02 s are 1.04 s, just past the one second delay.
  Fixed(52);
  ASSERT_EQ(BattleManager::entityList.size(), 1u);
  EXPECT_EQ(BattleManager::entityList[0].Get(), player);
  // The body stays: only a later fade destroys it.
  eng::Ref<CharacterEntity> ref(monster);
  EXPECT_TRUE(ref.IsAlive());
  EXPECT_EQ(monster->state(), "Death");
}

// With a maximum of 0, the fraction of HP to maximum would be 0 / 0. hpPct has to return 0
// instead, on the victim's side and in the player's talent factor alike.
TEST_F(DamageTest, ZeroMaximumHpDiesAtTheFirstHitWithoutNaN) {
  CharacterEntity* player = MakePlayer();
  CharacterEntity* monster = MakeMonster({2, 0, 0});
  SetHp(monster, 0, 0);
  EXPECT_EQ(monster->hpPct(), 0);
  // The player's dealt factor reads its own HP fraction; a zero maximum must stay finite too.
  SetHp(player, 0, 0);
  testing_support::SetTalents({{214, 0.02f}});
  EXPECT_TRUE(monster->HitDmg(10, true, DamageType::Melee, {}, player, 0));
  EXPECT_EQ(monster->hp(), 0);
  EXPECT_TRUE(monster->isDeath);
  const auto numbers = Numbers();
  ASSERT_FALSE(numbers.empty());
  EXPECT_NE(numbers[0].text, "NaN");
  // With the guarded fraction at 0, all HP counts as missing, so talent 214 gives 0.02 / 0.05 =
  // 0.4. The hit of 10 becomes 14 and leaves 86.
  SetHp(player, -5, 0);  // below full: 214 reads the guarded fraction
  CharacterEntity* other = MakeMonster({3, 0, 0});
  SetHp(other, 100, 100);
  EXPECT_TRUE(other->HitDmg(10, true, DamageType::Melee, {}, player, 0));
  EXPECT_TRUE(std::isfinite(other->hp()));
  EXPECT_FLOAT_EQ(other->hp(), 100 - 10 * (1 + 0.02f / 0.05f));
}

TEST_F(DamageTest, NaNDamageIsLoggedAndCountsAsZero) {
  CharacterEntity* monster = MakeMonster();
  SetHp(monster, 50, 50);
  // The hit still returns true: the bad value is replaced by 0 and the rest of the hit goes on,
  // even without an attacker.
  EXPECT_TRUE(monster->HitDmg(std::nanf(""), false, DamageType::Non, {}, nullptr, 0));
  EXPECT_EQ(monster->hp(), 50);
  EXPECT_TRUE(log->HasError("counts as 0"));
}

// ---------------------------------------------------------------------------------------------
// Reactions

struct KnockCase {
  float attackerX;
  // The attacker's side decides the sign and the last HitDmg argument the length. At equal x there
  // is no direction, so the victim stays put.
  float expectedX;  // the victim starts at 0
};

TEST_F(DamageTest, KnockbackPushesAwayFromTheAttacker) {
  const KnockCase cases[] = {{3, -1.5f}, {-3, 1.5f}, {0, 0}};
  for (const auto& c : cases) {
    ResetServices();
    CharacterEntity* victim = MakeMonster({0, 0, 0});
    CharSpec a;
    a.team = "Team1";
    a.pos = {c.attackerX, 0, 0};
    CharacterEntity* attacker = Make(a);
    SetHp(victim, 100, 100);
    ASSERT_TRUE(victim->HitDmg(1, true, DamageType::Melee, {}, attacker, 1.5f));
    // The position is read straight after the call with no step in between, so the push is applied
    // within HitDmg itself.
    EXPECT_NEAR(victim->transform().position().x, c.expectedX, 1e-4f) << "attacker at " << c.attackerX;
    EXPECT_EQ(victim->transform().position().y, 0);
    ClearStage();
  }
}

// Follows one hit on a monster and one on the player through time. The flash and the hit state end
// separately, so the monster is checked between the two moments as well as after both.
TEST_F(DamageTest, DirectHitReactionsAndTheirEnds) {
  CharacterEntity* player = MakePlayer({-2, 0, 0});
  CharacterEntity* monster = MakeMonster({0, 0, 0});
  SetHp(monster, 100, 100);
  SetHp(player, 100, 100);
  // Set beforehand so that the check below can see the hit cancel a drop attack in progress.
  monster->rigidbodyCtrl->isDropAttack = true;
  ASSERT_TRUE(monster->HitDmg(5, true, DamageType::Melee, {}, player, 0));
  EXPECT_EQ(monster->state(), "Hit");
  EXPECT_FALSE(monster->rigidbodyCtrl->isCanCtrl);
  EXPECT_FALSE(monster->rigidbodyCtrl->isDropAttack);
  EXPECT_EQ(monster->invincibleTime, 0);  // monsters get no invincibility frames
  EXPECT_EQ(monster->spriteRenderer->material->GetFloat("_HitEffectBlend"), 1);
  EXPECT_EQ(monster->aiCtrl->target.Get(), player);
  EXPECT_EQ(UI_TargetHP::target.Get(), monster);
  EXPECT_EQ(playerController->battleTime, 10);
  // 6 steps are 0.12 s: past the 0.1 s flash but short of the 0.2 s hit state. The next 6 bring
  // the total to 0.24 s and end that too.
  Fixed(6);  // the flash ends after 0.1 s
  EXPECT_EQ(monster->spriteRenderer->material->GetFloat("_HitEffectBlend"), 0);
  EXPECT_EQ(monster->state(), "Hit");
  Fixed(6);  // the hit state after 0.2 s
  EXPECT_EQ(monster->state(), "Stand");
  EXPECT_TRUE(monster->rigidbodyCtrl->isCanCtrl);

  // The player: 0.1 s of hit state, 0.3 s of invincibility, shake 2, the BEHIT trigger.
  playerController->battleTime = 0;
  // Started only now, so the triggers of the player's own hit above are not recorded and BEHIT
  // stands alone.
  const treasures_test::TriggerLog triggers;
  ASSERT_TRUE(player->HitDmg(5, true, DamageType::Melee, {}, monster, 0));
  EXPECT_EQ(player->state(), "Hit");
  EXPECT_FLOAT_EQ(player->invincibleTime, 0.3f);
  EXPECT_EQ(CameraController::instance()->shakeV, 2);
  EXPECT_EQ(triggers.seen, (std::vector<Trigger>{Trigger::BEHIT}));
  EXPECT_EQ(playerController->battleTime, 10);
  EXPECT_NE(UI_TargetHP::target.Get(), player);  // the player's own side has no enemy bar
  Fixed(6);
  EXPECT_NE(player->state(), "Hit");
  EXPECT_TRUE(player->rigidbodyCtrl->isCanCtrl);
}

// Two independent reasons keep the state: isStoic on one monster and a running attack on the
// other. Both still take the hit, as the true return shows.
TEST_F(DamageTest, AStoicOrAttackingCharacterKeepsItsState) {
  CharSpec s;
  s.isStoic = true;
  CharacterEntity* stoic = Make(s);
  CharacterEntity* busy = MakeMonster({1, 0, 0});
  CharacterEntity* player = MakePlayer({-3, 0, 0});
  stoic->SetState("Run");
  busy->SetState("Attack");
  // SetState alone only names the animation, so the flag that marks a running attack is set beside
  // it.
  busy->isAttack = true;
  ASSERT_TRUE(stoic->HitDmg(1, true, DamageType::Melee, {}, player, 0));
  ASSERT_TRUE(busy->HitDmg(1, true, DamageType::Melee, {}, player, 0));
  EXPECT_EQ(stoic->state(), "Run");
  EXPECT_EQ(busy->state(), "Attack");
}

TEST_F(DamageTest, DamageOverTimeSkipsEveryReaction) {
  CharacterEntity* player = MakePlayer({3, 0, 0});
  CharacterEntity* monster = MakeMonster({0, 0, 0});
  SetHp(monster, 100, 100);
  monster->unbalanceTime = 1;
  // The final true marks damage over time. A knockback of 2 is passed on purpose, to show that it
  // is ignored along with the hit state, the flash and the NP gain.
  ASSERT_TRUE(monster->HitDmg(7, false, DamageType::Non, {}, player, 2, true));
  EXPECT_EQ(monster->hp(), 93);
  EXPECT_TRUE(Shows(Numbers().back().color, "ff0000ff"));
  EXPECT_NE(monster->state(), "Hit");
  EXPECT_EQ(monster->transform().position().x, 0);
  EXPECT_EQ(monster->unbalanceTime, 1);
  EXPECT_EQ(monster->spriteRenderer->material->GetFloat("_HitEffectBlend"), 0);
  EXPECT_EQ(PlayerData::body->np, 0);
  // Delayed actions are named after their purpose and the character's uid, so their absence shows
  // that no end of a reaction was ever scheduled.
  EXPECT_FALSE(HasDelayed("BeHit" + std::to_string(monster->uid())));
  EXPECT_FALSE(HasDelayed("BeHitColor" + std::to_string(monster->uid())));
  EXPECT_EQ(monster->aiCtrl->target.Get(), player);  // retargeting is no reaction of the body
}

// Three delayed actions wait on two characters when both are destroyed. The queue has to drop them
// without calling into the destroyed objects.
TEST_F(DamageTest, ACharacterDestroyedWhileItsDelayedHitWaitsIsSkipped) {
  CharacterEntity* player = MakePlayer({-2, 0, 0});
  CharacterEntity* monster = MakeMonster({0, 0, 0});
  CharacterEntity* attacker = MakeMonster({2, 0, 0});
  attacker->teamId = 1;
  CharSpec shield;
  shield.isShield = true;
  shield.team = "Team3";
  // The shield at x = 5 faces left and the swing comes from x = 4, so it is a frontal hit and gets
  // blocked.
  shield.facingLeft = true;
  shield.pos = {5, 0, 0};
  CharacterEntity* wall = Make(shield);
  SetHp(monster, 100, 100);
  ASSERT_TRUE(monster->HitDmg(5, true, DamageType::Melee, {}, player, 0));
  // A swing into the shield leaves the attacker waiting for its block to end.
  ASSERT_FALSE(wall->HitDmg(5, true, DamageType::Melee, {4, 0, 0}, attacker, 0));
  // The uids are copied into strings first, because the characters can no longer be asked once
  // they are destroyed.
  const std::string hit = std::to_string(monster->uid()), block = std::to_string(attacker->uid());
  EXPECT_TRUE(HasDelayed("BeHit" + hit));
  EXPECT_TRUE(HasDelayed("BeHitColor" + hit));
  EXPECT_TRUE(HasDelayed("SufferBlock" + block));
  eng::DestroyNow(monster->sceneObject());
  eng::DestroyNow(attacker->sceneObject());
  Fixed(1);
  EXPECT_FALSE(HasDelayed("BeHit" + hit));
  EXPECT_FALSE(HasDelayed("BeHitColor" + hit));
  EXPECT_FALSE(HasDelayed("SufferBlock" + block));
  // 0.4 s more, beyond the 0.1 s and 0.2 s delays, so an action that had survived would have run
  // and logged an error by now.
  Fixed(20);
  EXPECT_FALSE(log->HasError("FixedUpdate"));
}

// ---------------------------------------------------------------------------------------------
// Area hits and effects

TEST_F(DamageTest, AreaHitReachesEveryEnemyInRangeInRegistryOrder) {
  CharacterEntity* caster = MakePlayer({0, 0, 0});
  // Distance is measured to the nearer side of the body, half a unit from its centre. The one at 9
  // is therefore 8.5 away and just outside the range of 8 used below.
  CharacterEntity* far = MakeMonster({4, 0, 0});   // a side mid-point 3.5 away
  CharacterEntity* near = MakeMonster({1, 0, 0});  // 0.5 away
  CharacterEntity* mid = MakeMonster({-2, 0, 0});  // 1.5 away
  CharacterEntity* out = MakeMonster({9, 0, 0});
  CharSpec ally;
  // An ally within range that must never appear among the targets. Being nearer than most of the
  // enemies, it would also upset the limited cases.
  ally.team = "Team1";
  ally.pos = {0.5f, 0, 0};
  Make(ally);
  for (auto* m : {far, near, mid, out}) SetHp(m, 100, 100);

  struct AreaCase {
    int maxCount;
    std::vector<CharacterEntity*> expected;
  };
  // A maxCount of 0 means no limit and keeps the registry order. A positive one sorts by distance
  // and then cuts, so 10 returns all three but nearest first.
  const AreaCase cases[] = {
      {0, {far, near, mid}},  // all in range, in registry order
      {2, {near, mid}},       // the nearest two
      {10, {near, mid, far}},
  };
  for (const auto& c : cases) {
    // Numbers pile up over the cases, so each case counts only what its own blast added.
    const std::size_t before = Numbers().size();
    std::vector<CharacterEntity*> seen;
    // After the damage come the radius, the centre, the type, the camera shake, the limit, a
    // callback that receives the chosen targets, the blast effect, the hit effect and whether a
    // shield may block.
    caster->BoomHit(
        10, 8, {0, 0, 0}, DamageType::Ninjutsu, 3, c.maxCount, [&](std::vector<CharacterEntity*>& t) { seen = t; }, "",
        "", false);
    EXPECT_EQ(seen, c.expected) << "maxCount " << c.maxCount;
    EXPECT_EQ(Numbers().size() - before, c.expected.size()) << "maxCount " << c.maxCount;
    for (auto* m : {far, near, mid, out}) m->invincibleTime = 0;
  }
  EXPECT_EQ(out->hp(), 100);
  EXPECT_EQ(CameraController::instance()->shakeV, 3);

  // maxCount 3 with one in range hits that one.
  std::vector<CharacterEntity*> seen;
  // Centred on x = 1 with a radius of 1.2, the nearest sides of the other monsters are 2.5 or more
  // away. A limit above the number of targets must not read past the end of the list.
  caster->BoomHit(
      10, 1.2f, {1, 0, 0}, DamageType::Melee, 0, 3, [&](std::vector<CharacterEntity*>& t) { seen = t; }, "", "", false);
  EXPECT_EQ(seen, (std::vector<CharacterEntity*>{near}));
}

TEST_F(DamageTest, AreaHitFromAPointCanBeBlockedByAShield) {
  CharacterEntity* caster = MakePlayer({-3, 0, 0});
  CharSpec s;
  s.isShield = true;
  s.facingLeft = true;
  CharacterEntity* shield = Make(s);
  SetHp(shield, 100, 100);
  // The centre at x = -1 lies in front of the left-facing shield, so with the last argument true
  // the blast is blocked. The same blast with false lands and takes 10.
  caster->BoomHit(10, 4, {-1, 0, 0}, DamageType::Ninjutsu, 0, 0, nullptr, "", "", true);
  EXPECT_EQ(shield->hp(), 100);
  caster->BoomHit(10, 4, {-1, 0, 0}, DamageType::Ninjutsu, 0, 0, nullptr, "", "", false);
  EXPECT_EQ(shield->hp(), 90);
}

TEST_F(DamageTest, AreaEffectsGoBackToThePool) {
  CharacterEntity* caster = MakePlayer({0, 0, 0});
  CharacterEntity* monster = MakeMonster({1, 0, 0});
  SetHp(monster, 100, 100);
  // "Puff" has no particles: back after 1 s. "Blast" and the hit effect "Spark" return themselves.
  caster->BoomHit(1, 4, {1, 0, 0}, DamageType::Melee, 0, 0, nullptr, "Puff", "Spark", false);
  // At x = 30 nobody is within 4 units, so this blast adds its own effect but no second "Spark".
  caster->BoomHit(1, 4, {30, 0, 0}, DamageType::Melee, 0, 0, nullptr, "Blast", "", false);
  EXPECT_EQ(CountActive("Puff"), 1);
  EXPECT_EQ(CountActive("Blast"), 1);
  EXPECT_EQ(CountActive("Spark"), 1);
  eng::SceneObject* blast = eng::Scene::FindByName("Blast(Clone)");
  ASSERT_NE(blast, nullptr);
  EXPECT_NE(blast->Get<EffectAutoReturn>(), nullptr);
  EXPECT_EQ(blast->transform.position(), (eng::Vec3{30, 0, 0}));
  eng::SceneObject* spark = eng::Scene::FindByName("Spark(Clone)");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->transform.position(), monster->transform().position());
  // Particles advance with frames and the delayed return with fixed steps, so both clocks have to
  // be moved before all three effects are gone.
  Frames(30);  // the particles are done within 0.5 s
  Fixed(55);   // and the delayed return after 1 s of game time
  EXPECT_EQ(CountActive("Puff"), 0);
  EXPECT_EQ(CountActive("Blast"), 0);
  EXPECT_EQ(CountActive("Spark"), 0);
  EXPECT_NE(ObjectPool::pool.Find("Blast(Clone)"), nullptr);
  EXPECT_NE(ObjectPool::pool.Find("Puff(Clone)"), nullptr);
  // Reused from the pool it still returns itself, with one watcher.
  caster->BoomHit(1, 4, {30, 0, 0}, DamageType::Melee, 0, 0, nullptr, "Blast", "", false);
  EXPECT_EQ(CountActive("Blast"), 1);
  // The earlier pointer is still valid because the pool hands out the same object again. A second
  // watcher would mean that each reuse adds another component.
  EXPECT_EQ(blast->GetAll<EffectAutoReturn>().size(), 1u);
  Frames(60);
  EXPECT_EQ(CountActive("Blast"), 0);
}

TEST_F(DamageTest, CreateEftPlacesScalesAndWatchesTheEffect) {
  CharacterEntity* monster = MakeMonster({2, 1, 0});
  monster->transform().SetEulerAngles({0, 180, 0});  // facing left by rotation mirrors the offset
  // The parent is turned by 180 degrees, so the x offset is subtracted: 2 - 1 = 1, while y gives 1
  // + 0.5 = 1.5. An empty scale stands for a scale of 1, not 0.
  eng::SceneObject* e = monster->CreateEFT("Spark", {1, 0.5f, 0}, {});
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->transform.position().x, 1, 1e-5f);
  EXPECT_NEAR(e->transform.position().y, 1.5f, 1e-5f);
  EXPECT_EQ(e->transform.localScale, (eng::Vec3{1, 1, 1}));
  EXPECT_NE(e->Get<EffectAutoReturn>(), nullptr);
  eng::SceneObject* big = monster->CreateEFT("Spark", {}, {2, 3, 1});
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->transform.localScale, (eng::Vec3{2, 3, 1}));
  EXPECT_EQ(monster->CreateEFT("", {}, {}), nullptr);
  EXPECT_EQ(monster->CreateEFT("Nothing_Here", {}, {}), nullptr);
  EXPECT_TRUE(log->HasError("找不到预制件"));
}

TEST_F(DamageTest, AutoReturnWithoutParticlesLogsAndKeepsTheObject) {
  auto* o = eng::SceneObject::Create("Bare");
  // The error is expected straight after Add, before any frame has run. The frames that follow
  // show that such an object is not returned to the pool.
  o->Add<EffectAutoReturn>();
  EXPECT_TRUE(log->HasError("Bare没有粒子组件"));
  Frames(3);
  EXPECT_TRUE(o->IsActiveSelf());
}

// ---------------------------------------------------------------------------------------------
// The tutorial's warps

TEST_F(DamageTest, TutorialWarpsThePlayerAndLetsTheDropAttackFinishTheDummy) {
  // The warps depend on the scene name, the guide stage and the named points under
  // "Rookie_1/Event", so all of these are built before the first hit. The parents stay at the
  // origin, which makes the local positions equal to world positions.
  auto scene = std::make_shared<CFGName::Scenes>();
  scene->name = "Level_0";
  LevelSaveData::body->sceneData = scene;
  UI_Guide::stageIndex = 3;
  auto* rookie = eng::SceneObject::Create("Rookie_1");
  auto* event = eng::SceneObject::Create("Event", rookie);
  eng::SceneObject::Create("RetrunPos_2", event)->transform.SetLocalPosition({10, 2, 0});
  eng::SceneObject::Create("RetrunPos_3", event)->transform.SetLocalPosition({20, 3, 0});

  CharacterEntity* player = MakePlayer();
  SetHp(player, 100, 100);
  struct WarpCase {
    // Picks the destination: 15 leads to "RetrunPos_2", no attacker to "RetrunPos_3", and 4 causes
    // no warp.
    int attackerEid;  // -1: no attacker
    eng::Vec3 expected;
  };
  // A warp lands 0.2 units above the point.
  const WarpCase cases[] = {{15, {10, 2.2f, 0}}, {-1, {20, 3.2f, 0}}, {4, {0, 0, 0}}};
  for (const auto& c : cases) {
    player->transform().SetPosition({0, 0, 0});
    // Clears what an earlier hit may have left, since an invincible player would refuse the next
    // one and never warp.
    player->invincibleTime = 0;
    CharacterEntity* attacker = c.attackerEid >= 0 ? MakeMonster({3, 0, 0}, c.attackerEid) : nullptr;
    ASSERT_TRUE(player->HitDmg(1, false, DamageType::Non, {}, attacker, 0));
    EXPECT_EQ(player->transform().position(), c.expected) << "attacker eid " << c.attackerEid;
  }

  CharacterEntity* dummy = MakeMonster({4, 0, 0}, 15);
  SetHp(dummy, 100, 100);
  player->SetState("DropAttack");
  // The hit is worth 1 against 100 HP, so the death can only come from the tutorial rule for the
  // player's "DropAttack" state.
  ASSERT_TRUE(dummy->HitDmg(1, false, DamageType::Melee, {}, player, 0));
  EXPECT_TRUE(dummy->isDeath);
  EXPECT_EQ(dummy->hp(), 0);

  // Past guide stage 7 nothing warps.
  UI_Guide::stageIndex = 8;
  player->transform().SetPosition({0, 0, 0});
  player->invincibleTime = 0;
  // The same hit without an attacker moved the player to x = 20 at stage 3, so staying at the
  // origin is due to the stage alone.
  ASSERT_TRUE(player->HitDmg(1, false, DamageType::Non, {}, nullptr, 0));
  EXPECT_EQ(player->transform().position(), (eng::Vec3{0, 0, 0}));
}

}  // namespace
