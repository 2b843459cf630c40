// The step-built skills in the test stage: the player's iai flash (a laser and a dash) and
// lightning chain (a shooter), cast by their keys at a monster, and the monster skills built on the
// move, spawner, transform and particle-collision steps started as a monster's cast starts
// them. Each takes its cost and cooldown, hurts where it should and goes back to the pool with
// nothing left in the update lists.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/templates.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_create_bullet.hpp"
#include "game/skills/action_particle_collision.hpp"
#include "game/skills/action_random_attack.hpp"
#include "game/skills/action_shoter.hpp"
#include "game/skills/skill_cast.hpp"
#include "tests/game/skills/step_test_support.hpp"

namespace skills_test {
namespace {

class StepSkillsInStage : public StepStage {
 protected:
  static void Toughen(CharacterEntity* c) {
    c->entityData->battleDatas.hpMax = 1e6f;
    c->entityData->battleDatas.hp = 1e6f;
  }
  /// The runner of the newest use of template `name`.
  static ActionSequence* RunnerOf(const std::string& name) {
    ActionSequence* found = nullptr;
    for (ActionSequence* s : eng::Scene::FindAll<ActionSequence>())
      if (s->sceneObject()->name == name + "(Clone)" && !s->isEnd) found = s;
    return found;
  }
};

TEST_F(StepSkillsInStage, ThePlayersStepSkillsCastByTheirKeysHitAMonster) {
  struct Case {
    const char* what;
    int slot;
    const char* templateName;
    float npCost;
  };
  const Case cases[] = {
      {"the iai flash (mujutsu) cuts the slime ahead and dashes", 0, "Skill_IaiFlash", 0},
      {"the lightning chain (ninjutsu) strikes the slime ahead", 1, "Skill_LightningChain", 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Stage({{-1, kFloorY + 0.1f, 0}});
    Toughen(monsters[0]);
    if (c.slot == 1) PlayerData::skillDic().Set(1, PlayerSkill(3002));
    const auto* found = PlayerData::skillDic().Find(c.slot);
    ASSERT_TRUE(found && *found);
    const std::shared_ptr<SkillBase> skill = *found;
    ASSERT_EQ(skill->treasuresSkill->template_, c.templateName);
    PlayerData::body->np = 100;
    skill->nowCD = 0;  // a new run starts its skills cooling down
    const float hp = monsters[0]->hp();
    const float x0 = Pos(player).x;
    PlayerController::instance()->CastSkill(c.slot);
    ActionSequence* seq = nullptr;
    for (int i = 0; i < 120 && !seq; ++i) {
      Frames(1);
      seq = RunnerOf(c.templateName);
    }
    ASSERT_NE(seq, nullptr) << "the cast animation released the skill " << player->state();
    EXPECT_NEAR(PlayerData::body->np, 100 - c.npCost, 1e-3f);
    EXPECT_GT(skill->nowCD, 0);
    Seconds(1.5f);
    EXPECT_LT(monsters[0]->hp(), hp);
    if (c.slot == 0) {
      EXPECT_GT(Pos(player).x, x0 + 1) << "dashed forward";
    }
    EXPECT_TRUE(Idle(seq));
    EXPECT_EQ(ListEntries(seq), 0);
    EXPECT_FALSE(log->HasError("Action")) << "no content error";
  }
}

TEST_F(StepSkillsInStage, MonsterStepSkillsRunFromTheirCastAndComeBack) {
  struct Case {
    const char* what;
    const char* monster;  // the caster's template
    int skillId;
    bool hurtsPlayer;
    float seconds;
  };
  const Case cases[] = {
      {"the rogue's shadow strike dashes at the player", "Enemy_Bat", 201, false, 2},
      {"the angel's feathers curve onto the player", "Enemy_Archer", 231, true, 3},
      {"the rogue's knife fan and closing blade", "Enemy_Archer", 202, true, 2},
      {"the twin mage's fire rain falls on the player", "TwinMage_Boss", 212, true, 3},
      {"the rogue's smoke warps it to a stage point", "Enemy_Archer", 203, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Start({Player({-6, kFloorY + 0.1f, 0}), At(c.monster, {-2, kFloorY + 0.1f, 0})});
    Seconds(0.3f);
    player = Char(0);
    CharacterEntity* caster = Char(1);
    ASSERT_NE(caster, nullptr);
    Toughen(player);
    player->transform().SetLocalScale({1, player->transform().localScale.y, player->transform().localScale.z});
    caster->transform().SetLocalScale({-std::fabs(caster->transform().localScale.x), caster->transform().localScale.y,
                                       caster->transform().localScale.z});  // facing the player
    auto skill = MonsterSkill(c.skillId);
    // Under the caster, as a cast places it (the knife fan leaves it).
    ActionSequence* seq = SkillCast::SpawnRunner(skill->monsterSkill->fileName, caster->sceneObject());
    ASSERT_NE(seq, nullptr);
    seq->transform().SetPosition(Pos(caster));
    const float hp = player->hp();
    const eng::Vec3 from = Pos(caster);
    ASSERT_TRUE(seq->init(caster, skill, nullptr, 0, Targets({player}), 0));
    Seconds(c.seconds);
    EXPECT_TRUE(Idle(seq)) << "back in the pool in its time";
    EXPECT_EQ(ListEntries(seq), 0);
    if (c.hurtsPlayer) {
      EXPECT_LT(player->hp(), hp);
    }
    if (c.skillId == 201) {
      EXPECT_LT(Pos(caster).x, from.x - 1) << "dived toward the player";
    }
    if (c.skillId == 203) {
      EXPECT_GT(eng::Vec3::Distance(Pos(caster), from), 2) << "warped away";
    }
    EXPECT_FALSE(log->HasError("Action")) << "no content error";
  }
}

TEST_F(StepSkillsInStage, TheGhostsCurseBurstsWhereItsSparksStrike) {
  Start({Player({-5, kFloorY + 0.1f, 0}), At("Enemy_Ghost", {0, kFloorY + 1, 0})});
  Seconds(0.3f);
  player = Char(0);
  CharacterEntity* ghost = Char(1);
  Toughen(player);
  // As a runner-less monster cast: the template at the target, armed with the caster and skill.
  eng::SceneObject* curse = ObjectPool::Instantiate("MSkill_Curse", nullptr);
  ASSERT_NE(curse, nullptr);
  curse->transform.SetPosition(Pos(player));
  auto* apc = curse->Get<ActionParticleCollision>();
  ASSERT_NE(apc, nullptr);
  const float hp = player->hp();
  apc->init(ghost, MonsterSkill(109));
  Seconds(1.5f);
  EXPECT_LT(player->hp(), hp);
  ObjectPool::Return(curse);  // the monster's cast gives it back after 4 s
  Frames(1);
  EXPECT_TRUE(std::none_of(GameManager::updateList().begin(), GameManager::updateList().end(),
                           [apc](const GameAction& a) { return a.hasTarget && a.target == apc->Handle(); }));
  EXPECT_FALSE(log->HasError("Particle"));
}

// Names the step skills spawn by resolve to templates, so no cast meets a missing one.
TEST_F(StepSkillsInStage, SpawnedTemplateNamesResolve) {
  for (const char* name :
       {"Skill_IaiFlash", "Skill_LightningChain", "BSkill_RogueDash", "BSkill_AngelFeathers", "MSkill_Curse",
        "BSkill_RogueKnives", "BSkill_TwinFireRain", "BSkill_RogueSmoke", "BSkill_FireDrop"}) {
    SCOPED_TRACE(name);
    eng::SceneObject* o = ObjectPool::Instantiate(name, nullptr);
    ASSERT_NE(o, nullptr);
    std::vector<std::string> spawned;
    for (auto* s : o->GetAllInChildren<ActionCreateBullet>(true)) spawned.push_back(s->bulletName);
    for (auto* s : o->GetAllInChildren<ActionShoter>(true)) spawned.push_back(s->shotTemplateName);
    for (auto* s : o->GetAllInChildren<ActionRandomAttack>(true)) {
      spawned.push_back(s->bullet);
      if (!s->shotEft.empty()) spawned.push_back(s->shotEft);
    }
    for (const std::string& n : spawned) {
      eng::SceneObject* x = ObjectPool::Instantiate(n, nullptr);
      EXPECT_NE(x, nullptr) << n;
      ObjectPool::Return(x);
    }
    ObjectPool::Return(o);
  }
  EXPECT_FALSE(log->HasError("找不到预制件"));
}

}  // namespace
}  // namespace skills_test
