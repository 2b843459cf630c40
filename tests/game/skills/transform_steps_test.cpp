// The transform and motion steps: tilting, turning, scaling, sizing, orbiting, detaching,
// frame-driven character moves and warps to the test stage's warp points.
#include <cmath>
#include <map>
#include <string>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/skills/action_change_size.hpp"
#include "game/skills/action_character_move.hpp"
#include "game/skills/action_free.hpp"
#include "game/skills/action_rotation.hpp"
#include "game/skills/action_rotation_fade.hpp"
#include "game/skills/action_scale.hpp"
#include "game/skills/action_surround.hpp"
#include "game/skills/action_warp2_target.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/skills/step_test_support.hpp"

namespace skills_test {
namespace {

// One sixtieth of a second, handed to UpTime by hand, so tick counts in these tests read as
// sixtieths: 60 ticks make 1 s.
constexpr float kTick = 1.0f / 60.0f;

// Most tests here follow one path: Loose builds a step, Arm initialises it, then Play and UpTime
// are called directly and the advanced counter shows when the step let go. Only the early-end
// check in the character move test goes through a real runner.
class TransformSteps : public StepStage {
 protected:
  // The base set-up must come first, since Stage spawns into the world it prepares. One slime at x
  // 0 joins the player at x -6, so monsters[0] exists in each test and can serve as target, orbit
  // centre or monster caster.
  void SetUp() override {
    StepStage::SetUp();
    Stage({{0, kFloorY + 0.1f, 0}});
  }
};

TEST_F(TransformSteps, ScaleCoversAGrowingShareOfTheGapAndEndsExactlyOnTime) {
  auto* s = Loose<ActionScale>();
  s->start = {0, 0, 0};
  s->target = {2, 2, 2};
  s->needTime = 1;
  Arm(*s, player, MonsterSkill());
  s->Play();
  // These values fit a step that covers elapsed / needTime of the remaining gap on each tick. Tick
  // 1 covers 1/60 of 2, about 0.033; after 10 ticks the gap left is 2 * (59/60) * (58/60) ...
  // (50/60), about 0.75, giving 1.25; after 20 it is under 0.04. A plain linear scale would reach
  // only 0.33 at tick 10.
  const std::map<int, std::pair<float, float>> expect{{1, {0.0333f, 0.002f}}, {10, {1.25f, 0.05f}}, {20, {2, 0.04f}}};
  int tick = 0;
  // The cap of 70 makes a step that never advances fail the tick check below instead of hanging
  // the test.
  while (advanced == 0 && tick < 70) {
    // The step gets the zero-based tick, while the lookup below uses the number of ticks already
    // done.
    s->UpTime(kTick, tick++);
    const float x = s->transform().localScale.x;
    if (auto it = expect.find(tick); it != expect.end()) {
      EXPECT_NEAR(x, it->second.first, it->second.second) << tick;
    }
  }
  // Sixty sixtieths of a second reach 1 s give or take the last bit of rounding.
  EXPECT_NEAR(tick, 60, 1);
  EXPECT_EQ(s->transform().localScale, (eng::Vec3{2, 2, 2})) << "exactly the target at the end";
}

TEST_F(TransformSteps, RotationFadeTurnsTheNumbersNotTheShortWay) {
  auto* s = Loose<ActionRotationFade>();
  s->transform().SetLocalEulerAngles({0, 0, 350});
  s->rot = {0, 0, 10};
  s->needTime = 1;
  Arm(*s, player, MonsterSkill());
  // Thirty ticks are half of needTime, so the angle is 350 + (10 - 350) * 0.5 = 180. Turning the
  // short way would put it near 0 instead.
  for (int i = 0; i < 30; ++i) s->UpTime(kTick, i);
  EXPECT_NEAR(s->transform().localEulerAngles().z, 180, 0.5f) << "350 to 10 passes 180";
  EXPECT_EQ(advanced, 0);
  s->needTime = 0;  // a zero time reaches the end at once, not at 0 / 0
  s->UpTime(kTick, 30);
  EXPECT_NEAR(s->transform().localEulerAngles().z, 10, 0.01f);
  EXPECT_EQ(advanced, 1);
}

// Steps that advance at once or at their first tick, and what each leaves behind.
TEST_F(TransformSteps, ShortStepsAdvanceWhereTheirRulesSay) {
  TreasuresManager::treasuresAttr().SetAttr(0, 0);
  // Both advance counts are totals since the case began, not differences: 1 and 1 means the step
  // advanced in Play and was never ticked. A null logged means the case must leave no error
  // containing "Action".
  struct Case {
    const char* what;
    // Built through a function so that each step is created inside the loop, after the log and the
    // counter have been reset for its case.
    std::function<ActionBase*()> make;
    int advancedAfterPlay;
    int advancedAfterTick;
    std::function<void(ActionBase*)> check;
    const char* logged = nullptr;
    bool byMonster = false;
  };
  eng::SceneObject* parent = eng::SceneObject::Create("Parent");
  parent->transform.SetLocalEulerAngles({0, 0, 20});
  const Case cases[] = {
      {"a tilt lasts from play to the first tick",
       [&] {
         auto* s = Loose<ActionRotation>();
         s->rot = {0, 0, 30};
         return s;
       },
       0, 1, [&](ActionBase*) { EXPECT_NEAR(player->transform().localEulerAngles().z, 0, 1e-3f); }},
      {"a tilt with isBreak stays and waits",
       [&] {
         auto* s = Loose<ActionRotation>();
         s->rot = {0, 0, 30};
         s->isBreak = true;
         return s;
       },
       0, 0,
       [&](ActionBase*) {
         EXPECT_NEAR(player->transform().localEulerAngles().z, 30, 1e-3f);
         // The player is shared by all cases, so the tilt this step leaves behind is undone here,
         // before later cases use the same player.
         player->transform().SetLocalEulerAngles({});
       }},
      {"a monster's size stays the editor's",
       [&] {
         auto* s = Loose<ActionChangeSize>();
         s->defSize = 1.5f;
         s->sizeIndex = 0;
         return s;
       },
       1, 1, [](ActionBase* s) { EXPECT_FLOAT_EQ(s->transform().localScale.y, 1.5f); }, nullptr, true},
      {"a detached object keeps its parent's turn plus its own",
       [&] {
         auto* s = Loose<ActionFree>("Free", parent);
         s->rot = {0, 0, 15};
         return s;
       },
       0, 1,
       [](ActionBase* s) {
         EXPECT_EQ(s->transform().parent(), nullptr);
         EXPECT_NEAR(s->transform().eulerAngles().z, 55, 1e-3f) << "local 20 + 15 under the parent's 20, kept";
       }},
      {"a free step without a parent is logged and still advances", [&] { return Loose<ActionFree>(); }, 0, 1, nullptr,
       "has no parent"},
      {"an orbit without a centre is logged and skipped", [&] { return Loose<ActionSurround>(); }, 1, 1, nullptr,
       "no target to circle"},
      {"an orbit that only places advances in play",
       [&] {
         auto* s = Loose<ActionSurround>();
         s->isJustIint = true;
         // No targets are passed to Arm in this table, so isSelf is what gives this orbit a
         // centre; the case before it lacks one and logs an error.
         s->isSelf = true;
         return s;
       },
       1, 1, nullptr},
      {"a warp with no points is logged and advances", [&] { return Loose<ActionWarp2Target>(); }, 1, 1, nullptr,
       "no warp points"},
      {"a warp to a point the stage lacks is logged and leaves the caster",
       [&] {
         auto* s = Loose<ActionWarp2Target>();
         s->targetName = {"NoSuchPoint"};
         s->dir = {90};
         return s;
       },
       1, 1, [&](ActionBase*) { EXPECT_NEAR(Pos(player).x, -6, 0.2f); }, "no warp point \"NoSuchPoint\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log->Clear();
    advanced = 0;
    // The log is cleared before the step is made and armed, so errors raised during initialisation
    // count for this case too.
    ActionBase* s = c.make();
    Arm(*s, c.byMonster ? monsters[0] : player, MonsterSkill());
    s->Play();
    // The tilt has to be read between Play and the tick, because without isBreak the first tick
    // takes it off again. It is the player that tilts, not the step's own object.
    if (auto* r = dynamic_cast<ActionRotation*>(s)) {
      EXPECT_NEAR(player->transform().localEulerAngles().z, r->rot.z, 1e-3f) << "tilted while playing";
    }
    EXPECT_EQ(advanced, c.advancedAfterPlay);
    // Ticked only if Play did not advance; the cases that finish in Play are judged on Play alone.
    if (advanced == 0) s->UpTime(kTick, 0);
    EXPECT_EQ(advanced, c.advancedAfterTick);
    if (c.check) c.check(s);
    if (c.logged)
      EXPECT_TRUE(log->HasError(c.logged));
    else
      EXPECT_FALSE(log->HasError("Action"));
  }
}

TEST_F(TransformSteps, APlayersSizeComesFromTheSkillSlot) {
  auto* s = Loose<ActionChangeSize>();
  s->defSize = 2;
  s->sizeIndex = 0;
  auto skill = PlayerSkill(1003);  // slot A is 2.2 at level 1
  Arm(*s, player, skill);
  // Arm alone sets the scale; neither Play nor a tick is needed. With the slot at 2.2 this expects
  // 2 * 2.2 = 4.4, read from the skill so that the test follows the configuration.
  EXPECT_NEAR(s->transform().localScale.x, 2 * skill->GetPara(0, 0, true, nullptr, false), 1e-4f);
}

TEST_F(TransformSteps, AnOrbitClosesInAboutASecondAndStaggersByInstance) {
  // The count stands for the instance number and multiplies plusDeg, so the three orbits start at
  // 0, 30 and 60 degrees about x.
  for (int count : {0, 1, 2}) {
    auto* s = Loose<ActionSurround>();
    s->startDistance = 2;
    s->speed = 2;
    s->plusX = false;
    s->plusDeg = {30, 0, 0};
    s->startDeg = {0, 90, 0};
    Arm(*s, player, MonsterSkill(), Targets({monsters[0]}), count);
    EXPECT_NEAR(s->nowDeg.x, 30.0f * count, 1e-4f) << "start angle about x";
    advanced = 0;
    int ticks = 0;
    while (advanced == 0 && ticks < 200) {
      s->UpTime(kTick, ticks++);
      const float r = eng::Vec3::Distance(s->transform().position(), Pos(monsters[0]));
      // The real distance cannot be negative while nowDistance carries a sign, hence the absolute
      // value.
      EXPECT_NEAR(r, std::fabs(s->nowDistance), 1e-3f);
    }
    EXPECT_NEAR(ticks, 60, 1) << "2 units at 2 units a second";
  }
  // Held by isBreak, the orbit keeps its radius and never ends by itself.
  auto* held = Loose<ActionSurround>();
  held->isBreak = true;
  held->minusDeg = {0, 0, 90};
  Arm(*held, player, MonsterSkill(), Targets({monsters[0]}));
  advanced = 0;
  // 120 ticks are 2 s, twice what the orbits above needed to close in and advance.
  for (int i = 0; i < 120; ++i) held->UpTime(kTick, i);
  EXPECT_EQ(advanced, 0);
  EXPECT_FLOAT_EQ(held->nowDistance, 2);
}

TEST_F(TransformSteps, ACharacterMoveFollowsItsFramesAndFacing) {
  struct Case {
    const char* what;
    bool facingLeft;
    int endFrame;
    bool moveTarget;
  };
  const Case cases[] = {
      {"frames 0 to 0 jump to the end at the first tick", false, 0, false},
      {"a ten-frame arc to the right", false, 10, false},
      {"facing left the move goes left", true, 10, false},
      {"the first target is moved with isSlef clear", false, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform().SetLocalScale(
        {c.facingLeft ? -1.0f : 1.0f, player->transform().localScale.y, player->transform().localScale.z});
    // Even when the target is the one moved, the direction still comes from the caster's facing,
    // which is why only the player's scale is flipped above.
    CharacterEntity* moved = c.moveTarget ? monsters[0] : player;
    const eng::Vec3 from = Pos(moved);
    auto* s = Loose<ActionCharacterMove>();
    // An offset from where the moved character stands, mirrored when the caster faces left: from x
    // -6 the player ends at -2, or at -10.
    s->endPoint = {4, 0, 0};
    s->endFrame = c.endFrame;
    s->plusY = 2;
    s->curve = eng::AnimCurve::Linear(0, 0, 1, 1);
    s->isSlef = !c.moveTarget;
    s->isCamera = true;
    Arm(*s, player, MonsterSkill(), Targets({monsters[0]}));
    advanced = 0;
    s->Play();
    EXPECT_EQ(CameraController::instance()->lookTarget.Get(), moved->sceneObject());
    const float dx = c.facingLeft ? -4.0f : 4.0f;
    if (c.endFrame > 0) {
      // Jumping straight to frame 5 works because the position follows from the frame number, not
      // from summed time. Frame 5 of 10 is halfway: 2 of the 4 units across and 1 of plusY's 2 up.
      // A move of zero frames has no midpoint to test.
      s->UpTime(kTick, 5);
      EXPECT_NEAR(Pos(moved).x, from.x + dx * 0.5f, 1e-3f);
      EXPECT_NEAR(Pos(moved).y, from.y + 2 * 0.5f, 1e-3f) << "end height plus the arc";
      EXPECT_EQ(advanced, 0);
    }
    s->UpTime(kTick, c.endFrame);
    EXPECT_NEAR(Pos(moved).x, from.x + dx, 1e-3f);
    // None of plusY is left at the end frame, although the linear curve reads 1 there; the move
    // lands exactly on its end point.
    EXPECT_NEAR(Pos(moved).y, from.y, 1e-3f);
    EXPECT_EQ(advanced, 1);
    EXPECT_EQ(CameraController::instance()->lookTarget.Get(), player->sceneObject()) << "camera handed back";
    // Puts the moved character back so that the cases do not add up and carry it across the stage.
    moved->transform().SetPosition(from);
  }
  player->transform().SetLocalScale({1, player->transform().localScale.y, player->transform().localScale.z});
  // A moved character's run ending early hands the camera back as well.
  eng::SceneObject* root = eng::SceneObject::Create("Skill_Dash");
  auto* s = root->Add<ActionCharacterMove>();
  s->isSlef = false;
  s->isCamera = true;
  // Long enough that the move is still under way when End cuts it off.
  s->endFrame = 100;
  // The name is unused because an object is given; Runner adds the sequence to that object, beside
  // the step.
  ActionSequence* seq = Runner("", {s}, root);
  seq->init(player, MonsterSkill(), nullptr, 0, Targets({monsters[0]}), 0);
  EXPECT_EQ(CameraController::instance()->lookTarget.Get(), monsters[0]->sceneObject());
  seq->End();
  EXPECT_EQ(CameraController::instance()->lookTarget.Get(), player->sceneObject());
  // No target to move: logged, and the run goes on.
  log->Clear();
  auto* lost = Loose<ActionCharacterMove>();
  lost->isSlef = false;
  Arm(*lost, player, MonsterSkill());
  advanced = 0;
  lost->Play();
  EXPECT_EQ(advanced, 1);
  EXPECT_TRUE(log->HasError("ActionCharacterMove in Step: no target to move"));
}

TEST_F(TransformSteps, AWarpPicksEachStagePointWithItsFacing) {
  const std::vector<std::string> names{"WarpPoint_Floor", "WarpPoint_Ledge", "WarpPoint_Platform"};
  // Matched to names by index. As checked below, 270 leaves the player facing right (positive x
  // scale) and 90 facing left.
  const std::vector<float> dirs{270, 90, 90};
  std::map<std::string, int> seen;
  // A fixed seed makes the picks repeatable, so the minimum counts below cannot fail by chance
  // from run to run.
  eng::Random::Seed(7);
  for (int i = 0; i < 60; ++i) {
    auto* s = Loose<ActionWarp2Target>();
    s->targetName = names;
    s->dir = dirs;
    s->isSEF = i == 0;
    s->isChangeObjPos = true;
    Arm(*s, player, MonsterSkill());
    advanced = 0;
    s->Play();
    ASSERT_EQ(advanced, 1);
    for (std::size_t k = 0; k < names.size(); ++k) {
      const eng::Vec3 at = eng::Scene::FindByName(names[k])->transform.position();
      // The pick is recognised by where the player landed, which needs the warp points to be
      // further apart than this tolerance.
      if (eng::Vec3::Distance(Pos(player), at) > 1e-3f) continue;
      ++seen[names[k]];
      EXPECT_EQ(player->transform().localScale.x > 0, dirs[k] == 270) << names[k];
      EXPECT_LT(eng::Vec3::Distance(s->transform().position(), at), 1e-3f) << "the object came along";
    }
    eng::DestroyNow(s->sceneObject());
  }
  // Points that were never picked have no entry in seen, so the loop below could not notice them;
  // this size check does. Sixty even picks give about 20 per point, well above the 8 that each
  // must exceed.
  EXPECT_EQ(seen.size(), names.size());
  for (const auto& [name, n] : seen) EXPECT_GT(n, 8) << name;
  EXPECT_FALSE(log->HasError("Action"));
}

}  // namespace
}  // namespace skills_test
