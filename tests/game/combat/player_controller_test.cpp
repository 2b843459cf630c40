// The player controller in the test stage: the autosave timer and its frame-rate-bound
// counting, the input lock of open windows, walking, the jump key with the drop through a
// platform, the attack, shot and skill keys, casting by key and the dash's facing.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/config/configs.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/ui/ui_helper.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

class ControllerTest : public PlayerWorld {
 protected:
  static PlayerController* Controller() { return PlayerController::instance(); }
  /// Holds a key the way the touch controls do: down this frame, held from the next.
  template <class Key>
  void Press(Key&& key) {
    TouchDown(key);
    Frames(1);
    TouchHold(key);
  }
  static std::shared_ptr<SkillBase> Slot(int index) {
    auto* s = PlayerData::skillDic().Find(index);
    return s ? *s : nullptr;
  }
  /// The active object named `name` under `parent`, or null.
  static eng::SceneObject* ChildNamed(eng::SceneObject* parent, const std::string& name) {
    for (auto& c : parent->children())
      if (!c->IsDestroyed() && c->IsActiveSelf() && c->name == name) return c.get();
    return nullptr;
  }
};

TEST_F(ControllerTest, TheControllerIsOnThePlayerAndTheCameraFollowsIt) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  ASSERT_NE(Controller(), nullptr);
  EXPECT_EQ(Controller()->sceneObject(), p->sceneObject());
  EXPECT_EQ(Controller()->entity.Get(), p);
  EXPECT_EQ(CameraController::instance()->lookTarget.Get(), p->sceneObject());
}

// The controller's quiet-moment saves: asked with `isNow` false (the battle manager's own save of
// a fresh stage asks with true).
long Quiet() { return SaveManager::autoSaveRequests[0]; }

// The first autosave test comes 2 s of controller time after the stage starts. Each frame
// counts at least 0.02 s, so at 60 frames per second that is 100 frames, not 120.
TEST_F(ControllerTest, TheFirstAutosaveTestCountsFramesOfAtLeast20Ms) {
  struct Case {
    float fps;
    int frames;
  };
  for (const Case c : {Case{60, 100}, Case{30, 60}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.fps)) + " frames per second");
    Restart();
    Place({Player({0, kFloorY + 0.05f})});
    int frames = 0;
    while (Quiet() == 0 && frames < 400) {
      Frames(1, 1 / c.fps);
      ++frames;
    }
    EXPECT_NEAR(frames, c.frames, 1);
    ASSERT_EQ(Quiet(), 1);
    EXPECT_FLOAT_EQ(Controller()->battleTime, 20);
  }
}

// Another living character within 5 units holds the save off, the test repeating every 0.5 s;
// once it is dead or beyond 5 units the next test saves. An airborne player waits to land.
TEST_F(ControllerTest, AutosaveWaitsForAQuietMomentOnTheGround) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f}, {At("Enemy_Slime", {4.9f, kFloorY})});
  CharacterEntity* slime = Char(1);
  PlayerController* pc = Controller();
  pc->battleTime = 0;
  Seconds(0.1f);
  EXPECT_EQ(Quiet(), 0);
  EXPECT_GT(pc->subTime, 0);
  EXPECT_LE(pc->subTime, 0.5f);
  Seconds(2);
  EXPECT_EQ(Quiet(), 0);

  slime->transform().SetPosition({5.1f, kFloorY, 0});
  Seconds(0.5f);
  EXPECT_EQ(Quiet(), 1);

  // A dead character beside the player counts as nobody.
  slime->transform().SetPosition({1, kFloorY, 0});
  slime->isDeath = true;
  pc->battleTime = 0;
  Seconds(0.5f);
  EXPECT_EQ(Quiet(), 2);

  // In the air the test waits, its interval run out, and saves on landing.
  p->transform().SetPosition({-4, 4, 0});
  Frames(2);
  pc->battleTime = 0;
  pc->subTime = 0;
  int airborne = 0;
  for (; airborne < 300; ++airborne) {
    Frames(1);
    if (p->rigidbodyCtrl->isStand()) break;
    EXPECT_LE(pc->subTime, 0);
    EXPECT_EQ(Quiet(), 2);
  }
  EXPECT_GT(airborne, 10);
  Frames(1);
  EXPECT_EQ(Quiet(), 3);

  // A hit by the player restarts the count at 10 s.
  slime->isDeath = false;
  slime->HitDmg(1, true, DamageType::Melee, {}, p, 0);
  EXPECT_FLOAT_EQ(pc->battleTime, 10);
}

// An open window locks control input; it resumes 0.1 s of controller time after the last
// window closed.
TEST_F(ControllerTest, OpenWindowsLockTheControls) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  UIManager::windowCount = 1;
  Press(GameInput::attackKey());
  Frames(10);
  EXPECT_FALSE(p->isAttack);
  EXPECT_FLOAT_EQ(Controller()->time, 0.1f);
  UIManager::windowCount = 0;
  int frames = 0;
  while (!p->isAttack && frames < 30) {
    Frames(1);
    ++frames;
  }
  // About 0.1 s at 0.02 s a frame unlocks, then the press counts and the swing starts 0.01 s later.
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 8);
}

TEST_F(ControllerTest, WalkingAcceleratesTowardTheHeldSide) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  const float speed = p->speed();
  Press(MoveCode(1));  // "D"
  const float x0 = Pos(p).x;
  EXPECT_GT(p->moveSpeed, 0);
  EXPECT_LE(p->moveSpeed, speed * 0.25f + 2 * speed * 0.02f * 2);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(p->moveSpeed, speed);
  EXPECT_GT(Pos(p).x, x0 + 0.3f);
  EXPECT_EQ(p->state(), "Run");
  EXPECT_GT(p->transform().localScale.x, 0);

  // Both sides held: left wins, and turning starts the walk over from a quarter speed.
  Press(MoveCode(3));  // "A"
  EXPECT_LT(p->transform().localScale.x, 0);
  EXPECT_LT(p->moveSpeed, speed);
  const float x1 = Pos(p).x;
  Seconds(0.3f);
  EXPECT_LT(Pos(p).x, x1);
  TouchUp(MoveCode(1));
  TouchUp(MoveCode(3));
  Seconds(0.2f);
  EXPECT_EQ(p->moveSpeed, 0);
  EXPECT_EQ(p->state(), "Stand");
}

// The shipped player, its walk built up, covers about 8 units a second.
TEST_F(ControllerTest, TheShippedPlayerWalksAboutEightUnitsASecond) {
  CharacterEntity* p = StartPlayer({21, kFloorY + 0.05f});
  Press(MoveCode(1));  // "D"
  Seconds(0.5f);
  const float x0 = Pos(p).x;
  Seconds(1);
  EXPECT_NEAR(Pos(p).x - x0, 8, 0.4f);
  EXPECT_NEAR(Pos(p).y, kFloorY, 0.05f);
}

TEST_F(ControllerTest, TheJumpKeyPressesOnceAndHoldsAfterAMoment) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  auto& rb = *p->rigidbodyCtrl;
  TouchDown(GameInput::jumpKey());
  Frames(1);
  EXPECT_EQ(rb.jumpCount, 1);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 2);
  EXPECT_FLOAT_EQ(Controller()->jumpColdTime, 0.05f);
  TouchHold(GameInput::jumpKey());
  Frames(3);  // the delay runs out by a fixed-step length each frame
  EXPECT_FLOAT_EQ(rb.jumpFoce, 2);
  EXPECT_EQ(Controller()->jumpColdTime, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(rb.jumpFoce, 2.5f);
  EXPECT_TRUE(rb.isJumpMax);
  TouchUp(GameInput::jumpKey());
  Seconds(1.5f);
  EXPECT_TRUE(rb.isStand());
}

// Down and jump: nothing on solid floor, a drop on a platform; the on-screen down button does
// the same on the ground.
TEST_F(ControllerTest, DownAndJumpDropThroughPlatformsOnly) {
  struct Case {
    const char* where;
    eng::Vec3 pos;
    bool button;
    float landY;
  };
  const Case cases[] = {{"floor, keys", {-6, kFloorY + 0.05f}, false, kFloorY},
                        {"platform, keys", {0, 2}, false, kFloorY},
                        {"floor, button", {-6, kFloorY + 0.05f}, true, kFloorY},
                        {"platform, button", {0, 2}, true, kFloorY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Restart();
    CharacterEntity* p = StartPlayer(c.pos);
    const float startY = Pos(p).y;
    GameInput::SetKeyHold(MoveCode(2), true);
    if (c.button) {
      Controller()->DropAttack();
    } else {
      TouchDown(GameInput::jumpKey());
    }
    Frames(2);
    if (startY < 0) {
      // On solid floor nothing happens at all.
      EXPECT_EQ(p->rigidbodyCtrl->jumpCount, 0);
      for (auto& col : p->selfColliders) EXPECT_TRUE(col->IsEnabled());
    }
    Seconds(1.5f);
    EXPECT_NEAR(Pos(p).y, c.landY, 0.05f);
    if (startY < 0) {
      EXPECT_NE(p->state(), "Jump");
    }
  }
}

TEST_F(ControllerTest, TheAttackKeyAttacksAndWithDownInTheAirDropAttacks) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  GameInput::SetKeyHold(MoveCode(2), true);  // down held on the ground
  Press(GameInput::attackKey());
  Frames(2);
  EXPECT_TRUE(p->isAttack);
  EXPECT_EQ(p->state(), "Attack");
  TouchUp(GameInput::attackKey());
  Seconds(1);
  EXPECT_FALSE(p->isAttack);

  // In the air the same keys ask for a drop attack, which does not swing.
  p->transform().SetPosition({0, 4, 0});
  Frames(5);
  ASSERT_FALSE(p->rigidbodyCtrl->isStand());
  Press(GameInput::attackKey());
  Frames(2);
  EXPECT_FALSE(p->isAttack);
  EXPECT_LE(p->attackKeyDownTime, 0) << "no press was buffered";
  TouchUp(GameInput::attackKey());
  GameInput::SetKeyUp(MoveCode(2), true);
  Seconds(1);

  // The shot key throws.
  Press(GameInput::shotKey());
  EXPECT_TRUE(p->isShot);
  EXPECT_EQ(p->state(), "Shot_A");
}

// The ninjutsu key with an empty ninjutsu slot does nothing, and then the mujutsu key is not
// read that frame either.
TEST_F(ControllerTest, AnEmptyNinjutsuSlotSwallowsTheFrame) {
  StartPlayer({0, kFloorY + 0.05f});
  PlayerData::skillDic().Remove(1);
  ASSERT_NE(Slot(0), nullptr);
  Slot(0)->nowCD = 0;
  TouchDown(GameInput::ninjutshKey());
  TouchDown(GameInput::mujutsuKey());
  Frames(1);
  CharacterEntity* p = Char(0);
  EXPECT_FALSE(p->isCast);
  EXPECT_TRUE(UIHelper::Shake::dataList().empty());
  // Alone, the mujutsu key casts.
  TouchUp(GameInput::ninjutshKey());
  TouchUp(GameInput::mujutsuKey());
  Frames(2);
  TouchDown(GameInput::mujutsuKey());
  Frames(1);
  EXPECT_TRUE(p->isCast);
}

// Casting by key: the mujutsu plays "MuJi", its template spawns at the cast event, runs and
// goes back to the pool, and its cooldown is the row's, never under 2 s.
TEST_F(ControllerTest, TheMujutsuKeyCastsTheSkillAndItsTemplateRunsOut) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  auto skill = Slot(0);
  ASSERT_NE(skill, nullptr);
  EXPECT_GT(skill->nowCD, 0) << "a freshly equipped skill starts cooling";
  TreasuresManager::treasuresAttr().SetAttr(13, 0.35f);  // with the cooldown caps, 8 s would be 0.4 s
  TreasuresManager::treasuresAttr().SetAttr(14, 0.6f);
  skill->nowCD = 0;
  Press(GameInput::mujutsuKey());
  EXPECT_EQ(p->state(), "MuJi");
  EXPECT_FALSE(p->rigidbodyCtrl->isCanCtrl);
  const std::string name = skill->treasuresSkill->template_ + "(Clone)";
  eng::SceneObject* spawned = nullptr;
  for (int f = 0; f < 30 && !spawned; ++f) {
    Frames(1);
    spawned = ChildNamed(p->sceneObject(), name);
  }
  ASSERT_NE(spawned, nullptr) << "the cast event releases the skill";
  EXPECT_FLOAT_EQ(skill->nowCD, 2);
  EXPECT_NEAR(spawned->transform.eulerAngles().y, 0, 1e-3f);
  Seconds(0.5f);
  EXPECT_TRUE(p->rigidbodyCtrl->isCanCtrl);
  EXPECT_FALSE(p->isCast);
  Seconds(3);
  EXPECT_FALSE(spawned->IsActiveSelf());
  EXPECT_EQ(spawned->parent(), ObjectPool::objectPool.Get());

  // Pressed again while it cools, the slot shakes.
  TouchUp(GameInput::mujutsuKey());
  skill->nowCD = 1;
  Frames(2);
  Press(GameInput::mujutsuKey());
  ASSERT_EQ(UIHelper::Shake::dataList().size(), 1u);
  EXPECT_EQ(UIHelper::Shake::dataList()[0].targetObj->name, "Waepon") << "the HUD's weapon slot";
}

// The ninjutsu pays its NP and brings the fusion bag's companion; with too little NP the gauge
// shakes and nothing is paid.
TEST_F(ControllerTest, TheNinjutsuKeyPaysNpAndBringsItsCompanion) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  FusionSaveData::SetEquip(std::make_shared<TreasuresData>(3002, 0), 2);
  PlayerData::UpSkillData();
  auto skill = Slot(1);
  auto companion = Slot(3);
  ASSERT_TRUE(skill && companion);
  skill->nowCD = 0;
  const float cost = skill->mpCost();
  ASSERT_GT(cost, 0);

  PlayerData::body->np = cost - 1;
  Press(GameInput::ninjutshKey());
  ASSERT_EQ(UIHelper::Shake::dataList().size(), 1u);
  EXPECT_EQ(UIHelper::Shake::dataList()[0].targetObj->name, "NpBar") << "the HUD's NP gauge";
  EXPECT_FLOAT_EQ(PlayerData::body->np, cost - 1);
  EXPECT_FALSE(p->isCast);
  TouchUp(GameInput::ninjutshKey());
  Frames(2);

  PlayerData::body->np = cost + 20;
  p->Rotation(90, true);  // facing left
  Press(GameInput::ninjutshKey());
  EXPECT_FLOAT_EQ(PlayerData::body->np, 20);
  EXPECT_EQ(p->state(), "NinJutsu");
  eng::SceneObject* main = nullptr;
  eng::SceneObject* second = nullptr;
  for (int f = 0; f < 30 && !(main && second); ++f) {
    Frames(1);
    main = ChildNamed(p->sceneObject(), skill->treasuresSkill->template_ + "(Clone)");
    second = ChildNamed(p->sceneObject(), companion->treasuresSkill->template_ + "(Clone)");
  }
  ASSERT_TRUE(main && second);
  EXPECT_NEAR(std::fabs(main->transform.eulerAngles().y), 180, 1e-3f) << "turned to the facing";
  EXPECT_LT(main->transform.localScale.x, 0) << "the row inverts it with the facing";
  EXPECT_GT(companion->nowCD, 0);
}

// Broken skill content cast by key: a template that does not exist, one without a runner. The
// cast is logged, nothing starts, and the player gets control back as the cast ends.
TEST_F(ControllerTest, BrokenSkillTemplatesAreLoggedAndPlayGoesOn) {
  struct Case {
    const char* templateName;
    const char* error;
  };
  const Case cases[] = {{"Skill_NoSuchTemplate", "找不到预制件："}, {"SEF_Warp", "has no ActionSequence"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    Restart();
    CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
    auto row = std::make_shared<CFGName::TreasuresSkill>(*Slot(0)->treasuresSkill);
    row->template_ = c.templateName;
    auto broken = std::make_shared<SkillBase>(row, 0);
    PlayerData::skillDic().Set(0, broken);
    Press(GameInput::mujutsuKey());
    EXPECT_EQ(p->state(), "MuJi");
    Seconds(0.6f);
    EXPECT_TRUE(log->HasError(c.error));
    EXPECT_EQ(ChildNamed(p->sceneObject(), std::string(c.templateName) + "(Clone)"), nullptr);
    EXPECT_TRUE(p->rigidbodyCtrl->isCanCtrl);
    EXPECT_EQ(p->state(), "Stand");
    TouchUp(GameInput::mujutsuKey());
    Press(GameInput::attackKey());
    Frames(2);
    EXPECT_TRUE(p->isAttack) << "play goes on";
  }
}

TEST_F(ControllerTest, ADashFacesTheHeldSideLeftWinning) {
  struct Case {
    bool left, right;
    bool facingLeft;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(std::string(c.left ? "left " : "") + (c.right ? "right" : ""));
    Restart();
    CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
    p->Rotation(c.facingLeft ? 270 : 90, true);  // facing away first
    if (c.left) GameInput::SetKeyHold(MoveCode(3), true);
    if (c.right) GameInput::SetKeyHold(MoveCode(1), true);
    p->moveSpeed = 0;
    TouchDown(GameInput::dashKey());
    Frames(1);
    EXPECT_EQ(p->transform().localScale.x < 0, c.facingLeft);
    EXPECT_FLOAT_EQ(p->moveSpeed, p->speed());
  }
}

}  // namespace
}  // namespace combat_test
