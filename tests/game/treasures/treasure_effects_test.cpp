// The treasure effects of each trigger on a small battle: which calls each effect makes and in
// what order, where its cooldown starts, what its delayed parts do later, and how nested
// triggers end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/sprite_view.hpp"
#include "game/combat/character_entity.hpp"
#include "game/skills/skill_base.hpp"
#include "tests/game/treasures/effects_fixture.hpp"

namespace treasures_test {
namespace {

using Effects = EffectsWorld;

TEST_F(Effects, ShurikenHits) {
  struct Case {
    const char* name;
    int id;
    float a, b, c;
    bool deadTarget;
    Calls now;
    int kunaiLater;
  };
  const Case cases[] = {
      {"2.9 kunai launch two", 5002, 0.5f, 2.9f, 1, false, {"cd 5002"}, 2},
      {"under one launches none", 5002, 0.5f, 0.9f, 1, false, {"cd 5002"}, 0},
      {"a dead target gets none", 5002, 0.5f, 3, 1, true, {"cd 5002"}, 0},
      {"a failed roll does nothing", 5002, 0.5f, 3, -1, false, {}, 0},
      {"the curse", 5005, 0.2f, 3, 1, false, {"sound 诅咒魔法音效 1", "buff 500005", "cd 5005"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Row(c.id, c.a, c.b, c.c);
    WearHitActions({c.id});
    monster(0)->isDeath = c.deadTarget;
    TreasuresManager::RunTrigger(Trigger::Shuriken, nullptr, {monster(0)});
    EXPECT_EQ(Take(), c.now);
    EXPECT_GT(Entry(c.id)->cd, c.now.empty() ? -1.0f : 0.0f);
    if (c.id == 5005) {
      const auto curse = monster(0)->GetBuff(500005);
      ASSERT_NE(curse, nullptr);
      EXPECT_EQ(curse->datas.at(0), "DMG(-20%)");  // 0.2 × 100 in the float text, not 20.000002
      EXPECT_FLOAT_EQ(curse->duration, 3);
    }
    Frames(1);  // the first kunai leaves at once
    EXPECT_EQ(Count(calls, "spawn Kunai_1"), std::min(c.kunaiLater, 1));
    Seconds(0.2f);
    EXPECT_EQ(Count(calls, "spawn Kunai_1"), c.kunaiLater);
  }
}

TEST_F(Effects, NinjutsuHits) {
  // The thunder: cooldown first, each strike 0.4 s after the last, dead targets skipped then.
  Row(5003, 1.5f, 2, 1);
  WearHitActions({5003});
  TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(0)});
  EXPECT_EQ(Take(), (Calls{"cd 5003"}));
  Frames(2);
  EXPECT_EQ(Take(), (Calls{"sound 闪电 2", "spawn SEF_HeavenlyThunder_Hit", StrikeHit(1.5f, "Ninjutsu"), "shake 1.5"}));
  // The bolt stands on the target's feet, opaque, drawn over it.
  eng::SceneObject* bolt = eng::Scene::FindByName("SEF_HeavenlyThunder_Hit(Clone)");
  ASSERT_NE(bolt, nullptr);
  auto* boltView = bolt->Get<eng::SpriteView>();
  ASSERT_NE(boltView, nullptr);
  EXPECT_TRUE(bolt->IsActiveInTree());
  EXPECT_LT(eng::Vec3::Distance(bolt->transform.position(), Pos(monster(0))), 0.01f);
  EXPECT_GT(boltView->color.a, 0.9f);
  monster(0)->sceneObject()->Walk([&](eng::SceneObject& o) {
    if (auto* v = o.Get<eng::SpriteView>()) {
      EXPECT_GT(boltView->sortingOrder, v->sortingOrder) << o.name;
    }
  });
  monster(0)->isDeath = true;
  Seconds(0.5f);
  EXPECT_TRUE(Take().empty());

  // The burn's text: a boss takes a fifth.
  for (bool boss : {false, true}) {
    Restart();
    Row(5006, 0.5f, 3, 1);
    WearHitActions({5006});
    if (boss) MakeBoss(*monster(1));
    TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(1)});
    EXPECT_EQ(Take(), (Calls{"sound 火焰聚集 1", "buff 500006", "cd 5006"}));
    EXPECT_EQ(monster(1)->GetBuff(500006)->datas.at(0), boss ? "HP(-10%)" : "HP(-50%)");
  }

  // The blast needs a burn that has run over 0.1 s.
  Restart();
  Row(5009, 1, 2, 0);
  WearHitActions({5009});
  Standing(*monster(0), 500006, "HP(-2%)", 3.95f, 4);
  TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(0)});
  EXPECT_TRUE(Take().empty());
  EXPECT_LE(Entry(5009)->cd, 0);
  Standing(*monster(0), 500006, "HP(-2%)", 3, 4);
  TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(0)});
  const Calls blast = Take();
  ASSERT_GE(blast.size(), 3u);
  EXPECT_EQ((Calls{blast.begin(), blast.begin() + 3}), (Calls{"sound 魔法爆炸-小 1.5", "cd 5009", "spawn SEF_BOOM"}));
}

TEST_F(Effects, TheBigBlastCountsReadyHitsOnly) {
  Row(5018, 1, 3, 0);
  WearHitActions({5018});
  const Calls fire{"sound 爆炸Tov 1", "sound 黑魔法爆炸-大 1", "spawn SEF_BIG_BOOM", "shake 2.5", "cd 5018"};
  for (int hit = 1; hit <= 3; ++hit) {
    TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(0)});
    EXPECT_TRUE(Take().empty()) << "hit " << hit;
    EXPECT_EQ(Entry(5018)->count, hit);
  }
  TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(0)});
  EXPECT_EQ(Take(), fire);
  EXPECT_EQ(Entry(5018)->count, 0);
  // The blast's trigger reaches the three monsters; each is hit once, 0.1 s after the touch.
  Frames(3);
  EXPECT_TRUE(Take().empty());
  Seconds(0.5f);
  const std::string blow = StrikeHit(1, "Ninjutsu");
  EXPECT_EQ(Take(), (Calls{blow, blow, blow}));
  TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(0)});  // cooling: not counted
  EXPECT_EQ(Entry(5018)->count, 0);

  // A dead target at the launch keeps the count above the threshold: the next ready hit fires.
  Entry(5018)->cd = 0;
  Entry(5018)->count = 3;
  monster(0)->isDeath = true;
  TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(0)});
  EXPECT_EQ(Take(), (Calls{"cd 5018"}));
  EXPECT_EQ(Entry(5018)->count, 4);
  Entry(5018)->cd = 0;
  TreasuresManager::RunTrigger(Trigger::Ninjutsh, nullptr, {monster(1)});
  EXPECT_EQ(Take(), fire);
}

TEST_F(Effects, MeleeHits) {
  struct Case {
    const char* name;
    int id;
    float a, b, c;
    float np;
    Calls now;
  };
  const Case cases[] = {
      {"99 of 100 NP: no strike", 5035, 2, 0, 0, 99, {}},
      {"full NP strikes", 5035, 2, 0, 0, 100, {"sound 附魔剑 1", "hit * Ninjutsu", "spawn hit-yellow-1", "cd 5035"}},
      {"the bleed", 5004, 5, 3, 1, 0, {"sound 剑砍-2 1", "buff 500004", "cd 5004"}},
      {"slashes come later", 5001, 0.8f, 2, 1, 0, {"cd 5001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Row(c.id, c.a, c.b, c.c);
    WearHitActions({c.id});
    PlayerData::body->npMax = 100;
    PlayerData::body->np = c.np;
    TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {monster(0)});
    Calls want = c.now;
    for (std::string& s : want)
      if (s == "hit * Ninjutsu") s = StrikeHit(c.a, "Ninjutsu");
    EXPECT_EQ(Take(), want);
    EXPECT_FLOAT_EQ(PlayerData::body->np, c.np);  // the gauge is not spent
  }
  // The bleed's text is the plain A, and the slashes land 0.2 s apart.
  Restart();
  Row(5004, 5, 3, 1);
  Row(5001, 0.8f, 2, 1);
  WearHitActions({5004, 5001});
  TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {monster(0)});
  EXPECT_EQ(monster(0)->GetBuff(500004)->datas.at(0), "HP(-5)");
  Take();
  const Calls slash{"sound 剑砍-1 1", "spawn SEF_RED_Hit", StrikeHit(0.8f, "Melee"), "shake 0.5"};
  Frames(2);
  EXPECT_EQ(Take(), slash);
  Seconds(0.1f);
  EXPECT_TRUE(Take().empty());
  Seconds(0.15f);
  EXPECT_EQ(Take(), slash);
}

TEST_F(Effects, RunningBleedsBurstAtOnce) {
  Row(5007, 1.2f, 0, 0);
  WearHitActions({5007});
  CharacterEntity& m = *monster(0);
  Standing(m, 500004, "HP(-2%)", 3, 4);  // a percentage bleed adds nothing
  TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {&m});
  EXPECT_TRUE(Take().empty());
  EXPECT_LE(Entry(5007)->cd, 0);

  m.GetBuffList().clear();
  Standing(m, 500004, "HP(-10)", 3, 4);
  Standing(m, 102005, "HP(-4)", 2, 3);
  Standing(m, 1009, "HP(-50)", 3.95f, 4);  // too fresh to count
  TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {&m});
  EXPECT_EQ(Take(), (Calls{"sound 血液迸发音 3", "cd 5007", "spawn SEF_Blood_BOOM", "hit 38 Non buff",
                           StrikeHit(1.2f, "Melee"), "shake 2"}));
  EXPECT_FALSE(m.HasBuff(500004));
  EXPECT_FALSE(m.HasBuff(102005));
  EXPECT_TRUE(m.HasBuff(1009));
}

TEST_F(Effects, TheKnifeStormAfterItsCount) {
  Row(5017, 1, 5, 0);
  WearHitActions({5017});
  for (int hit = 1; hit <= 5; ++hit) TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {monster(0)});
  EXPECT_TRUE(Take().empty());
  monster(0)->isDeath = true;  // the sixth ready hit finds the target dead
  TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {monster(0)});
  EXPECT_EQ(Take(), (Calls{"cd 5017"}));
  EXPECT_EQ(Entry(5017)->count, 6);
  monster(0)->isDeath = false;
  Entry(5017)->cd = 0;
  TreasuresManager::RunTrigger(Trigger::MeleeDMG, nullptr, {monster(1)});
  EXPECT_EQ(Take(), (Calls{"cd 5017"}));
  EXPECT_EQ(Entry(5017)->count, 0);
  // The storm's trigger reaches the three monsters (not the player) and cuts each once.
  Seconds(0.5f);
  const std::string cut = StrikeHit(1, "Melee");
  EXPECT_EQ(Take(), (Calls{"sound 攻击2_命中 1.5", "spawn SEF_DrawKnife", "shake 2.5", cut, cut, cut}));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(monster(i)->hp(), monster(i)->hpMax()) << i;
  EXPECT_FLOAT_EQ(player()->hp(), player()->hpMax());
}

TEST_F(Effects, AKillHealsThenRunsTheHealEffectsThenSounds) {
  Row(5011, 10, 0, 0);
  Row(5019, 0.25f, 5, 0);
  Row(5016, 0.3f, 4, 0);
  WearHitActions({5011, 5016, 5019});
  player()->entityData->battleDatas.hp = player()->hpMax() / 2;
  const TriggerLog log;
  TreasuresManager::RunTrigger(Trigger::KILL, nullptr, {monster(0)});
  EXPECT_EQ(Take(), (Calls{"cd 5011", "buff 500019", "sound 泛用攻击力Buff音效 1.25", "cd 5019", "sound 小恢复 1.25",
                           "buff 500016", "cd 5016", "sound 法师飘移 1.25"}));
  EXPECT_EQ(log.seen, (std::vector<Trigger>{Trigger::KILL, Trigger::HEAL_HP}));
  const auto might = player()->GetBuff(500019);
  ASSERT_NE(might, nullptr);
  EXPECT_EQ(might->datas.at(0), "ATK_DMG(25%)");
  EXPECT_EQ(player()->GetBuff(500016)->datas.at(0), "SPD(30%)");
}

TEST_F(Effects, HitsOnDebuffedTargets) {
  Row(5008, 3, 0, 0);
  Row(5010, 1.1f, 0, 0);
  WearHitActions({5008, 5010});
  CharacterEntity& m = *monster(0);
  Standing(m, 1010, "DMG(-20%)", 3.95f, 4);   // sub-kind 3, fresh
  Standing(m, 1004, "BEDMG(20%)", 3.95f, 4);  // sub-kind 4, fresh
  TreasuresManager::RunTrigger(Trigger::HITDMG, nullptr, {&m});
  EXPECT_TRUE(Take().empty());
  m.GetBuffList().clear();
  Standing(m, 1010, "DMG(-20%)", 3, 4);
  Standing(m, 1004, "BEDMG(20%)", 3, 4);
  player()->entityData->battleDatas.mp = 0;
  TreasuresManager::RunTrigger(Trigger::HITDMG, nullptr, {&m});
  EXPECT_EQ(Take(), (Calls{"cd 5008", "cd 5010", "sound 强力弓箭发射 1", "spawn SEF_Pursuit_Hit",
                           StrikeHit(1.1f, "Melee"), "shake 1.5"}));
  EXPECT_FLOAT_EQ(player()->mp(), std::min(3.0f, player()->mpMax()));
}

TEST_F(Effects, BeingHitReachesEnemiesWithin40Units) {
  struct Case {
    float x;
    bool reached;
  };
  for (const Case c : {Case{40, true}, Case{40.01f, false}}) {
    SCOPED_TRACE(c.x);
    Restart();
    Row(5031, 6, 3, 0);
    WearHitActions({5031});
    const eng::Vec3 at = Pos(player());
    monster(0)->transform().SetPosition(at + eng::Vec3{c.x, 0, 0});
    monster(1)->transform().SetPosition(at + eng::Vec3{-c.x, 0, 0});
    monster(2)->transform().SetPosition(at + eng::Vec3{0, 0, c.x});
    TreasuresManager::RunTrigger(Trigger::BEHIT, nullptr, {player()});
    Calls want;
    if (c.reached)
      for (int i = 0; i < 3; ++i) want.insert(want.end(), {"buff 500031", "spawn SEF_Blood_Prison"});
    want.insert(want.end(), {"sound 血液迸发音 3", "cd 5031"});
    EXPECT_EQ(Take(), want);
    if (c.reached) {
      EXPECT_EQ(monster(0)->GetBuff(500031)->datas.at(0), "HP(-6)");
      EXPECT_FALSE(player()->HasBuff(500031));
    }
  }
}

TEST_F(Effects, BeingHitAreaDebuffs) {
  Row(5032, 0.25f, 3, 0);
  Row(5033, 0.2f, 3, 0);
  Row(5034, 1.5f, 0, 0);
  WearHitActions({5032, 5033, 5034});
  MakeBoss(*monster(2));
  TreasuresManager::RunTrigger(Trigger::BEHIT, nullptr, {player()});
  EXPECT_EQ(Take(), (Calls{"buff 500032", "buff 500032", "buff 500032", "spawn SEF_Swamp", "cd 5032",
                           "sound 法阵展开 1", "buff 500033", "buff 500033", "buff 500033", "spawn SEF_Purgatory",
                           "sound 火焰爆发 1", "cd 5033", "buff 1003", "buff 1003", "buff 1003", "spawn SEF_Shock",
                           "cd 5034", "shake 2", "sound 浮空旋转 1"}));
  EXPECT_EQ(monster(0)->GetBuff(500032)->datas.at(0), "DMG(-25%)");
  EXPECT_EQ(monster(0)->GetBuff(500033)->datas.at(0), "HP(-20%)");
  EXPECT_EQ(monster(2)->GetBuff(500033)->datas.at(0), "HP(-6%)");
  EXPECT_FLOAT_EQ(monster(1)->GetBuff(1003)->duration, 1.5f);
}

TEST_F(Effects, TheLastStand) {
  const Calls heal{"sound 治愈魔法 1.5", "sound 法阵展开 0.5", "spawn SEF_Guard", "buff 500036", "cd 5036"};
  for (float pct : {0.31f, 0.3f}) {
    SCOPED_TRACE(pct);
    Restart();
    Row(5036, 3, 0.05f, 0.3f);
    WearHitActions({5036});
    player()->entityData->battleDatas.hp = player()->hpMax() * pct;
    TreasuresManager::RunTrigger(Trigger::BEHIT, nullptr, {player()});
    EXPECT_EQ(Take(), pct > 0.3f ? Calls{} : heal);
    EXPECT_EQ(Entry(5036)->cd > 0, pct <= 0.3f);
  }
  EXPECT_EQ(player()->GetBuff(500036)->datas.at(0), "HP(5%)");

  // A lethal hit leaves 1 HP, then the heal follows; while it stands the player takes no hits.
  Restart();
  Row(5036, 3, 0.05f, 0.3f);
  WearHitActions({5036});
  player()->invincibleTime = 0;
  player()->entityData->battleDatas.hp = 5;
  ASSERT_TRUE(player()->HitDmg(1.0e5f, false, DamageType::Melee, {}, monster(0), 0));
  EXPECT_FLOAT_EQ(player()->hp(), 1);
  EXPECT_FALSE(player()->isDeath);
  EXPECT_EQ(Take(), heal);
  player()->invincibleTime = 0;
  EXPECT_FALSE(player()->HitDmg(10, false, DamageType::Melee, {}, monster(0), 0));
  EXPECT_FLOAT_EQ(player()->hp(), 1);
}

TEST_F(Effects, DashEffects) {
  // Nothing worn: a dash does nothing.
  TreasuresManager::RunTrigger(Trigger::DASH, nullptr, {});
  TreasuresManager::RunTrigger(Trigger::IISEN, nullptr, {});
  EXPECT_TRUE(Take().empty());

  // 16 and 17 together against 18 alone: the same cuts, kind 2 losing half of each twice.
  std::vector<float> left[2];
  for (int variant = 0; variant < 2; ++variant) {
    Restart();
    Row(5001, 1, 1, 1, 8).cdType = 0;
    Row(5003, 1, 1, 1, 8).cdType = 1;
    Row(5002, 1, 1, 1, 8).cdType = 2;
    for (int id : {5001, 5002, 5003}) Row(id, 1, 1, 1, 8).isDownCD = true;
    WearHitActions({5001, 5002, 5003});
    for (const auto& h : TreasuresManager::hitActList()) h->cd = h->maxCD = 8;
    if (variant == 0) {
      WearDash(16, 0.25f, 0);
      WearDash(17, 0.25f, 0);
    } else {
      WearDash(18, 0.25f, 0);
    }
    TreasuresManager::RunTrigger(Trigger::IISEN, nullptr, {});
    for (const auto& h : TreasuresManager::hitActList()) left[variant].push_back(h->cd);
  }
  EXPECT_EQ(left[0], (std::vector<float>{6, 6, 6}));
  EXPECT_EQ(left[1], left[0]);

  // A dash through three enemies marks each as it passes, one trigger at a time.
  Restart();
  WearDash(3, 0.3f, 2);
  for (std::size_t i = 0; i < 3; ++i) {
    TreasuresManager::RunTrigger(Trigger::IISENHIT, nullptr, {monster(i)});
    EXPECT_EQ(Take(), (Calls{"buff 1004"}));
    ASSERT_TRUE(monster(i)->HasBuff(1004));
    EXPECT_EQ(monster(i)->GetBuff(1004)->datas.at(0), "BEDMG(30%)");
    EXPECT_FLOAT_EQ(monster(i)->GetBuff(1004)->duration, 2);
    if (i < 2) {
      EXPECT_FALSE(monster(i + 1)->HasBuff(1004));
    }
  }

  // Start-of-dash buffs: duration dash A0, text with dash B+.
  WearDash(10, 1.5f, 0.2f);
  TreasuresManager::RunTrigger(Trigger::DASH, nullptr, {});
  EXPECT_EQ(Take(), (Calls{"buff 400010"}));
  EXPECT_EQ(player()->GetBuff(400010)->datas.at(0), "ATK_DMG(20%)");
}

TEST_F(Effects, AHealAndAnMpGainAnswerEachOtherOnce) {
  Row(5021, 2, 0, 0);
  Row(5027, 3, 0, 0);
  WearHitActions({5021, 5027});
  player()->entityData->battleDatas.hp = 10;
  player()->entityData->battleDatas.mp = 0;
  const TriggerLog log;
  TreasuresManager::RunTrigger(Trigger::HEAL_HP, nullptr, {});
  EXPECT_EQ(Take(), (Calls{"cd 5021", "cd 5027", "sound 小恢复 1.25", "sound 手里剑投掷 1.25"}));
  EXPECT_EQ(log.seen, (std::vector<Trigger>{Trigger::HEAL_HP, Trigger::HEAL_MP, Trigger::HEAL_HP}));
  EXPECT_FLOAT_EQ(player()->hp(), 13);
}

TEST_F(Effects, ACooldownCutSparesItsOwnEntry) {
  Row(5022, 0.2f, 0, 0).isDownCD = true;
  Row(5022, 0.2f, 0, 0).cdType = 1;
  WearHitActions({5022});
  auto* ninjutsu = PlayerData::skillDic().Find(1);
  if (ninjutsu && *ninjutsu) (*ninjutsu)->nowCD = (*ninjutsu)->cd();
  TreasuresManager::RunTrigger(Trigger::HEAL_HP, nullptr, {});
  EXPECT_EQ(Take(), (Calls{"cd 5022", "sound 冲刺音 1.25"}));
  EXPECT_FLOAT_EQ(Entry(5022)->cd, Entry(5022)->maxCD);
  if (ninjutsu && *ninjutsu) {
    EXPECT_NEAR((*ninjutsu)->nowCD, (*ninjutsu)->cd() * 0.8f, 1e-4f);
  }
}

// A melee hit with hit actions that hit again: 5035's strike raises HITDMG, where 5010 hits
// as melee, which raises MeleeDMG and HITDMG again; a kill and the heal exchange join in. Each
// runs once, and the chain ends well before the nesting guard.
TEST_F(Effects, NestedChainsEnd) {
  for (int id : {5035, 5010, 5011, 5021, 5027, 5001}) Row(id, 1, 1, 1);
  WearHitActions({5035, 5010, 5011, 5021, 5027, 5001});
  PlayerData::body->np = PlayerData::body->npMax;
  CharacterEntity& m = *monster(0);
  Standing(m, 1004, "BEDMG(20%)", 3, 4);
  player()->entityData->battleDatas.hp = 10;
  const TriggerLog log;
  eng::LogCapture errors;
  m.HitDmg(10, true, DamageType::Melee, Pos(player()), player(), 0);
  const Calls all = Take();
  // 5035 starts its cooldown after its strike, so 5010's nested melee hit finds it ready once
  // more; 5010 starts its own first and runs once.
  EXPECT_EQ(Count(all, "cd 5035"), 2);
  for (int id : {5010, 5001}) EXPECT_EQ(Count(all, "cd " + std::to_string(id)), 1) << id;
  EXPECT_FALSE(errors.HasError("nested"));
  EXPECT_LT(log.seen.size(), 20u);
  // The chain, trigger by trigger: the outer melee hit, 5035's strike and its HITDMG, where
  // 5010's strike raises MeleeDMG (5035 again: its strike and HITDMG) and HITDMG; then the
  // outer HITDMG.
  EXPECT_EQ(log.seen, (std::vector<Trigger>{Trigger::MeleeDMG, Trigger::Ninjutsh, Trigger::HITDMG, Trigger::MeleeDMG,
                                            Trigger::Ninjutsh, Trigger::HITDMG, Trigger::HITDMG, Trigger::HITDMG}));
}

}  // namespace
}  // namespace treasures_test
