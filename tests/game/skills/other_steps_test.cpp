// The small steps: sounds by instance and chance, standing again, hiding, child objects,
// healing, transforming a monster, ending a skill at its start, camera shakes, particle scaling
// and the placeholders.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/skills/action_anime_end.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_heal.hpp"
#include "game/skills/action_henshin.hpp"
#include "game/skills/action_hide.hpp"
#include "game/skills/action_hide_object.hpp"
#include "game/skills/action_is_next.hpp"
#include "game/skills/action_placeholders.hpp"
#include "game/skills/action_set_particle.hpp"
#include "game/skills/action_shake.hpp"
#include "tests/game/skills/step_test_fixture.hpp"

namespace skills_test {
namespace {

class OtherSteps : public StepWorld {
 protected:
  void SetUp() override {
    StepWorld::SetUp();
    Stage(-6, {0});
  }
};

// A sound on every playIndex-th instance: the others advance at once in Play; a played one
// advances at its first tick. 0 as playIndex plays on instance 0 only.
TEST_F(OtherSteps, AudioPlaysOnEveryNthInstanceAndAdvancesAtItsFirstTick) {
  struct Case {
    float playIndex;
    std::vector<bool> plays;  // for instances 0 to 4
  };
  for (const Case& c : {Case{3, {true, false, false, true, false}}, Case{1, {true, true, true, true, true}},
                        Case{0, {true, false, false, false, false}}}) {
    for (int instance = 0; instance < 5; ++instance) {
      SCOPED_TRACE("playIndex " + std::to_string(c.playIndex) + " instance " + std::to_string(instance));
      ActionSequence* seq = Runner();
      Step<ActionAudio>(seq, [&](ActionAudio& a) {
        a.clip = Clip();
        a.playIndex = c.playIndex;
      });
      Step<ActionTrail>(seq);
      const int before = Sounds();
      seq->init(player, PlayerSkill(1001), nullptr, instance, {}, 0);
      const bool played = Sounds() == before + 1;
      EXPECT_EQ(played, c.plays[static_cast<std::size_t>(instance)]);
      EXPECT_EQ(seq->index, played ? 0 : 1);
      Frames(1);
      EXPECT_EQ(seq->index, 1) << "a played sound advances at its first tick";
      seq->End();
    }
  }
}

TEST_F(OtherSteps, AudioFromOtherStepsHonoursSeqOnlyAndTheAutomaticPlayIsAChance) {
  eng::SceneObject* o = eng::SceneObject::Create("Sound");
  auto* a = o->Add<ActionAudio>();
  a->clip = Clip();
  int before = Sounds();
  a->JustPlay(false, nullptr);
  a->JustPlay(false, player);  // through the character's own sound player
  EXPECT_EQ(Sounds(), before + 2);
  a->isSeqOnly = true;
  before = Sounds();
  a->JustPlay(false, nullptr);
  EXPECT_EQ(Sounds(), before);
  a->JustPlay(true, nullptr);
  EXPECT_EQ(Sounds(), before + 1);

  a->isSeqOnly = false;
  a->isAutoPlay = true;
  a->autoPlayRate = 30;
  eng::Random::Seed(7);
  before = Sounds();
  for (int i = 0; i < 200; ++i) {
    o->SetActive(false);
    o->SetActive(true);
  }
  const int played = Sounds() - before;
  EXPECT_GT(played, 40) << "about 31 in 100 enablings";
  EXPECT_LT(played, 85);
  a->isSeqOnly = true;
  before = Sounds();
  for (int i = 0; i < 20; ++i) {
    o->SetActive(false);
    o->SetActive(true);
  }
  EXPECT_EQ(Sounds(), before) << "the automatic play is not the step's own";
}

// Hidden for timeCount + plusCount × instance, shown again, then the step advances. On the
// runner's own object it would stop the skill: logged, not hidden, advanced at once.
TEST_F(OtherSteps, HideKeepsItsObjectHiddenForItsTimeAndRefusesTheRunnersOwnObject) {
  ActionSequence* seq = Runner();
  ActionHide* hide = Step<ActionHide>(
      seq,
      [](ActionHide& h) {
        h.timeCount = 2;
        h.plusCount = 1;
      },
      "Body");
  Step<ActionTrail>(seq);
  seq->init(player, PlayerSkill(1001), nullptr, 3, {}, 0);
  EXPECT_FALSE(hide->sceneObject()->IsActiveSelf());
  Seconds(4.9f);
  EXPECT_FALSE(hide->sceneObject()->IsActiveSelf());
  EXPECT_EQ(seq->index, 0);
  Seconds(0.2f);
  EXPECT_TRUE(hide->sceneObject()->IsActiveSelf());
  EXPECT_EQ(seq->index, 1);
  seq->End();

  ActionSequence* own = Runner("Skill_OwnHide");
  Step<ActionHide>(own);
  Step<ActionTrail>(own);
  own->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  EXPECT_TRUE(own->sceneObject()->IsActiveSelf());
  EXPECT_EQ(own->index, 1);
  EXPECT_TRUE(log->HasError("ActionHide in Skill_OwnHide"));
}

TEST_F(OtherSteps, HideObjectShowsOrHidesAChildAndAdvancesAtTheFirstTick) {
  for (bool isHide : {false, true}) {
    SCOPED_TRACE(isHide);
    ActionSequence* seq = Runner();
    eng::SceneObject* mark = eng::SceneObject::Create("Mark", eng::SceneObject::Create("Fx", seq->sceneObject()));
    mark->SetActive(isHide);
    Step<ActionHideObject>(seq, [&](ActionHideObject& h) {
      h.isParent = false;
      h.isHide = isHide;
      h.target = "Fx/Mark";
    });
    Step<ActionHideObject>(seq, [](ActionHideObject& h) { h.target = "Nowhere"; });  // nothing found: still advances
    Step<ActionTrail>(seq);
    seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
    EXPECT_EQ(mark->IsActiveSelf(), !isHide);
    Frames(2);
    EXPECT_EQ(seq->index, 2);
    seq->End();
  }
}

// Health, mana or the gauge, to the targets that are characters or to the caster.
TEST_F(OtherSteps, HealRestoresTheChosenPoolOfTargetsOrCaster) {
  CharacterEntity* slime = slimes[0];
  slime->HitDmg(30, false, DamageType::Non, {}, player, 0);
  const float hp = slime->hp();
  ActionSequence* seq = Runner();
  Step<ActionHeal>(seq, [](ActionHeal& h) {
    h.type = 1;
    h.v = 10;
  });
  Step<ActionHeal>(seq, [](ActionHeal& h) {
    h.type = 3;
    h.v = 25;
    h.isTarget = false;
  });
  Step<ActionHeal>(seq, [](ActionHeal& h) { h.type = 7; });  // no such pool: nothing
  Step<ActionTrail>(seq);
  eng::SceneObject* temp = eng::SceneObject::Create("NotACharacter");
  const float np = PlayerData::body->np;
  seq->init(player, PlayerSkill(1001), nullptr, 0, {eng::Ref<eng::SceneObject>(temp), slime->sceneObject()}, 0);
  EXPECT_FLOAT_EQ(slime->hp(), hp + 10);
  EXPECT_GT(PlayerData::body->np, np);
  EXPECT_EQ(seq->index, 3);
}

// A monster turns into another: the caster is switched off and unregistered 0.1 s later; the
// new one stands in its place in its team with its target and turned towards it.
TEST_F(OtherSteps, HenshinReplacesTheMonsterAndLogsACasterWithoutAI) {
  CharacterEntity* slime = slimes[0];
  // The stage's monsters stand still without a controller; the change hands its target on.
  slime->aiCtrl = std::make_unique<AIController>(slime->sceneObject());
  slime->aiCtrl->target = player;
  slime->transform().SetLocalScale({1, slime->transform().localScale.y, slime->transform().localScale.z});
  const eng::Vec3 at = Pos(slime);
  ActionSequence* seq = Runner();
  Step<ActionHenshin>(seq, [](ActionHenshin& h) { h.targetName = "Enemy_Bat"; });
  Step<ActionTrail>(seq);
  seq->init(slime, MonsterSkill(), nullptr, 0, {}, 0);
  EXPECT_EQ(seq->index, 1);
  EXPECT_FALSE(slime->sceneObject()->IsActiveSelf());
  CharacterEntity* bat = BattleManager::entityList.back().Get();
  ASSERT_NE(bat, nullptr);
  EXPECT_NE(bat, slime);
  EXPECT_EQ(bat->teamId, slime->teamId);
  EXPECT_EQ(bat->aiCtrl->target.Get(), player);
  EXPECT_FLOAT_EQ(bat->aiCtrl->attackCD, 1) << "the new form waits before it strikes";
  EXPECT_NEAR(Pos(bat).x, at.x, 1e-4f);
  EXPECT_LT(bat->transform().localScale.x, 0) << "turned towards the player on its left";
  Seconds(0.2f);
  for (const auto& r : BattleManager::entityList) EXPECT_NE(r.Get(), slime);
  seq->End();

  ActionSequence* bad = Runner("Skill_PlayerHenshin");
  Step<ActionHenshin>(bad, [](ActionHenshin& h) { h.targetName = "Enemy_Bat"; });
  Step<ActionTrail>(bad);
  player->aiCtrl.reset();
  bad->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  EXPECT_EQ(bad->index, 1);
  EXPECT_TRUE(player->sceneObject()->IsActiveSelf());
  EXPECT_TRUE(log->HasError("ActionHenshin in Skill_PlayerHenshin"));
}

// The second of three steps ends the run in its init: the third is never prepared, nothing
// plays, the end action runs and the object is back in the pool when init returns.
TEST_F(OtherSteps, IsNextEndsTheSkillDuringItsSetUp) {
  ActionSequence* seq = Runner();
  ActionShake* first = Step<ActionShake>(seq, [](ActionShake& s) { s.loopCount = 9; });
  Step<ActionIsNext>(seq);
  ActionShake* third = Step<ActionShake>(seq, [](ActionShake& s) { s.loopCount = 9; });
  int ended = 0;
  seq->init(
      player, PlayerSkill(1001), [&] { ++ended; }, 0, {}, 0);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(first->_loopCount, 9);
  EXPECT_EQ(third->_loopCount, 0) << "never prepared";
  EXPECT_TRUE(Idle(seq));
}

// Three shakes 0.2 s apart, the first 0.2 s in; the step advances in the tick of the third.
TEST_F(OtherSteps, ShakeShakesLoopCountTimesColdTimeApart) {
  CameraController* cam = CameraController::instance();
  ASSERT_NE(cam, nullptr);
  ActionSequence* seq = Runner();
  ActionShake* shake = Step<ActionShake>(seq, [](ActionShake& s) {
    s.v = 1;
    s.loopCount = 3;
    s.coldTime = 0.2f;
  });
  Step<ActionTrail>(seq);
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  std::vector<int> shakeFrames;
  int advancedAt = -1;
  for (int f = 1; f <= 60 && advancedAt < 0; ++f) {
    const int left = shake->_loopCount;
    Frames(1);
    if (shake->_loopCount < left) shakeFrames.push_back(f);
    if (seq->index == 1) advancedAt = f;
  }
  ASSERT_EQ(shakeFrames.size(), 3u);
  EXPECT_NEAR(shakeFrames[0], 12, 1);
  EXPECT_NEAR(shakeFrames[1] - shakeFrames[0], 12, 1);
  EXPECT_EQ(advancedAt, shakeFrames[2]);
}

// Repeated plays of one pooled skill object scale from the template's values every time.
TEST_F(OtherSteps, SetParticleScalesFromTheRecordedTemplateValuesOnEveryPlay) {
  ActionSequence* seq = Runner();
  eng::SceneObject* fx = eng::SceneObject::Create("Fx", seq->sceneObject());
  auto* p = fx->Add<eng::ParticleEmitter>();
  p->duration = 1.5f;
  p->startLifetime = eng::MinMaxValue::Between(0.2f, 0.5f);
  eng::SceneObject* part = eng::SceneObject::Create("Part", fx);
  ActionSetParticle* set = Step<ActionSetParticle>(seq, [&](ActionSetParticle& s) {
    s.showTime = 2;
    s.startSize = {0.5f, 0.5f, 1};
    s.size = 3;
    s.targetEFT = fx;
  });
  Step<ActionTrail>(seq);
  for (int play = 0; play < 3; ++play) {
    SCOPED_TRACE(play);
    seq->init(slimes[0], MonsterSkill(), nullptr, 0, {}, 0);
    EXPECT_FLOAT_EQ(p->duration, 3);
    EXPECT_EQ(p->startLifetime.mode(), eng::MinMaxValue::Mode::TwoConstants);
    EXPECT_FLOAT_EQ(p->startLifetime.constant(), 1);
    EXPECT_EQ(part->transform.localScale, (eng::Vec3{1.5f, 1.5f, 3}));
    EXPECT_EQ(fx->transform.localScale, (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(seq->index, 1);
    seq->End();
  }
  EXPECT_EQ(set->parDic.size(), 1u);
}

// The caster stands again; the placeholders advance at once, the trail never by itself.
TEST_F(OtherSteps, AnimeEndStandsTheCasterAndThePlaceholdersPassOrHold) {
  player->SetState("Hit");
  ActionSequence* seq = Runner();
  Step<ActionAnimeEnd>(seq);
  Step<ActionBoomChess>(seq);
  Step<ActionEXSkill>(seq);
  ActionTrail* trail = Step<ActionTrail>(seq);
  int ended = 0;
  seq->init(
      player, PlayerSkill(1001), [&] { ++ended; }, 0, {}, 0);
  EXPECT_EQ(player->state(), "Stand") << "the empty state shows as standing";
  EXPECT_EQ(seq->index, 3);
  Seconds(1);
  EXPECT_EQ(ended, 0) << "the trail holds the skill";
  trail->ActionEnd();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(Idle(seq));
}

}  // namespace
}  // namespace skills_test
