// The hit steps in the test stage: multi-hit shares (with the damage base for casts that hand
// down nothing, real frame counts and the curve's clamped reading), life steal, the trigger hit
// box in single and repeated mode, and buffs with slot-made durations and data.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/body.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/skills/action_add_buff.hpp"
#include "game/skills/action_hit_act.hpp"
#include "game/skills/action_hit_heal.hpp"
#include "game/skills/action_placeholders.hpp"
#include "game/skills/action_weapon_hit.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/skills/step_test_fixture.hpp"

namespace skills_test {
namespace {

class HitSteps : public StepWorld {
 protected:
  void SetUp() override {
    StepWorld::SetUp();
    Stage(-6, {-3, 3});
  }
  /// A runner with one multi-hit step (edited) and a holding step, started on both slimes.
  ActionHitAct* MultiHit(const std::function<void(ActionHitAct&)>& edit, float hitDmg, CharacterEntity* caster,
                         std::shared_ptr<SkillBase> skill) {
    seq = Runner();
    ActionHitAct* h = Step<ActionHitAct>(seq, [&](ActionHitAct& a) {
      a.damageType = DamageType::Non;  // no attribute or stat factors: the shares read plainly
      edit(a);
    });
    Step<ActionTrail>(seq);
    seq->init(caster, std::move(skill), nullptr, 0, TargetsOf(slimes), hitDmg);
    return h;
  }
  std::vector<float> Hp() const {
    std::vector<float> out;
    for (auto* s : slimes) out.push_back(s->hp());
    return out;
  }
  // Clears the hit states between hits, so each hit lands.
  void Recover() {
    for (auto* s : slimes) {
      s->invincibleTime = 0;
      s->SetState("");
    }
  }

  ActionSequence* seq = nullptr;
};

// End frame 0: the whole share at the first tick, then advance (or, with isBreak, wait). The
// damage base is the handed-down damage when above 0, else the caster's attack × the skill's pct.
TEST_F(HitSteps, MultiHitDealsItsShareOfTheDamageBaseAtOnceWhenEndFrameIsZero) {
  struct Case {
    std::string name;
    float handedDown;
    bool isBreak;
    bool monsterCaster;
  };
  for (const Case& c : {Case{"handed-down 100", 100, false, false}, Case{"held by isBreak", 100, true, false},
                        Case{"nothing handed down: the player's atk × pct", 0, false, false},
                        Case{"nothing handed down: a monster's atk × pct", 0, false, true}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Stage(-6, {-3, 3});
    CharacterEntity* caster = c.monsterCaster ? slimes[1] : player;
    if (c.monsterCaster) slimes.pop_back();  // the caster does not hit itself
    auto skill = c.monsterCaster ? MonsterSkill(1.5f) : PlayerSkill(1001);
    const float base = c.handedDown > 0 ? c.handedDown : std::round(caster->atk() * skill->pct());
    ASSERT_GT(base, 0);
    const std::vector<float> hp = Hp();
    ActionHitAct* h = MultiHit(
        [&](ActionHitAct& a) {
          a.totalPct = 1;
          a.isBreak = c.isBreak;
        },
        c.handedDown, caster, skill);
    Frames(1);
    for (std::size_t i = 0; i < slimes.size(); ++i) {
      EXPECT_NEAR(slimes[i]->hp(), hp[i] - base, 1) << i;
      EXPECT_EQ(slimes[i]->state(), "Hit");
    }
    EXPECT_FLOAT_EQ(h->nowRate, 1);
    EXPECT_EQ(seq->index, c.isBreak ? 0 : 1);
    Recover();
    Frames(5);
    for (std::size_t i = 0; i < slimes.size(); ++i) EXPECT_NEAR(slimes[i]->hp(), hp[i] - base, 1) << "dealt once";
  }
}

// End frame 30, shares of 0.25 every 5 ticks: a hit at the tick where cdF has reached 5, then
// every 5 ticks, four in all; the step ends at its end frame, since frame counts are real.
TEST_F(HitSteps, MultiHitDealsRegularSharesAndEndsAtItsEndFrame) {
  const std::vector<float> hp = Hp();
  ActionHitAct* h = MultiHit(
      [](ActionHitAct& a) {
        a.endFrame = 30;
        a.oncePct = 0.25f;
        a.totalPct = 1;
        a.coldFrame = 5;
      },
      100, player, PlayerSkill(1001));
  std::vector<int> hitTicks;
  int advancedAt = -1;
  for (int tick = 0; tick < 40 && advancedAt < 0; ++tick) {
    const float before = slimes[0]->hp();
    Recover();
    Frames(1);
    if (slimes[0]->hp() < before) hitTicks.push_back(tick);
    if (seq->index == 1) advancedAt = tick;
  }
  EXPECT_EQ(hitTicks, (std::vector<int>{5, 10, 15, 20}));
  EXPECT_EQ(advancedAt, 30);
  EXPECT_FLOAT_EQ(h->nowRate, 1);
  for (std::size_t i = 0; i < slimes.size(); ++i) EXPECT_FLOAT_EQ(slimes[i]->hp(), hp[i] - 100);
}

// The curve is read at frameCount / endFrame clamped to [0, 1]: a curve from 2 down to 1 makes
// the first gap 9 ticks (2 − 9/40 = 1.775, × 5 ≤ 9); with endFrame 0 it is read at 1, not 0 / 0.
TEST_F(HitSteps, MultiHitReadsItsCurveAtTheClampedFrameShare) {
  struct Case {
    int endFrame;
    int firstHitTick;
  };
  for (const Case& c : {Case{40, 9}, Case{0, 5}}) {
    SCOPED_TRACE(c.endFrame);
    Restart();
    Stage(-6, {-3, 3});
    MultiHit(
        [&](ActionHitAct& a) {
          a.endFrame = c.endFrame;
          a.oncePct = 0.1f;
          a.totalPct = c.endFrame == 0 ? 0.1f : 1;
          a.speedCurve = eng::AnimCurve::Linear(0, 2, 1, 1);
          a.isBreak = true;
          a.cdF = 0;
        },
        100, player, PlayerSkill(1001));
    int first = -1;
    for (int tick = 0; tick < 20 && first < 0; ++tick) {
      const float before = slimes[0]->hp();
      Recover();
      Frames(1);
      if (slimes[0]->hp() < before) first = tick;
    }
    // endFrame 0 deals its total at the first tick already, before the regular rhythm.
    EXPECT_EQ(first, c.endFrame == 0 ? 0 : c.firstHitTick);
  }
}

// Life steal heals the caster by pct of each share dealt.
TEST_F(HitSteps, LifeStealHealsTheCasterByItsShare) {
  player->HitDmg(60, false, DamageType::Non, {}, slimes[0], 0);
  const float hp = player->hp();
  seq = Runner();
  seq->sceneObject()->Add<ActionHitHeal>()->pct = 0.25f;
  Step<ActionHitAct>(seq, [](ActionHitAct& a) {
    a.totalPct = 0.5f;
    a.isHeal = true;
    a.damageType = DamageType::Non;
  });
  Step<ActionTrail>(seq);
  seq->init(player, PlayerSkill(1001), nullptr, 0, TargetsOf(slimes), 40);
  Frames(1);
  // Two targets, 20 each: 0.25 × 20 healed twice.
  EXPECT_FLOAT_EQ(player->hp(), hp + 10);
}

// The hit box hits each enemy inside once, or with isLoopHit everyone inside at the first tick
// and then every loopHitCD; an enemy that leaves is no longer hit. Damage: atk × pct.
TEST_F(HitSteps, WeaponHitHitsOnceOrRepeatsOnEveryoneInside) {
  struct Case {
    bool isLoopHit;
    int hitsOnStayer;
  };
  // Repeated: at 0, 0.5, 1, 1.5 and in the 2 s tick that ends the step.
  for (const Case& c : {Case{false, 1}, Case{true, 5}}) {
    SCOPED_TRACE(c.isLoopHit);
    Restart();
    Stage(-6, {-3, -1});
    for (auto* s : slimes) s->isStoic = true;
    seq = Runner("Skill_Test", Pos(player));
    ActionWeaponHit* w = Step<ActionWeaponHit>(
        seq,
        [&](ActionWeaponHit& a) {
          a.isLoopHit = c.isLoopHit;
          a.loopHitCD = 0.5f;
          a.time = 2;
          a.damageType = DamageType::Non;
          a.isNrmAtk = false;
        },
        "HitBox");
    eng::SceneObject* box = w->sceneObject();
    box->transform.SetLocalPosition({3, 0.6f, 0});
    box->Add<eng::Body>()->gravityScale = 0;
    auto* col = box->Add<eng::BoxCollider>();
    col->isTrigger = true;
    col->size = {6, 1.5f};
    Step<ActionTrail>(seq);
    const float hpStay = slimes[0]->hp();
    auto skill = PlayerSkill(1001);
    const float dmg = std::round(player->atk() * skill->pct());
    seq->init(player, skill, nullptr, 0, {}, 0);
    int hitsOnStayer = 0;
    float last = hpStay;
    for (int f = 0; f < 130; ++f) {
      if (f == 40) slimes[1]->transform().SetPosition({20, kFloorY, 0});  // walks out
      for (auto* s : slimes) s->invincibleTime = 0;
      Frames(1);
      if (slimes[0]->hp() < last) ++hitsOnStayer;
      last = slimes[0]->hp();
    }
    EXPECT_EQ(hitsOnStayer, c.hitsOnStayer);
    EXPECT_NEAR(slimes[0]->hp(), hpStay - dmg * static_cast<float>(c.hitsOnStayer), 1);
    EXPECT_EQ(seq->index, 1) << "advanced after its 2 s";
    EXPECT_FALSE(w->isRun);
  }
}

// A player's slots make the buff: the duration from its slot (2.7 truncated to 2) and the
// data entry "BEDMG(X%)" with slot A's 15 in place of X; Play buffs the template's targets.
TEST_F(HitSteps, AddBuffTakesItsDurationAndDataFromThePlayersSlots) {
  TreasuresManager::treasuresAttr().SetAttr(15, 0);
  TreasuresManager::treasuresAttr().SetAttr(18, 0);
  auto skill = PlayerSkill(1001, [](CFGName::TreasuresSkill& r) {
    r.paraA = 15;
    r.upA = 0;
    r.typeA = {};
    r.paraB = 2.7f;
    r.upB = 0;
  });
  seq = Runner();
  ActionAddBuff* add = Step<ActionAddBuff>(seq, [&](ActionAddBuff& a) {
    a.buffID = 1004;
    a.durationIndex = 1;
    a.dataIndex = 0;
    a.dataStr = "BEDMG(X%)";
    a.target = {eng::Ref<eng::SceneObject>(slimes[0]->sceneObject()), eng::Ref<eng::SceneObject>()};
  });
  Step<ActionTrail>(seq);
  seq->init(player, skill, nullptr, 0, {}, 0);
  EXPECT_EQ(add->useDataStr, "BEDMG(15%)");
  EXPECT_FLOAT_EQ(add->durationTime, 2);
  auto b = slimes[0]->GetBuff(1004);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->datas.front(), "BEDMG(15%)");
  EXPECT_NEAR(b->duration, 2, 0.05f);
  EXPECT_EQ(seq->index, 0) << "Play does not advance";
  Frames(1);
  EXPECT_EQ(seq->index, 1);
  seq->End();

  // A monster caster keeps the editor values and the row's data.
  ActionSequence* m = Runner();
  Step<ActionAddBuff>(m, [&](ActionAddBuff& a) {
    a.buffID = 1004;
    a.dataIndex = 0;
    a.dataStr = "BEDMG(X%)";
    a.target = {eng::Ref<eng::SceneObject>(player->sceneObject())};
  });
  m->init(slimes[1], MonsterSkill(), nullptr, 0, {}, 0);
  auto pb = player->GetBuff(1004);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pb->datas.front(), "BEDMG(20%)");
}

}  // namespace
}  // namespace skills_test
