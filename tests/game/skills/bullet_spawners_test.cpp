// The bullet spawners in the test stage: the formation's fan index and angles (0 over an empty
// fan), volleys and their placements, the shooter's rhythm, and the nested skills of the random
// attack with their damage shares.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/skills/action_barrage.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_create_bullet.hpp"
#include "game/skills/action_random_attack.hpp"
#include "game/skills/action_shoter.hpp"
#include "tests/game/skills/step_test_support.hpp"

namespace skills_test {
namespace {

// One frame at 60 a second, passed to UpTime by hand: these tests tick the step directly instead
// of through a runner.
constexpr float kTick = 1.0f / 60.0f;

class BulletSpawners : public StepStage {
 protected:
  void SetUp() override {
    StepStage::SetUp();
    Stage({{4, kFloorY + 0.1f, 0}, {8, kFloorY + 0.1f, 0}});
  }
  /// Projectiles of template `name` in flight now.
  static std::vector<ActionBullet*> Flying(const std::string& name) {
    std::vector<ActionBullet*> out;
    // Object names are matched by prefix, and `isRun` leaves out shots that are no longer flying.
    for (ActionBullet* b : eng::Scene::FindAll<ActionBullet>())
      if (b->isRun && b->sceneObject()->name.starts_with(name)) out.push_back(b);
    return out;
  }
};

TEST_F(BulletSpawners, TheFormationPlacesAShotByItsFanIndex) {
  struct Case {
    const char* what;
    int targetSubIndex, index, maxCount;
    bool dirAuto, surroundAuto;
    int fanIndex;
    float plusDir, surroundY;
  };
  // With targetSubIndex -1 the index is kept as it is. A full turn shared by four gives 90, so
  // shot 1 sits at 90; with a count of 0 the angle must come out as 0 and not as a division by
  // zero. The surroundY of the first two cases is not compared, as they do not surround.
  const Case cases[] = {
      {"odd indices from 1 up to 4 count 1 and 3", 1, 4, 0, false, false, 2, 0, 1},
      {"even indices from 1 up to 4 count 2 and 4", 2, 4, 0, false, false, 2, 0, 1},
      {"a fan of four turns shot 1 by 90", -1, 1, 4, true, true, 1, 90, 90},
      {"a fan of none turns nothing", -1, 3, 0, true, true, 3, 0, 0},
  };
  PlayerData::body->bulletData = std::make_shared<BulletData>();
  // The surrounding cases expect this size back as the shot's bombSize.
  PlayerData::body->bulletData->size = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* shot = eng::SceneObject::Create("Shot");
    auto* b = shot->Add<ActionBullet>();
    // The range behind the expected surround distance: 0.15 * 10 = 1.5.
    b->maxL = 10;
    auto* f = eng::SceneObject::Create("Fan", shot)->Add<ActionBarrage>();
    f->targetSubIndex = c.targetSubIndex;
    f->isDirAuto = c.dirAuto;
    f->isSurroundAuto = c.surroundAuto;
    f->offsetPosIndexPlus = {0, 0.5f, 0};
    f->initAfter = [this] { ++advanced; };
    advanced = 0;
    f->init(b, player, c.index, c.maxCount);
    EXPECT_EQ(f->index, c.fanIndex);
    EXPECT_NEAR(f->plusDir, c.plusDir, 1e-4f);
    // Catches an empty fan whose angle has turned into NaN and spread to the position.
    EXPECT_FALSE(std::isnan(shot->transform.position().y));
    EXPECT_NEAR(shot->transform.position().y, 0.5f * c.fanIndex, 1e-4f) << "offset per index (no turn about z)";
    if (c.surroundAuto) {
      EXPECT_NEAR(f->nowSurroundDir.y, c.surroundY, 1e-4f);
      EXPECT_FLOAT_EQ(b->bombSize, 3) << "the shuriken's size";
      EXPECT_FLOAT_EQ(f->surrounL, 1.5f) << "0.15 of the range";
    }
    EXPECT_EQ(advanced, 1) << "the after-hook ran";
    eng::DestroyNow(shot);
  }
}

TEST_F(BulletSpawners, VolleysComeOnTimeAndTakeTheirPlaces) {
  struct Case {
    const char* what;
    int oneCount, createCount;
    bool is180, down2Top;
    int ticksToAdvance;           // ticks until it advanced
    std::vector<float> dirs;      // directions of the shots, in order; empty: not checked
    std::vector<float> xOffsets;  // rising shots' x from the step's object
  };
  // The half circle is split over the gaps between shots: 180 / (5 - 1) = 45. A fan of one has no
  // gap, so it must fire at 0 instead of dividing by zero.
  const Case cases[] = {
      // 0.1 s is six ticks: volleys at ticks 1, 7, 13, 19 and 25, the step advancing in the fifth.
      {"five volleys of two", 2, 10, false, false, 25, {}, {}},
      {"a half-circle fan of five", 1, 5, true, false, 25, {0, 45, 90, 135, 180}, {}},
      {"a fan of one fires ahead", 1, 1, true, false, 1, {0}, {}},
      {"rising pairs spread outward", 6, 6, false, true, 1, {90, 90, 90, 90, 90, 90}, {0, 0, -1, 1, -2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = Loose<ActionCreateBullet>();
    s->transform().SetPosition({0, -2, 0});
    s->bulletName = "MSkill_Arrow";
    s->oneCount = c.oneCount;
    s->createCount = c.createCount;
    s->is180Dir = c.is180;
    s->isDwon2Top = c.down2Top;
    s->offset = {1, 0.5f, 0};
    Arm(*s, monsters[0], MonsterSkill(104), Targets({player}));
    advanced = 0;
    s->Play();
    std::vector<ActionBullet*> shots;
    int ticks = 0;
    // The cap makes a step that never advances fail the checks below instead of hanging the test.
    while (advanced == 0 && ticks < 100) {
      const int before = s->nowCount;
      s->UpTime(kTick, ticks++);
      // Only later volleys are held to the beat: `before > 0` leaves out the first, and the count
      // comparison leaves out cases that fire everything at once. `ticks` has already been raised
      // by the call above, so the volleys at ticks 7, 13, 19 and 25 give 6, 12, 18 and 24 here.
      if (s->nowCount > before && before > 0 && c.oneCount < c.createCount) {
        EXPECT_EQ((ticks - 1) % 6, 0) << "a volley off the 0.1 s beat at tick " << ticks;
      }
      // Collects each shot once, in the order it first shows up, so that the index matches `dirs`
      // and `xOffsets`.
      for (ActionBullet* b : Flying("MSkill_Arrow"))
        if (std::find(shots.begin(), shots.end(), b) == shots.end()) shots.push_back(b);
    }
    EXPECT_EQ(ticks, c.ticksToAdvance);
    EXPECT_EQ(s->nowCount, c.createCount);
    for (std::size_t i = 0; i < c.dirs.size() && i < shots.size(); ++i)
      EXPECT_NEAR(shots[i]->dir, c.dirs[i], 1e-4f) << i;
    // Only the step is ticked and no world frame runs, so the shots are still where they were
    // placed. Their height is the step's -2 plus the offset's 0.5, which is -1.5.
    for (std::size_t i = 0; i < c.xOffsets.size() && i < shots.size(); ++i) {
      EXPECT_NEAR(shots[i]->transform().position().x, c.xOffsets[i], 1e-4f) << i;
      EXPECT_NEAR(shots[i]->transform().position().y, -1.5f, 1e-4f) << i;
    }
    if (!c.is180 && !c.down2Top) {
      for (ActionBullet* b : shots) EXPECT_EQ(b->tar_target.Get(), player->sceneObject()) << "homing on the player";
    }
    // Ends the shots so that the next case's Flying does not pick them up.
    for (ActionBullet* b : shots) b->End(true, false);
    eng::DestroyNow(s->sceneObject());
  }
  // Without a target the step is a content error and is passed over.
  log->Clear();
  auto* s = Loose<ActionCreateBullet>();
  Arm(*s, monsters[0], MonsterSkill(104));
  advanced = 0;
  s->Play();
  // The advance comes from Play itself, so a run with such a step goes on to the next one at once.
  EXPECT_EQ(advanced, 1);
  EXPECT_TRUE(log->HasError("ActionCreateBullet in Step: no target handed down"));
}

TEST_F(BulletSpawners, TheShooterFiresOnItsBeatAndAdvancesAfterTheLast) {
  auto* s = Loose<ActionShoter>();
  s->shotTemplateName = "Bullet_LightningBolt";
  s->shotNum = 3;
  s->dealyTime = 0.2f;
  s->offset = {0.5f, 0.8f, 0};
  player->transform().SetLocalScale({-1, player->transform().localScale.y, player->transform().localScale.z});
  Arm(*s, player, PlayerSkill(3002));
  s->Play();
  std::vector<int> shotTicks;
  int ticks = 0;
  advanced = 0;
  while (advanced == 0 && ticks < 100) {
    const int before = s->nowIndex;
    s->UpTime(kTick, ticks++);
    if (s->nowIndex > before) shotTicks.push_back(ticks);
  }
  // 0.2 s is twelve sixtieths, thirteen when the sum of twelve rounds just short of it: the
  // wait starts afresh at each shot, so every gap is the same.
  ASSERT_EQ(shotTicks.size(), 3u);
  int last = 0;
  for (int at : shotTicks) {
    EXPECT_TRUE(at - last == 12 || at - last == 13) << at - last;
    // The first gap is measured from tick 0, so the first shot has to wait a full beat as well.
    EXPECT_EQ(at - last, shotTicks[0]);
    last = at;
  }
  // With gaps of 12 the shots come at ticks 12, 24 and 36, and the step advances at 37.
  EXPECT_EQ(ticks, shotTicks.back() + 1) << "advances at the next tick";
  const auto shots = Flying("Bullet_LightningBolt");
  ASSERT_EQ(shots.size(), 3u);
  for (ActionBullet* b : shots) {
    EXPECT_EQ(b->dir, 180) << "the way the caster faces";
    EXPECT_NEAR(b->hitDmg, player->atk() * PlayerSkill(3002)->pct(), 1e-3f);
    EXPECT_LT(b->transform().position().x, Pos(player).x) << "the muzzle is on the facing side";
    b->End(true, false);
  }
  player->transform().SetLocalScale({1, player->transform().localScale.y, player->transform().localScale.z});
}

// Adds two small nested skills, written as prefab files into a temporary folder, for the random
// attack to launch.
class RandomAttack : public BulletSpawners {
 protected:
  void SetUp() override {
    BulletSpawners::SetUp();
    root = testing_support::MakeTempDir("ashblade-random-attack-");
    // The folder has to exist first, since std::ofstream does not create directories.
    std::filesystem::create_directories(root / "Prefabs");
    // A nested skill that waits 0.1 s, and one whose only step advances in its play.
    std::ofstream(root / "Prefabs/TSkill_Wait.json") << R"({"name": "TSkill_Wait", "components": [
        {"type": "ActionSequence", "fields": {"options": [{"ref": "", "component": "ActionDely"}]}},
        {"type": "ActionDely", "fields": {"delyTime": 0.1}}]})";
    std::ofstream(root / "Prefabs/TSkill_Instant.json") << R"({"name": "TSkill_Instant", "components": [
        {"type": "ActionSequence", "fields": {"options": [{"ref": "", "component": "ActionChangeSize"}]}},
        {"type": "ActionChangeSize"}]})";
    auto roots = eng::Assets::Roots();
    // Put at the front, with the existing roots kept behind it so that the regular assets can
    // still be found.
    roots.insert(roots.begin(), root);
    eng::Assets::SetRoots(roots);
    // The keys are lower case, although the cases ask for "TSkill_Wait", and the paths leave out
    // the .json ending.
    ObjectPool::nameDic.Set("tskill_wait", "Prefabs/TSkill_Wait");
    ObjectPool::nameDic.Set("tskill_instant", "Prefabs/TSkill_Instant");
  }
  void TearDown() override {
    BulletSpawners::TearDown();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(RandomAttack, SharesSplitByTargetAndTheStepWaitsForItsRuns) {
  struct Case {
    const char* what;
    const char* bullet;
    int endFrame;
    int ticksToAdvance;  // -1: about 0.1 s after the last shot
  };
  // Five shots 5 ticks apart fall on frames 0, 5, 10, 15 and 20, which fills an end frame of 20
  // exactly. The instant skill is over before its launch returns, so it must not stay among the
  // runs that the step waits for.
  const Case cases[] = {
      {"end frame 0 fires all at the first tick", "TSkill_Wait", 0, -1},
      {"shots every 5 ticks up to frame 20", "TSkill_Wait", 20, -1},
      {"runs that end inside their start do not hold the step", "TSkill_Instant", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = Loose<ActionRandomAttack>();
    s->bullet = c.bullet;
    s->totalShot = 5;
    s->fastRate = 0.5f;
    s->endFrame = c.endFrame;
    Arm(*s, monsters[0], MonsterSkill(), Targets({player, monsters[1]}));
    advanced = 0;
    s->Play();
    int ticks = 0, lastShotTick = 0;
    while (advanced == 0 && ticks < 200) {
      const int before = s->nowCount;
      s->UpTime(kTick, ticks++);
      if (s->nowCount > before) lastShotTick = ticks;
      // The nested runs tick with the world and not with the step, so without this frame their 0.1
      // s wait would not pass.
      Frames(1);
    }
    EXPECT_EQ(advanced, 1);
    EXPECT_EQ(s->nowCount, 5);
    if (c.ticksToAdvance > 0) {
      EXPECT_EQ(ticks, c.ticksToAdvance);
    } else {
      // The nested wait of 0.1 s is six frames; the margin of 2 allows for rounding and for the
      // tick at which the step notices the end.
      EXPECT_NEAR(ticks - lastShotTick, 7, 2) << "once the last nested wait is over";
    }
    if (c.endFrame == 0) {
      EXPECT_EQ(lastShotTick, 1);
    }
    // The first shot at each target carries 0.5, every later one 0.5 / 4.
    ASSERT_EQ(s->shares().size(), 5u);
    float total = 0;
    for (float share : s->shares()) {
      // Exact comparison works because 0.5 and 0.125 both have exact float values.
      EXPECT_TRUE(share == 0.5f || share == 0.125f) << share;
      total += share;
    }
    // The number of different targets hit, which depends on the random choice: one gives 0.5 + 4 *
    // 0.125 = 1, two give 1 + 3 * 0.125 = 1.375.
    const int firsts = static_cast<int>(s->hitList.size());
    EXPECT_NEAR(total, 0.5f * firsts + 0.125f * (5 - firsts), 1e-5f);
    // Nested runs that have finished must be gone from the list by the time the step advances.
    EXPECT_TRUE(s->bulletList.empty());
  }
  // Without targets the step is a content error and is passed over.
  log->Clear();
  auto* s = Loose<ActionRandomAttack>();
  Arm(*s, monsters[0], MonsterSkill());
  advanced = 0;
  s->Play();
  EXPECT_EQ(advanced, 1);
  EXPECT_TRUE(log->HasError("no targets handed down"));
}

}  // namespace
}  // namespace skills_test
