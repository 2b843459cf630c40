// Headless in the test stage: each player skill built on the step families, cast by its key at a
// slime in front, takes its NP and cooldown, hurts (and buffs) the slime and is back in the pool
// in its time with nothing left on the update lists; the monster skills do the same cast by
// their monsters at the player, and the test-stage skills run every remaining step kind cleanly.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/game_input.hpp"
#include "game/skills/skill_cast.hpp"
#include "tests/game/combat/player_fixture.hpp"
#include "tests/game/skills/step_test_fixture.hpp"

namespace skills_test {
namespace {

class SkillsInStage : public combat_test::PlayerWorld {
 protected:
  static bool Idle(const ActionSequence* seq) { return IsIdle(seq); }
  static bool Listed(const ActionSequence* seq) {
    auto listed = [seq](const std::vector<GameAction>& list) {
      return std::any_of(list.begin(), list.end(), [seq](const GameAction& a) { return a.target == seq->Handle(); });
    };
    return listed(GameManager::updateList()) || listed(GameManager::fixedUpdateList());
  }
  static ActionSequence* RunnerUnder(const eng::SceneObject* o, const std::string& templateName) {
    for (const auto& child : o->children())
      if (child->name == templateName + "(Clone)") return child->Get<ActionSequence>();
    return nullptr;
  }
  /// Plays the skill's whole run and checks that it ends in `seconds` back in the pool.
  void ExpectRunsOut(ActionSequence* seq, float seconds) {
    ASSERT_NE(seq, nullptr);
    Seconds(seconds);
    EXPECT_TRUE(seq->isEnd);
    EXPECT_TRUE(Idle(seq));
    EXPECT_FALSE(Listed(seq)) << "an update-list entry was left behind";
  }
  void ExpectNoContentErrors() {
    for (const char* part : {" in Skill_", " in MSkill_", "找不到", "没有粒子组件", "failed and ends the skill"})
      EXPECT_FALSE(log->HasError(part)) << part;
  }
};

TEST_F(SkillsInStage, EachPlayerSkillCastByItsKeyTakesItsCostsHurtsAndGoesBack) {
  struct Case {
    int id;
    float slimeAhead;  // x from the player; the platform over x -3 to 3 would catch a tornado
    int buff;          // a buff the slime must carry after the cast; -1 none
    float seconds;
    int minHits;  // separate drops of the slime's health
  };
  const Case cases[] = {
      {1001, 3, -1, 1.5f, 1},    {1002, 1, -1, 1.5f, 3},    {1004, 2.5f, -1, 1.5f, 1}, {1005, 1.5f, -1, 1.5f, 4},
      {3001, 4, 30011, 1.5f, 1}, {3003, 1.5f, 30031, 1, 1}, {3004, 10, 0, 4.5f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("skill " + std::to_string(c.id));
    Restart();
    CharacterEntity* p = StartPlayer({-6, kFloorY + 0.05f}, {At("Enemy_Slime", {-6 + c.slimeAhead, kFloorY + 0.05f})});
    CharacterEntity* slime = Char(1);
    ASSERT_NE(slime, nullptr);
    Tough(*slime);
    slime->isStoic = true;  // stays where it is, so every hit meets it
    const bool ninjutsu = c.id >= 3000;
    auto skill = std::make_shared<SkillBase>(Configs::treasuresSkill.Item(c.id), 1);
    for (int slot : {0, 1, 2, 3}) PlayerData::skillDic().Remove(slot);
    PlayerData::skillDic().Add(ninjutsu ? 1 : 0, skill);
    PlayerData::body->np = 100;
    const float hp = slime->hp();

    GameInput::KeyArray& key = ninjutsu ? GameInput::ninjutshKey() : GameInput::mujutsuKey();
    TouchDown(key);
    Frames(1);
    TouchUp(key);
    EXPECT_FLOAT_EQ(PlayerData::body->np, 100 - skill->mpCost()) << "the cost is paid at the key";
    ActionSequence* seq = nullptr;
    for (int f = 0; f < 40 && !seq; ++f) {
      Frames(1);
      seq = RunnerUnder(p->sceneObject(), skill->treasuresSkill->template_);
    }
    ASSERT_NE(seq, nullptr) << "the cast event releases the skill";
    EXPECT_FLOAT_EQ(skill->nowCD, skill->cd());
    int hits = 0;
    bool buffed = c.buff < 0;
    float last = slime->hp();
    for (int f = 0; f < static_cast<int>(c.seconds * 60); ++f) {
      slime->invincibleTime = 0;
      Frames(1);
      if (slime->hp() < last) ++hits;
      last = slime->hp();
      if (c.buff >= 0 && slime->HasBuff(c.buff)) buffed = true;
    }
    EXPECT_LT(slime->hp(), hp);
    EXPECT_GE(hits, c.minHits);
    EXPECT_TRUE(buffed) << "buff " << c.buff;
    ExpectRunsOut(seq, 0.1f);
  }
  ExpectNoContentErrors();
}

// Monster skills, cast by their monsters at the player with the AI's target list.
TEST_F(SkillsInStage, MonsterSkillsCastByTheirMonstersHurtThePlayerAndGoBack) {
  struct Case {
    int id;
    std::string monster;
    float seconds;
  };
  for (const Case& c : {Case{102, "Enemy_Bat", 0.5f}, Case{105, "Enemy_Archer", 2.5f}}) {
    SCOPED_TRACE(c.id);
    Restart();
    eng::Random::Seed(11);  // the arrows fall at random around the target
    CharacterEntity* p = StartPlayer({-6, kFloorY + 0.05f}, {At(c.monster, {-3, kFloorY + 0.05f})});
    CharacterEntity* m = Char(1);
    ASSERT_NE(m, nullptr);
    const float hp = p->hp();
    auto skill = std::make_shared<SkillBase>(Configs::monsterSkills.Item(c.id));
    ActionSequence* seq = SkillCast::SpawnRunner(skill->monsterSkill->fileName, m->sceneObject());
    ASSERT_NE(seq, nullptr);
    seq->init(m, skill, nullptr, 0, {eng::Ref<eng::SceneObject>(p->sceneObject())}, 0);
    for (int f = 0; f < static_cast<int>(c.seconds * 60); ++f) {
      p->invincibleTime = 0;
      Frames(1);
    }
    EXPECT_LT(p->hp(), hp);
    ExpectRunsOut(seq, 0.1f);
  }
  ExpectNoContentErrors();
}

// The test-stage skills: a slime heals and turns into a bat; a skill ends in its own set-up; a
// draining cut heals its caster; one skill runs the remaining steps (finding a point, marks, a
// drop, rings of blasts, particle scaling, hiding, pass-through effects and the placeholders)
// and hurts the slime it lands on.
TEST_F(SkillsInStage, TheTestStageSkillsRunEveryRemainingStepKind) {
  CharacterEntity* p = StartPlayer({-6, kFloorY + 0.05f}, {At("Enemy_Slime", {4, kFloorY + 0.05f})});
  CharacterEntity* slime = Char(1);
  ASSERT_NE(slime, nullptr);
  Tough(*slime);
  slime->isStoic = true;
  const float hp = slime->hp();
  ActionSequence* steps = SkillCast::SpawnRunner("Skill_TestSteps", p->sceneObject());
  ASSERT_NE(steps, nullptr);
  steps->init(p, std::make_shared<SkillBase>(Configs::treasuresSkill.Item(1001), 1), nullptr, 0, {}, 0);
  ExpectRunsOut(steps, 3);
  EXPECT_LT(slime->hp(), hp) << "the rings of blasts around the landing point";

  ActionSequence* isNext = SkillCast::SpawnRunner("Skill_TestIsNext", p->sceneObject());
  ASSERT_NE(isNext, nullptr);
  isNext->init(p, std::make_shared<SkillBase>(Configs::treasuresSkill.Item(1001), 1), nullptr, 0, {}, 0);
  EXPECT_TRUE(Idle(isNext));
  EXPECT_FALSE(Listed(isNext));

  // A draining cut handed the slime: the caster gets back a share of the damage.
  Tough(*p);
  p->entityData->battleDatas.hp = 100;
  const float slimeBefore = slime->hp();
  ActionSequence* drain = SkillCast::SpawnRunner("Skill_TestHitHeal", p->sceneObject());
  ASSERT_NE(drain, nullptr);
  drain->init(p, std::make_shared<SkillBase>(Configs::treasuresSkill.Item(1001), 1), nullptr, 0,
              {eng::Ref<eng::SceneObject>(slime->sceneObject())}, 0);
  ExpectRunsOut(drain, 0.2f);
  EXPECT_LT(slime->hp(), slimeBefore);
  EXPECT_GT(p->hp(), 100) << "healed by the hit";

  // The stage's monsters stand still without a controller; the change hands its target on.
  slime->aiCtrl = std::make_unique<AIController>(slime->sceneObject());
  slime->aiCtrl->target = p;
  ActionSequence* henshin = SkillCast::SpawnRunner("MSkill_SlimeHenshin", slime->sceneObject()->parent());
  ASSERT_NE(henshin, nullptr);
  henshin->init(slime, std::make_shared<SkillBase>(Configs::monsterSkills.Item(101)), nullptr, 0, {}, 0);
  ExpectRunsOut(henshin, 0.5f);
  const auto& list = BattleManager::entityList;
  const bool batJoined = std::any_of(list.begin(), list.end(), [](const eng::Ref<CharacterEntity>& r) {
    return r.Get() && r.Get()->sceneObject()->name.starts_with("Enemy_Bat");
  });
  EXPECT_TRUE(batJoined);
  ExpectNoContentErrors();
}

}  // namespace
}  // namespace skills_test
