// Effect spawners in the test stage: waves, the left-and-right spread, the random box and its
// scaling, mirroring, projectiles on effects, effects on every target and hit effects with their
// guarded returns to the pool.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_create_eft.hpp"
#include "game/skills/action_create_eft_array.hpp"
#include "game/skills/action_hit.hpp"
#include "game/skills/action_placeholders.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "tests/game/skills/step_test_fixture.hpp"

namespace skills_test {
namespace {

constexpr const char* kEffect = "SEF_Slash_1";

class EffectSpawners : public StepWorld {
 protected:
  void SetUp() override {
    StepWorld::SetUp();
    Stage(-6, {4});
  }

  /// The active spawned copies of `name`, in scene order.
  static std::vector<eng::SceneObject*> Spawned(const std::string& name = kEffect) {
    std::vector<eng::SceneObject*> out;
    eng::Scene::ForEachActiveObject([&](eng::SceneObject& o) {
      if (o.name.starts_with(name)) out.push_back(&o);
      return false;  // walk on
    });
    return out;
  }
  /// A runner at `pos` with one effect spawner (edited) followed by a holding step.
  ActionCreateEFT* Spawner(const std::function<void(ActionCreateEFT&)>& edit, eng::Vec3 pos = {0, 0, 0}) {
    seq = Runner("Skill_Test", pos);
    ActionCreateEFT* s = Step<ActionCreateEFT>(seq, [&](ActionCreateEFT& e) {
      e.EFTName = kEffect;
      edit(e);
    });
    Step<ActionTrail>(seq);
    return s;
  }

  ActionSequence* seq = nullptr;
};

// Two waves of two for a count of 3: the step advances at the end of the second wave's tick.
TEST_F(EffectSpawners, WavesSpawnOnceCrateCountEachUntilCreateCountIsReached) {
  Spawner([](ActionCreateEFT& e) {
    e.createCount = 3;
    e.onceCrateCount = 2;
    e.createCD = 0.1f;
  });
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  EXPECT_TRUE(Spawned().empty()) << "the first wave comes at the first tick";
  Frames(1);
  EXPECT_EQ(Spawned().size(), 2u);
  EXPECT_EQ(seq->index, 0);
  Frames(5);
  EXPECT_EQ(Spawned().size(), 2u) << "0.1 s between waves";
  Frames(2);
  EXPECT_EQ(Spawned().size(), 4u);
  EXPECT_EQ(seq->index, 1);
  for (eng::SceneObject* e : Spawned()) EXPECT_NE(e->Get<EffectAutoReturn>(), nullptr);
  Seconds(1);
  EXPECT_TRUE(Spawned().empty()) << "each effect returned itself once its particles ended";
}

// Effects 1 to 5 stand at 0, -1, +1, -2, +2 offsets beside the offset point, y raised twice.
TEST_F(EffectSpawners, LeftAndRightSpreadAlternatesAroundTheOffsetPoint) {
  Spawner(
      [](ActionCreateEFT& e) {
        e.isLeftaRight = true;
        e.offset = {1, 0.5f, 0};
        e.createCount = 5;
        e.onceCrateCount = 5;
      },
      {2, 1, 0});
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  Frames(1);
  std::vector<float> xs;
  for (eng::SceneObject* e : Spawned()) {
    xs.push_back(e->transform.position().x);
    EXPECT_FLOAT_EQ(e->transform.position().y, 2);
  }
  EXPECT_EQ(xs, (std::vector<float>{3, 2, 4, 1, 5}));
}

// With minRangDis 2 and a box of [-3, 3] the x shift is 2 × an integer in [-3, 3): never 6.
// A player's range slot doubles the box (slot value 4 × 0.5) afresh at every init.
TEST_F(EffectSpawners, TheRandomBoxStepsByMinRangDisAndScalesFromTheEditorBoxEachCast) {
  eng::Random::Seed(3);
  Spawner([](ActionCreateEFT& e) {
    e.randomMin = {-3, 0, 0};
    e.randomMax = {3, 0, 0};
    e.minRangDis = 2;
    e.createCount = 200;
    e.onceCrateCount = 200;
  });
  seq->init(slimes[0], MonsterSkill(), nullptr, 0, {}, 0);
  Frames(1);
  std::set<int> shifts;
  const float base = Pos(slimes[0]).x;
  for (eng::SceneObject* e : Spawned()) shifts.insert(static_cast<int>(std::lround(e->transform.position().x - base)));
  EXPECT_EQ(shifts, (std::set<int>{-6, -4, -2, 0, 2, 4}));
  seq->End();

  auto skill = PlayerSkill(1001, [](CFGName::TreasuresSkill& r) {
    r.paraB = 4;
    r.upB = 0;
  });
  ActionCreateEFT* s = Spawner([](ActionCreateEFT& e) {
    e.randomMin = {-1, -0.5f, 0};
    e.randomMax = {1, 0.5f, 0};
    e.randomRangeIndex = 1;
  });
  for (int cast = 0; cast < 3; ++cast) {
    seq->init(player, skill, nullptr, 0, {}, 0);
    EXPECT_EQ(s->useRandomMax, (eng::Vec3{2, 1, 0})) << "cast " << cast;
    EXPECT_EQ(s->useRandomMin, (eng::Vec3{-2, -1, 0}));
    seq->End();
  }
}

// Facing left, offset, random shift and step offset run towards lower x; rotB turns the effect
// whether or not isRot is set.
TEST_F(EffectSpawners, FacingLeftMirrorsWithIsRotAndAlwaysUsesRotB) {
  for (bool isRot : {true, false}) {
    SCOPED_TRACE(isRot);
    player->transform().SetLocalScale({-1, player->transform().localScale.y, player->transform().localScale.z});
    Spawner([&](ActionCreateEFT& e) {
      e.isRot = isRot;
      e.offset = {2, 1, 0};
      e.disOffset = {1, 0, 0};
      e.rotA = {0, 0, 10};
      e.rotB = {0, 0, 80};
    });
    seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
    Frames(1);
    std::vector<eng::SceneObject*> made = Spawned();
    ASSERT_EQ(made.size(), 1u);
    const float dx = made[0]->transform.position().x - Pos(player).x;
    EXPECT_NEAR(dx, isRot ? -3.0f : 3.0f, 1e-3f);
    EXPECT_NEAR(made[0]->transform.eulerAngles().z, 80, 1e-3f);
    ObjectPool::Return(made[0]);
    seq->End();
  }
}

// An effect carrying a projectile is armed with the caster's attack × pct and fired; a missing
// template is logged and still counted; isTarget without a target spawns nothing (logged).
TEST_F(EffectSpawners, ProjectileEffectsFlyMissingTemplatesAreCountedAndAMissingTargetIsLogged) {
  const float hp = slimes[0]->hp();
  ActionCreateEFT* s = Spawner([](ActionCreateEFT& e) {
    e.EFTName = "Shuriken_Basic";
    e.offset = {0.5f, 0.4f, 0};
  });
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  Seconds(1.5f);
  EXPECT_LT(slimes[0]->hp(), hp) << "the shot flew into the slime";
  EXPECT_EQ(s->nowCount, 1);
  seq->End();

  s = Spawner([](ActionCreateEFT& e) {
    e.EFTName = "NoSuchEffect";
    e.createCount = 2;
    e.onceCrateCount = 2;
  });
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  Frames(2);
  EXPECT_EQ(s->nowCount, 2);
  EXPECT_EQ(seq->index, 1) << "the failed effects count, so the step still ends";
  EXPECT_TRUE(log->HasError("找不到预制件："));
  seq->End();

  Spawner([](ActionCreateEFT& e) { e.isTarget = true; });
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  Frames(2);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_EQ(seq->index, 1);
  EXPECT_TRUE(log->HasError("ActionCreateEFT in Skill_Test: isTarget without a target"));
}

// One effect per target, each back in the pool 1.5 s after its spawn; an effect taken again
// from the pool meanwhile is not taken from its new user by the old timer.
TEST_F(EffectSpawners, EffectArrayPutsOneOnEveryTargetAndReturnsEachInItsTime) {
  seq = Runner();
  Step<ActionCreateEFTArray>(seq, [](ActionCreateEFTArray& a) {
    a.EFTName = "SEF_GroundMark";  // carries no EffectAutoReturn
    a.isGrid = true;
    a.offset = {0, 1, 0};
  });
  Step<ActionTrail>(seq);
  std::vector<eng::SceneObject*> marks;
  for (float x : {-2.0f, 0.0f, 2.0f}) {
    marks.push_back(eng::SceneObject::Create("Mark"));
    marks.back()->transform.SetPosition({x, 0, 0});
  }
  ActionTargets targets;
  for (auto* m : marks) targets.emplace_back(m);
  seq->init(player, PlayerSkill(1001), nullptr, 0, targets, 0);
  EXPECT_EQ(seq->index, 1) << "advances in the same call";
  std::vector<eng::SceneObject*> made = Spawned("SEF_GroundMark");
  ASSERT_EQ(made.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(made[i]->transform.position().y, 1);
  // One is handed back early and reused by someone else before the 1.5 s are up.
  ObjectPool::Return(made[0]);
  eng::SceneObject* reused = ObjectPool::Instantiate("SEF_GroundMark", nullptr);
  ASSERT_EQ(reused, made[0]);
  Seconds(1.6f);
  EXPECT_TRUE(reused->IsActiveSelf()) << "the old timer left the new use alone";
  EXPECT_FALSE(made[1]->IsActiveSelf());
  EXPECT_FALSE(made[2]->IsActiveSelf());
}

// Two hit effects within timeCount: each goes back timeCount after its own spawn.
TEST_F(EffectSpawners, HitEffectsReturnTimeCountAfterTheirOwnSpawn) {
  seq = Runner("Skill_Test", {1, 2, 0});
  ActionHit* hit = Step<ActionHit>(seq, [](ActionHit& h) {
    h.HitEft = "SEF_HitSpark";  // carries no EffectAutoReturn
    h.timeCount = 1;
    h.point = {1, 0, 0};
  });
  Step<ActionTrail>(seq);
  seq->init(player, PlayerSkill(1001), nullptr, 0, {}, 0);
  EXPECT_EQ(seq->index, 1);
  eng::SceneObject* first = hit->eft.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform.position(), (eng::Vec3{2, 2, 0}));
  Seconds(0.5f);
  hit->Create(nullptr, {2, 2, 2});
  eng::SceneObject* second = hit->eft.Get();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->transform.localScale, (eng::Vec3{2, 2, 2}));
  Seconds(0.6f);
  EXPECT_FALSE(first->IsActiveSelf());
  EXPECT_TRUE(second->IsActiveSelf());
  Seconds(0.5f);
  EXPECT_FALSE(second->IsActiveSelf());
}

}  // namespace
}  // namespace skills_test
