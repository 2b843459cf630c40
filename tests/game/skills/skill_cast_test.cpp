// Player skills cast in the shipped test stage: every skill template runs and goes back to the
// pool, turned by the caster's facing; companions come along; broken content is logged.
#include "game/skills/skill_cast.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

using combat_test::TestStageWorld;

// Checks player skill casting against the test stage with one player and no monsters. Skills are
// built from TreasuresSkill rows, handed to SkillCast, and the ActionSequence that comes back is
// followed through its run until it lies under the pool's root object. Time moves only when a test
// steps it with Seconds or Frames, so what is checked right after a cast is the state before the
// first tick. The config tables, player data, attributes, pool and asset roots are static and
// shared, so tests set what they depend on and copy a row before changing it.
class SkillCastTest : public TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    Start({Player({0, kFloorY, 0})});
    player = Char(0);
    ASSERT_NE(player, nullptr);
  }

  static std::shared_ptr<SkillBase> Skill(int id, int lv = 1) {
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
    // so need a void function.
    auto row = Configs::treasuresSkill.Item(id);
    EXPECT_NE(row, nullptr) << id;
    return std::make_shared<SkillBase>(row, lv);
  }
  /// A copy of row `id` whose template is `templateName`.
  static std::shared_ptr<SkillBase> WithTemplate(int id, const std::string& templateName) {
    // Copies the row so that the new template name stays out of the shared table, which other
    // casts read.
    auto row = std::make_shared<CFGName::TreasuresSkill>(*Configs::treasuresSkill.Item(id));
    row->template_ = templateName;
    return std::make_shared<SkillBase>(row, 1);
  }
  // Both halves matter: a runner can be switched off while still under its caster, and only the
  // pool as parent shows that it was given back.
  static bool Idle(const ActionSequence* seq) {
    const eng::SceneObject* o = seq->sceneObject();
    return !o->IsActiveSelf() && o->parent() == ObjectPool::objectPool.Get();
  }

  CharacterEntity* player = nullptr;
};

TEST_F(SkillCastTest, EverySkillRowHasATemplateWithARunner) {
  const JsonData rows = Configs::treasuresSkill.jsonData();
  // An empty table would let the loop below pass without checking a single template.
  ASSERT_GT(rows.Count(), 0);
  for (int i = 0; i < rows.Count(); ++i) {
    const std::string key = rows.KeyAt(i).Value();
    auto row = Configs::treasuresSkill.Item(key);
    ASSERT_NE(row, nullptr) << key;
    ActionSequence* seq = SkillCast::SpawnRunner(row->template_, nullptr);
    ASSERT_NE(seq, nullptr) << row->template_;
    // A runner with no steps would spawn without trouble and then do nothing when cast.
    EXPECT_FALSE(seq->options.empty()) << row->template_;
    for (const auto& step : seq->options) EXPECT_TRUE(step.IsAlive()) << row->template_;
    ObjectPool::Return(seq->sceneObject());
  }
  EXPECT_FALSE(log->HasError("Skill"));
}

TEST_F(SkillCastTest, AMujutsuSpawnsTurnedByFacingRunsAndReturnsToThePool) {
  for (bool facingLeft : {false, true}) {
    SCOPED_TRACE(facingLeft ? "facing left" : "facing right");
    // Cooldown attributes at their caps: 8 s × (1 − 0.35 − 0.6) would be 0.4 s; play keeps 2 s.
    // Set each time: the equipment's rebuilds replace the sums.
    TreasuresManager::treasuresAttr().SetAttr(13, 0.35f);
    TreasuresManager::treasuresAttr().SetAttr(14, 0.6f);
    // The sign of the x scale is the facing, so only x is replaced and the height and depth scales
    // are kept.
    player->transform().SetLocalScale(
        {facingLeft ? -1.0f : 1.0f, player->transform().localScale.y, player->transform().localScale.z});
    auto skill = Skill(1001);
    ASSERT_EQ(skill->treasuresSkill->animeName, "MuJi");
    ActionSequence* seq = SkillCast::PlayerCastSkill(*player, skill, false);
    ASSERT_NE(seq, nullptr);
    EXPECT_NEAR(skill->nowCD, 2.0f, 1e-6f);
    eng::Transform& t = seq->sceneObject()->transform;
    EXPECT_EQ(seq->sceneObject()->parent(), player->sceneObject());
    // The offset is local to the player, so the same 0.8 and 0.9 hold for both facings.
    EXPECT_NEAR(t.localPosition.x, 0.8f, 1e-5f);
    EXPECT_NEAR(t.localPosition.y, 0.9f, 1e-5f);
    // Compared by size because 180 and -180 degrees are the same turn.
    EXPECT_NEAR(std::fabs(t.eulerAngles().y), facingLeft ? 180.0f : 0.0f, 1e-3f);
    EXPECT_EQ(t.localScale.x, facingLeft ? -1.0f : 1.0f);  // the row says isInvert
    EXPECT_FALSE(seq->isEnd) << "its sound step waits for the first tick";
    EXPECT_TRUE(seq->sceneObject()->IsActiveSelf());
    Seconds(0.3f);
    EXPECT_TRUE(seq->isEnd) << "done once its wave is out";
    EXPECT_TRUE(Idle(seq));
  }
  EXPECT_FALSE(log->HasError("Skill"));
}

TEST_F(SkillCastTest, APooledTemplateIsReusedAndStartsAfresh) {
  ActionSequence* first = SkillCast::PlayerCastSkill(*player, Skill(1001), false);
  Seconds(0.7f);
  ASSERT_TRUE(first->isEnd);
  // Skill() builds a new object, so this cast does not carry the cooldown left on the first one.
  ActionSequence* second = SkillCast::PlayerCastSkill(*player, Skill(1001), false);
  EXPECT_EQ(first, second);
  // The flag was true a moment ago, so reuse has to clear it or the second run would count as
  // finished.
  EXPECT_FALSE(second->isEnd);
  EXPECT_EQ(second->sceneObject()->parent(), player->sceneObject());
  Seconds(0.7f);
  EXPECT_TRUE(Idle(second));
}

TEST_F(SkillCastTest, AMainSkillBringsItsCompanionSlot) {
  struct Case {
    const char* what;
    int mainId;
    int companionSlot;  // the slot filled with the companion; -1 none
    bool isFusionSkill;
    int runners;
  };
  const Case cases[] = {
      {"a ninjutsu brings slot 3", 3001, 3, false, 2},
      {"a mujutsu brings slot 2", 1001, 2, false, 2},
      {"a ninjutsu does not bring slot 2", 3001, 2, false, 1},
      {"an empty companion slot brings nothing", 3001, -1, false, 1},
      {"a companion brings no further companion", 3001, 3, true, 1},
  };
  for (const Case& c : cases) {
    // The fourth case expects slot 3 to be empty although the third has just filled it, so the
    // slots must start over for each case.
    PlayerData::body = std::make_shared<PlayerData>();
    // Ids from 3000 up are the ninjutsu here: 3001 goes in slot 1 with 3002 as companion, while
    // 1001 goes in slot 0 with 1002.
    auto companion = Skill(c.mainId >= 3000 ? 3002 : 1002);
    if (c.companionSlot >= 0) PlayerData::skillDic().Set(c.companionSlot, companion);
    auto main = Skill(c.mainId);
    PlayerData::skillDic().Set(c.mainId >= 3000 ? 1 : 0, main);
    ASSERT_NE(SkillCast::PlayerCastSkill(*player, main, c.isFusionSkill), nullptr) << c.what;
    // Counts the main runner too, so 2 means that the companion came along. Pooled runners are
    // inactive or ended and drop out.
    int running = 0;
    for (auto* seq : eng::Scene::FindAll<ActionSequence>())
      if (seq->sceneObject()->IsActiveInTree() && !seq->isEnd) ++running;
    EXPECT_EQ(running, c.runners) << c.what;
    EXPECT_EQ(companion->nowCD > 0, c.runners == 2) << c.what << ": the companion's cooldown starts with its cast";
    // Lets this case's runners finish, or they would be counted in the next one.
    Seconds(0.7f);
  }
}

TEST_F(SkillCastTest, BrokenSkillContentIsLoggedAndNothingStarts) {
  const auto root = testing_support::MakeTempDir("ashblade-skills-");
  std::filesystem::create_directories(root / "Prefabs");
  std::ofstream(root / "Prefabs/Skill_NoRunner.json") << R"({"name": "Skill_NoRunner"})";
  auto roots = eng::Assets::Roots();
  // The temporary folder goes in front and the existing roots stay, so shipped assets still
  // resolve.
  roots.insert(roots.begin(), root);
  eng::Assets::SetRoots(roots);
  // The key is lower case although the template is requested as Skill_NoRunner.
  ObjectPool::nameDic.Set("skill_norunner", "Prefabs/Skill_NoRunner");

  struct Case {
    const char* what;
    std::shared_ptr<SkillBase> skill;
    const char* logged;
  };
  const Case cases[] = {
      {"no skill", nullptr, "no skill to cast"},
      {"a monster skill", std::make_shared<SkillBase>(Configs::monsterSkills.Item(101)), "no TreasuresSkill row"},
      {"a missing template", WithTemplate(1001, "Skill_Missing"), "找不到预制件"},
      {"a template without a runner", WithTemplate(1001, "Skill_NoRunner"), "has no ActionSequence"},
  };
  for (const Case& c : cases) {
    // Without this, a message logged by an earlier case could satisfy the check.
    log->Clear();
    EXPECT_EQ(SkillCast::PlayerCastSkill(*player, c.skill, false), nullptr) << c.what;
    EXPECT_TRUE(log->HasError(c.logged)) << c.what;
  }
  // The template without a runner went back to the pool rather than staying in the scene.
  ASSERT_NE(ObjectPool::pool.Find("Skill_NoRunner(Clone)"), nullptr);
  Frames(2);
  // The roots are reset before the folder is deleted, so no lookup is left pointing at a missing
  // directory.
  eng::Assets::SetRoots({});
  std::filesystem::remove_all(root);
}

}  // namespace
