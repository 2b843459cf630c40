// Headless in the test stage: each player skill built on the step families, cast by its key at a
// slime in front, takes its NP and cooldown, hurts (and buffs) the slime and is back in the pool
// in its time with nothing left on the update lists; the monster skills do the same cast by
// their monsters at the player, and the test-stage skills run every remaining step kind cleanly.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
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
    for (const char* part :
         {" in Skill_", " in MSkill_", " in BSkill_", "找不到", "没有粒子组件", "failed and ends the skill"})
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

// The first EnemyData row whose skill list names `skillId`, or null.
std::shared_ptr<const CFGName::EnemyData> MonsterOf(int skillId) {
  const JsonData rows = Configs::enemyData.jsonData();
  for (int i = 0; i < rows.Count(); ++i) {
    auto row = Configs::enemyData.Item(rows.KeyAt(i).Value());
    if (row && row->skills && std::find(row->skills->begin(), row->skills->end(), skillId) != row->skills->end())
      return row;
  }
  return nullptr;
}

bool CharacterTemplateExists(const std::string& name) {
  return std::filesystem::exists(std::filesystem::path(ASHBLADE_ASSETS_DIR) / "Prefabs/Characters" / (name + ".json"));
}

// Every monster skill, cast by the AI of the first monster that carries it, standing to the
// right of the player and facing it: the row's MP and cooldown are taken at the cast, a damaging
// skill takes the player's health (in as many separate hits as a multi-hit skill promises), a
// mending one restores the caster's, a draining one does both, a change of form puts the new
// character into the battle after the caster's target, a feint ends before it shows, and the
// skill's object is back in the pool in its time with no update-list entry left.
TEST_F(SkillsInStage, EveryMonsterSkillCastByItsMonsterTakesItsCostsAndGoesBack) {
  // Drains: hurts and mends its caster; Turns: the caster becomes another character; Feints: the
  // skill ends in its own set-up, before anything shows.
  enum class Does { Hurts, Mends, Shows, Drains, Turns, Feints };
  struct Case {
    int id;
    float ahead;    // the monster's x from the player's; inside its row's range and conditions
    float seconds;  // from the spawn until the object must be back
    Does does;
    int minHits = 1;
    float hpShare = 1;  // the caster's health share, for the conditions on low health
    float up = 0;       // a flyer's height over the floor
  };
  const Case cases[] = {
      {101, 3, 1, Does::Hurts},
      {102, 3, 0.5f, Does::Hurts},
      {103, 3, 0.6f, Does::Hurts},
      {104, 6, 1, Does::Hurts},
      {105, 7, 2.5f, Does::Hurts},
      {106, 5, 1, Does::Hurts},
      {107, 5, 3, Does::Hurts},
      {108, 3, 0.7f, Does::Mends, 0, 0.3f},
      {109, 0.3f, 4.2f, Does::Hurts, 1, 1, 3},  // the curse falls from a wraith overhead
      {110, 3, 0.6f, Does::Hurts, 2},
      {111, 8, 1.5f, Does::Hurts},
      {201, 5, 1.5f, Does::Hurts},
      {202, 5, 3, Does::Hurts},
      {203, 3, 1.5f, Does::Shows, 0, 0.3f},
      {211, 3, 1.2f, Does::Hurts, 3},
      {212, 8, 3, Does::Hurts},
      {221, 3, 1.2f, Does::Shows, 0, 1},
      {222, 6, 1.2f, Does::Hurts},
      {231, 6, 3, Does::Hurts},
      {232, 3, 1.5f, Does::Hurts},
      {112, 2, 0.5f, Does::Drains, 1, 0.5f},
      {113, 6, 2.5f, Does::Hurts},
      {114, 3, 0.5f, Does::Turns, 0, 0.3f},
      {115, 3, 0.3f, Does::Feints},
  };
  std::set<int> covered;
  for (const Case& c : cases) covered.insert(c.id);
  const JsonData rows = Configs::monsterSkills.jsonData();
  for (int i = 0; i < rows.Count(); ++i) {
    const auto row = Configs::monsterSkills.Item(rows.KeyAt(i).Value());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(covered.contains(row->id)) << "MonsterSkills row " << row->id << " has no case";
  }

  for (const Case& c : cases) {
    SCOPED_TRACE("monster skill " + std::to_string(c.id));
    Restart();
    eng::Random::Seed(12);  // rain and random drops fall at random around the target
    const auto skillRow = Configs::monsterSkills.Item(c.id);
    const auto monster = MonsterOf(c.id);
    ASSERT_TRUE(skillRow && monster) << "no monster carries the skill";
    ASSERT_TRUE(CharacterTemplateExists(monster->template_)) << monster->template_ << " is missing";
    // The monster settles without a mind of its own, then gets one for the cast.
    stillMonsters = true;
    CharacterEntity* p =
        StartPlayer({-6, kFloorY + 0.05f}, {At(monster->template_, {-6 + c.ahead, kFloorY + 0.05f + c.up})});
    CharacterEntity* m = Char(1);
    ASSERT_NE(m, nullptr);
    stillMonsters = false;
    m->aiCtrl = std::make_unique<AIController>(m->sceneObject());
    // Variant templates share their base's monster id: the caster takes the row's own.
    m->eid = monster->id;
    m->initChar(false, m->uid());
    m->Rotation(90, true);
    Tough(*p);
    Datas& stats = m->entityData->battleDatas;
    stats.hp = stats.hpMax * c.hpShare;
    stats.mp = stats.mpMax;
    AIController& brain = *m->aiCtrl;
    for (const auto& skill : m->entityData->skillList)
      if (skill && skill->id() != c.id) brain.skillCDDic[skill->id()] = 100;  // only this one is ready
    brain.target = p;
    const float mp = m->mp();
    brain.Run();
    ASSERT_EQ(m->castSkillID, c.id) << "the AI chose the skill under its row's conditions";
    EXPECT_FLOAT_EQ(m->mp(), mp - skillRow->mpCost);
    EXPECT_FLOAT_EQ(brain.skillCDDic[c.id], skillRow->cd);

    // The cast animation's event spawns the skill; from then on nothing but the skill acts.
    const std::string clone = skillRow->fileName + "(Clone)";
    eng::Ref<eng::SceneObject> spawned;
    const float hpAtCast = p->hp();
    // These run their whole sequence in the cast's own frame: their object is met in the pool.
    const bool endsAtOnce = c.does == Does::Feints || c.does == Does::Turns;
    const eng::SceneObject* made = nullptr;
    for (int f = 0; f < 90 && !spawned.Get() && !made; ++f) {
      Frames(1);
      eng::SceneObject* o = eng::Scene::FindByName(clone);
      if (o && o->IsActiveInTree()) spawned = o;
      if (endsAtOnce)
        if (const eng::SceneObject* pool = ObjectPool::objectPool.Get())
          for (const auto& child : pool->children())
            if (child->name == clone) made = child.get();
    }
    if (endsAtOnce) {
      ASSERT_NE(made, nullptr) << "the cast event spawned " << clone;
      EXPECT_FALSE(made->IsActiveSelf());
      EXPECT_EQ(made->parent(), ObjectPool::objectPool.Get()) << "back in the pool at once";
      if (c.does == Does::Feints) m->aiCtrl.reset();
      const eng::Ref<CharacterEntity> caster(m);
      Seconds(c.seconds);
      EXPECT_FLOAT_EQ(p->hp(), hpAtCast) << "the skill hurt the player";
      if (c.does == Does::Turns) {
        const auto& entities = BattleManager::entityList;
        const CharacterEntity* old = caster.Get();  // null once it is destroyed
        EXPECT_TRUE(!old || std::none_of(entities.begin(), entities.end(), [old](const eng::Ref<CharacterEntity>& r) {
          return r.Get() == old;
        })) << "the caster left the battle";
        EXPECT_TRUE(std::any_of(entities.begin(), entities.end(), [p](const eng::Ref<CharacterEntity>& r) {
          const CharacterEntity* e = r.Get();
          return e && e->sceneObject()->name.starts_with("Enemy_ChaosBat") && e->aiCtrl && e->aiCtrl->target.Get() == p;
        })) << "the new form joined the battle, after the same target";
      }
      continue;
    }
    ASSERT_NE(spawned.Get(), nullptr) << "the cast event spawned " << clone;
    m->aiCtrl.reset();
    const float playerHp = p->hp(), casterHp = m->hp();
    int hits = 0;
    float last = playerHp;
    for (int f = 0; f < static_cast<int>(c.seconds * 60); ++f) {
      p->invincibleTime = 0;
      Frames(1);
      if (p->hp() < last) ++hits;
      last = p->hp();
    }
    if (c.does == Does::Hurts || c.does == Does::Drains) {
      EXPECT_LT(p->hp(), playerHp);
      EXPECT_GE(hits, c.minHits);
    } else {
      EXPECT_FLOAT_EQ(p->hp(), playerHp) << "a skill without damage hurt the player";
    }
    if (c.does == Does::Mends || c.does == Does::Drains) {
      EXPECT_GT(m->hp(), casterHp);
    }
    const eng::SceneObject* o = spawned.Get();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->IsActiveSelf());
    EXPECT_EQ(o->parent(), ObjectPool::objectPool.Get()) << "back in the pool";
    if (const ActionSequence* seq = o->Get<ActionSequence>()) {
      EXPECT_TRUE(seq->isEnd);
      EXPECT_FALSE(Listed(seq)) << "an update-list entry was left behind";
    }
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
