#include <gtest/gtest.h>

#include "buff_fixture.hpp"
#include "game/levels/user_save_data.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"

namespace buff_test {
namespace {

using CharacterBuffsTest = BuffWorld;

TEST_F(CharacterBuffsTest, ChargesMergeIntoTheStandingBuff) {
  CharacterEntity* m = MonsterWith(10, 100);
  auto first = m->AddBuff(3, false, nullptr);
  ASSERT_NE(first, nullptr);
  first->exCount = 2;
  auto second = m->AddBuff(3, false, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(m->GetBuffList().size(), 1u);
  EXPECT_EQ(m->GetBuffList()[0], first);
  EXPECT_EQ(first->exCount, 5);
  EXPECT_NE(second, first);  // the returned buff only brought its charges
}

TEST_F(CharacterBuffsTest, AnOverBuffReplacesTheStandingOneAndAddsAStack) {
  CharacterEntity* m = MonsterWith(10, 100);
  const float baseSpd = m->entityData->charData.spd;
  int seenInCallback = -1;
  for (int n = 0; n < 3; ++n) {
    auto b = m->AddBuff(2, false, nullptr, [&](BattleBuff& nb) { seenInCallback = nb.overCount; });
    ASSERT_EQ(m->GetBuffList().size(), 1u);
    EXPECT_EQ(m->GetBuffList()[0], b);  // the newest takes the place
    EXPECT_EQ(b->overCount, n);
    EXPECT_EQ(seenInCallback, n);
    EXPECT_FLOAT_EQ(m->entityData->battleDatas.spd, baseSpd + 10.0f * static_cast<float>(n + 1));
  }
}

TEST_F(CharacterBuffsTest, AStunnedBossShakesBuffsOffTwiceAsFast) {
  for (int eid : {101, 1}) {
    SCOPED_TRACE(eid);
    CharacterEntity* m = MakeMonster({}, eid);
    m->AddBuff(9, false, nullptr);  // a 4 s stun
    m->AddBuff(1, false, nullptr);  // a 4 s buff
    EXPECT_TRUE(m->isVTGO());
    for (int i = 0; i < 4; ++i) m->UpBuffLief(0.5f);  // 2 s
    EXPECT_EQ(m->GetBuffList().size(), eid == 101 ? 0u : 2u);
    for (int i = 0; i < 4; ++i) m->UpBuffLief(0.5f);  // 4 s
    EXPECT_EQ(m->GetBuffList().size(), 0u);
    EXPECT_FALSE(m->isVTGO());
    ClearStage();
  }
}

TEST_F(CharacterBuffsTest, PermanentBuffsStayChargesEndTimedOnes) {
  CharacterEntity* m = MonsterWith(10, 100);
  auto permanent = m->AddBuff(5, false, nullptr);
  auto charged = m->AddBuff(15, false, nullptr);  // permanent too, with 2 charges
  m->AddBuff(1, false, nullptr);
  EXPECT_FLOAT_EQ(m->atk(), 10 + 1 + 1 + 10);
  m->UpBuffLief(1000);
  ASSERT_EQ(m->GetBuffList().size(), 2u);
  EXPECT_EQ(m->GetBuffList()[0], permanent);
  charged->exCount = 0;  // charges used up do not end a permanent buff
  m->UpBuffLief(0);
  EXPECT_EQ(m->GetBuffList().size(), 2u);
  EXPECT_FLOAT_EQ(m->atk(), 12);  // the timed buff's ATK went with it
}

TEST_F(CharacterBuffsTest, DamageOverTimeTicksOncePerSecondThroughTheDamagePipeline) {
  struct Case {
    int id;
    float perSecond;
  };
  for (const Case& c : {Case{6, 10}, Case{11, 1}}) {  // HP(-5%) of 200; HP(-0.2) deals at least 1
    SCOPED_TRACE(c.id);
    CharacterEntity* m = MonsterWith(10, 200);
    m->AddBuff(c.id, false, nullptr);
    m->UpBuffLief(0.5f);
    EXPECT_FLOAT_EQ(m->hp(), 200);
    m->UpBuffLief(0.5f);
    EXPECT_FLOAT_EQ(m->hp(), 200 - c.perSecond);
    for (int i = 0; i < 4; ++i) m->UpBuffLief(0.5f);
    EXPECT_FLOAT_EQ(m->hp(), 200 - 3 * c.perSecond);
    const auto numbers = Numbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back().text, eng::FormatFixed(c.perSecond, 0));
    ClearStage();
  }
}

// A tick kills; the death empties the list while the upkeep walks it.
TEST_F(CharacterBuffsTest, ATickThatKillsEndsTheUpkeepCleanly) {
  CharacterEntity* m = MonsterWith(10, 200);
  m->entityData->battleDatas.hp = 5;
  m->AddBuff(6, true, nullptr);
  m->AddBuff(7, true, nullptr);
  m->AddBuff(11, true, nullptr);
  m->UpBuffLief(1);
  EXPECT_TRUE(m->isDeath);
  EXPECT_EQ(m->GetBuffList().size(), 0u);
  m->UpBuffLief(0.02f);
  EXPECT_TRUE(Children(m->buffTrans).empty());  // the effects went with the buffs
  EXPECT_TRUE(Children(m->head).empty());
}

TEST_F(CharacterBuffsTest, RecomputationKeepsRatiosAndNeverKills) {
  CharacterEntity* m = MonsterWith(50, 100);
  m->AddBuff(7, false, nullptr);  // ATK(20%)
  EXPECT_FLOAT_EQ(m->atk(), 60);

  m->entityData->battleDatas.hp = 80;
  testing_support::ClearNumbers();
  m->AddBuff(8, false, nullptr);  // HPMAX(50%)
  EXPECT_FLOAT_EQ(m->hpMax(), 150);
  EXPECT_FLOAT_EQ(m->hp(), 120);
  EXPECT_TRUE(Numbers().empty());  // no healing number

  CharacterEntity* frail = MonsterWith(10, 100);
  frail->AddBuff(12, false, nullptr);  // HPMAX(-99.9%): the HP would drop below 1
  EXPECT_FLOAT_EQ(frail->hp(), 1);
  EXPECT_FALSE(frail->isDeath);

  // A monster without MP keeps a finite MP through ticks.
  CharacterEntity* empty = MonsterWith(10, 100, 0, 7);
  empty->AddBuff(6, false, nullptr);
  empty->UpBuffLief(1);
  EXPECT_FLOAT_EQ(empty->mp(), 0);
  EXPECT_FLOAT_EQ(empty->hp(), 95);
}

TEST_F(CharacterBuffsTest, ATickKeepsTheOtherBuffsStatsAndAppliesOnlyItsOwnHealing) {
  CharacterEntity* m = MonsterWith(50, 200);
  m->AddBuff(7, false, nullptr);   // ATK(20%)
  m->AddBuff(6, false, nullptr);   // poison HP(-5%) per second
  m->AddBuff(14, false, nullptr);  // HP(10) per second
  m->entityData->battleDatas.hp = 150;
  testing_support::ClearNumbers();
  m->UpBuffLief(1);
  EXPECT_FLOAT_EQ(m->atk(), 60);
  EXPECT_FLOAT_EQ(m->hp(), 150 - 10 + 10);
  // Each tick showed its own number once: the healing "+10" at once, the poison's 10 staggered.
  const auto numbers = Numbers();
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].text, "+10");
  EXPECT_EQ(numbers[1].text, "10");
}

TEST_F(CharacterBuffsTest, MpAndHealing) {
  CharacterEntity* m = MonsterWith(10, 100, 50);
  struct Case {
    int balance;
    float mp, spend, left;
    bool can;
  };
  const Case cases[] = {
      {0, 30, 10, 20, true},
      {4, 30, 10, 10, true},
      {4, 15, 10, 0, true},  // doubled, raised to 0
      {4, 5, 10, 5, false},  // not enough: nothing spent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    UserSaveData::body->gameBalance(c.balance);
    m->entityData->battleDatas.mp = c.mp;
    EXPECT_EQ(m->isCanMp(c.spend, true), c.can);
    EXPECT_FLOAT_EQ(m->mp(), c.left);
  }
  UserSaveData::body->gameBalance(0);

  CharacterEntity* player = MakePlayer({5, 0, 0});
  testing_support::ClearNumbers();
  const treasures_test::TriggerLog triggers;
  player->Heal(0);  // at full HP: the number 0 still shows and the trigger still runs
  const auto numbers = Numbers();
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0].text, "+0");
  EXPECT_TRUE(Shows(numbers[0].color, "00FF1DFF"));
  EXPECT_EQ(triggers.seen, std::vector{TreasuresData::TriggerType::HEAL_HP});
  EXPECT_FLOAT_EQ(player->hp(), player->hpMax());

  PlayerData::body->np = 0;
  player->HealNP(5);
  m->HealNP(5);
  EXPECT_GT(PlayerData::body->np, 0);
}

TEST_F(CharacterBuffsTest, EffectsSitOnTheirAnchorsOnceAndGoWithTheirBuffs) {
  CharacterEntity* m = MonsterWith(10, 100);
  eng::LogCapture log;
  for (int id : {3, 4, 6, 7, 13}) m->AddBuff(id, true, nullptr);
  // The test model has no "Bip001": logged, and the body effects hang on the character itself.
  EXPECT_TRUE(log.HasError("Monster没有找到bip001"));
  ASSERT_TRUE(m->buffTrans.IsAlive());
  EXPECT_EQ(m->buffTrans->parent(), m->sceneObject());
  EXPECT_EQ(Children(m->rHand), std::vector<std::string>{"EFT_Hand(Clone)"});
  EXPECT_EQ(Children(m->foot), std::vector<std::string>{"EFT_Foot(Clone)"});
  EXPECT_EQ(Children(m->buffTrans), std::vector<std::string>{"EFT_Body(Clone)"});
  EXPECT_EQ(Children(m->head), std::vector<std::string>{"EFT_Head(Clone)"});
  EXPECT_EQ(Children(m->weapon), std::vector<std::string>{"EFT_WP(Clone)"});
  eng::SceneObject* wp = m->weapon->transform.GetChild(0)->sceneObject();
  EXPECT_EQ(wp->transform.localPosition, (eng::Vec3{0, 0.5f, 0}));  // the row's posV

  // Again: no second copy, and the standing effect's blink restarts with the new duration.
  auto* blink = m->head->transform.GetChild(0)->sceneObject()->Get<SCA_EFT_Blink>();
  ASSERT_NE(blink, nullptr);
  blink->nowTime = 3;
  m->AddBuff(7, true, nullptr);
  EXPECT_EQ(Children(m->head).size(), 1u);
  EXPECT_FLOAT_EQ(blink->nowTime, 0);
  EXPECT_FLOAT_EQ(blink->lifeTime, 10);

  // The 4 s debuff runs out first; its effect goes back to the pool, the others stay.
  for (int i = 0; i < 5; ++i) m->UpBuffLief(1);
  EXPECT_TRUE(Children(m->foot).empty());
  EXPECT_EQ(Children(m->head).size(), 1u);
  for (int i = 0; i < 6; ++i) m->UpBuffLief(1);
  for (const auto* anchor : {&m->buffTrans, &m->head, &m->weapon}) EXPECT_TRUE(Children(*anchor).empty());
  EXPECT_EQ(Children(m->rHand).size(), 1u);  // the charged buff lasts while its charges do
}

// Buff 13 lays the white material over the "jianke" model and takes it off when it ends; a
// model without "jianke" is skipped.
TEST_F(CharacterBuffsTest, TheWhiteBuffLightsTheJiankeModel) {
  CharacterEntity* plain = MonsterWith(10, 100);
  plain->AddBuff(13, true, nullptr);
  EXPECT_EQ(Children(plain->weapon).size(), 1u);

  CharacterEntity* m = MonsterWith(10, 100);
  eng::SceneObject* jianke = eng::SceneObject::Create("jianke", m->sceneObject()->transform.GetChild(0)->sceneObject());
  auto* view = jianke->Add<eng::SpriteView>();
  m->AddBuff(13, true, nullptr);
  ASSERT_EQ(view->extraMaterials.size(), 1u);
  ASSERT_TRUE(view->extraMaterials[0]);
  EXPECT_FLOAT_EQ(view->extraMaterials[0]->GetFloat(eng::Material::kHitEffectBlend), 1);
  m->UpBuffLief(20);
  EXPECT_TRUE(view->extraMaterials.empty());
}

}  // namespace
}  // namespace buff_test
