// The entity base's parts on their own: the state controller's rules, the sensors' counting and
// the body-part anchors.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_state_machine.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/combat/body_data.hpp"
#include "game/combat/entity_sensor.hpp"
#include "game/combat/state_controller.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

// ---------------------------------------------------------------------------------------------
// State controller, on the player template's real machine.

class StateControllerTest : public TestStageWorld {
 protected:
  // The base fixture's SetUp runs first because Start needs the stage it prepares. The ASSERTs
  // guard the pointer and index uses after them, and a fatal failure here also keeps the test body
  // from running, so tests use `player` and `machine` without checking them again.
  void SetUp() override {
    TestStageWorld::SetUp();
    Start({Player({-4.5f, -3.9f})});
    player = Char(0);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->stateCtrl->animator.size(), 1u);
    machine = player->stateCtrl->animator[0].Get();
  }
  // Reads the machine's own flag for a state name. The tests check it beside `state()`, because
  // the recorded text and the machine's flags can differ: HitStaysRaisedUnderTheNextState finds
  // two flags up at once.
  bool Raised(const char* name) const { return machine->GetBool(name); }

  // Both pointers are borrowed from the stage that SetUp started and hold only while that
  // character lives.
  CharacterEntity* player = nullptr;
  eng::AnimStateMachine* machine = nullptr;
};

// Run goes first so that the empty name has a raised flag to lower. The empty name is recorded as
// "Stand", not kept as empty text.
TEST_F(StateControllerTest, EmptyStateShowsStand) {
  player->SetState("Run");
  player->SetState("");
  EXPECT_EQ(player->state(), "Stand");
  EXPECT_TRUE(Raised("Stand"));
  EXPECT_FALSE(Raised("Run"));
}

// While `unbalanceTime` is above zero only "Unbalance" holds, and while `isDeath` is set only
// "Death" does. A refused request leaves the old state: setting "Stand" on a dead character still
// reads "Death", and an empty name gets no exception.
TEST_F(StateControllerTest, UnbalancedAndDeadCharactersRefuseOtherStates) {
  struct Case {
    bool dead = false;  // else unbalanced
    const char* value = "";
    const char* expected = "";
  };
  const Case cases[] = {
      {.value = "Hit", .expected = "Unbalance"},
      {.value = "Stand", .expected = "Unbalance"},
      {.value = "", .expected = "Unbalance"},
      {.value = "Unbalance", .expected = "Unbalance"},
      {.dead = true, .value = "Stand", .expected = "Death"},
      {.dead = true, .value = "Unbalance", .expected = "Death"},
      {.dead = true, .value = "Death", .expected = "Death"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dead ? "dead, " : "unbalanced, ") + "set \"" + c.value + "\"");
    // All rows share one player, so the guards of the row before are lifted first. Otherwise a
    // dead row would refuse the starting state of the next one.
    player->isDeath = false;
    player->unbalanceTime = 0;
    player->stateCtrl->lastState.reset();
    // The starting state goes in while both guards are off, and the guard is raised after it, so
    // the next SetState is the only call under test.
    player->SetState(c.dead ? "Death" : "Unbalance");
    // One guard at a time: a dead row has no unbalance time left, so its "Death" can come from
    // `isDeath` alone.
    player->unbalanceTime = c.dead ? 0.0f : 1.0f;
    player->isDeath = c.dead;
    player->SetState(c.value);
    EXPECT_EQ(player->state(), c.expected);
  }
}

// Run is the contrast: its flag drops when Stand follows, while Hit's flag outlives the change to
// Run.
TEST_F(StateControllerTest, HitStaysRaisedUnderTheNextState) {
  player->SetState("Hit");
  player->SetState("Run");
  EXPECT_TRUE(Raised("Run"));
  EXPECT_TRUE(Raised("Hit"));
  player->SetState("Stand");
  EXPECT_FALSE(Raised("Run"));
  EXPECT_TRUE(Raised("Stand"));
}

// An expected 1 means the speed was restored, 2 that it was left alone. Attack to Attack_2 keeps
// 2, but Shot_B gives 1 even when it is followed by itself, and leaving Run restores nothing.
TEST_F(StateControllerTest, LeavingAttackOrShotStatesRestoresTheSpeed) {
  struct Case {
    const char* from;
    const char* to;
    float expected;
  };
  const Case cases[] = {
      {"Attack", "Run", 1},       {"Attack", "Attack", 2}, {"Attack", "Attack_2", 2},
      {"ShotRun_A", "Attack", 1}, {"Shot_B", "Shot_B", 1}, {"Run", "Stand", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    player->SetState(c.from);
    // The speed is changed after entering `from`, so only the step to `to` can put it back to 1.
    player->stateCtrl->SetSpeed(2);
    player->SetState(c.to);
    EXPECT_FLOAT_EQ(machine->speed, c.expected);
  }
}

TEST_F(StateControllerTest, ADeadCharactersAnimationNeverChangesAgain) {
  player->SetState("Run");
  // The flag is set before "Death" is first requested, and that first request must still get
  // through and lower Run.
  player->isDeath = true;
  player->SetState("Death");
  EXPECT_TRUE(Raised("Death"));
  EXPECT_FALSE(Raised("Run"));
  machine->SetBool("Death", false);  // as if something else lowered it
  // With the flag lowered by hand, a repeated "Death" that touched the machine would raise it
  // again and show up here.
  player->SetState("Death");
  EXPECT_FALSE(Raised("Death"));
  EXPECT_EQ(player->state(), "Death");
}

// A lost machine is logged with the object and its index; the others still change.
TEST(StateControllerAlone, AMissingMachineIsLoggedAndTheOthersStillChange) {
  eng::LogCapture log;
  // This test has no fixture, so it clears the scene itself, at the start and again at the end.
  eng::Scene::ResetAll();
  auto controller =
      eng::AnimController::Parse(R"({"states": [{"name": "Stand"}, {"name": "Run"}, {"name": "Idle"}]})", "test");
  ASSERT_NE(controller, nullptr);
  eng::SceneObject* obj = eng::SceneObject::Create("Knight");
  eng::SceneObject* a = eng::SceneObject::Create("A", obj);
  eng::SceneObject* b = eng::SceneObject::Create("B", obj);
  a->Add<eng::AnimStateMachine>()->controller = controller;
  auto* second = b->Add<eng::AnimStateMachine>();
  second->controller = controller;
  StateController states(obj);
  ASSERT_EQ(states.animator.size(), 2u);
  // The machine goes only after the controller has collected both, so entry 0 is dead while the
  // list still holds two. A is the first child, hence the index 0 in both log lines.
  a->Remove(a->Get<eng::AnimStateMachine>());
  states.SetState("Run");
  EXPECT_TRUE(second->GetBool("Run"));
  EXPECT_TRUE(log.HasOrdinary("Knight 0"));
  EXPECT_TRUE(log.HasError("machine 0"));
  EXPECT_EQ(states.stateText(), "Run");
  eng::Scene::ResetAll();
}

// ---------------------------------------------------------------------------------------------
// Sensors, fed contact reports directly.

class SensorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Scene::ResetAll();
    sensor = eng::SceneObject::Create("Foot")->Add<EntitySensor>();
    ground = MakeCollider("Ground");
    wall = MakeCollider("Wall");
  }
  void TearDown() override { eng::Scene::ResetAll(); }
  // The object's name differs from its tag, for instance "GroundTile" tagged "Ground". The sensor
  // tests match on the tag.
  static eng::Collider* MakeCollider(const char* tag) {
    eng::SceneObject* o = eng::SceneObject::Create(std::string(tag) + "Tile");
    o->tag = tag;
    return o->Add<eng::BoxCollider>();
  }

  EntitySensor* sensor = nullptr;
  eng::Collider* ground = nullptr;
  eng::Collider* wall = nullptr;
};

TEST_F(SensorTest, CountsOncePerMatchingTag) {
  // The same tag listed twice makes one ground contact count 2, and its exit takes both off again.
  // The wall matches no entry and adds nothing.
  sensor->tags = {"Ground", "Ground"};
  sensor->OnTriggerBegin(*ground);
  sensor->OnTriggerBegin(*wall);
  EXPECT_EQ(sensor->m_ColCount(), 2);
  sensor->OnTriggerEnd(*ground);
  EXPECT_EQ(sensor->m_ColCount(), 0);
  EXPECT_FALSE(sensor->isTrigger());
}

TEST_F(SensorTest, StayResetsTheCountToOneOnlyWhenAsked) {
  sensor->tags = {"Ground"};
  for (bool onStay : {false, true}) {
    SCOPED_TRACE(onStay ? "isOnStay" : "no stay");
    sensor->init();
    sensor->isOnStay = onStay;
    sensor->OnTriggerBegin(*ground);
    sensor->OnTriggerBegin(*ground);
    // Two enters make 2. With `isOnStay` the ground's stay sets that to 1, without it the 2
    // remains, and the wall's stay changes neither figure.
    sensor->OnTriggerStay(*ground);
    sensor->OnTriggerStay(*wall);
    EXPECT_EQ(sensor->m_ColCount(), onStay ? 1 : 2);
  }
}

// Re-enabled over a contact whose enter it never saw, the sensor reads 0; the late exit must not
// take it below zero, or the next real contact would still read as nothing.
TEST_F(SensorTest, ALateExitNeverTakesTheCountBelowZero) {
  sensor->tags = {"Ground"};
  sensor->OnTriggerBegin(*ground);
  sensor->SetEnabled(false);
  sensor->SetEnabled(true);
  EXPECT_EQ(sensor->m_ColCount(), 0);
  sensor->OnTriggerEnd(*ground);
  EXPECT_EQ(sensor->m_ColCount(), 0);
  // From 0 this enter gives 1 and the sensor triggers; from -1 it would only climb back to 0.
  sensor->OnTriggerBegin(*ground);
  EXPECT_TRUE(sensor->isTrigger());
}

// ---------------------------------------------------------------------------------------------
// Body-part anchors.

TEST(BodyDataTest, AnchorsByNameInWalkOrder) {
  // The tree tells a depth-first walk from a level-by-level one. Depth first, "Bip001 R Hand"
  // comes before "Hand_R" and "FootSP_R" after "FootSP_L"; level by level, both orders would turn
  // round and two anchors would change.
  eng::Scene::ResetAll();
  eng::SceneObject* root = eng::SceneObject::Create("Model");
  eng::SceneObject* bip = eng::SceneObject::Create("Bip001", root);
  eng::SceneObject::Create("Foot", bip);
  eng::SceneObject::Create("FootSP_L", bip);
  eng::SceneObject* prop = eng::SceneObject::Create("Bip001 Prop1", bip);
  eng::SceneObject* hand = eng::SceneObject::Create("Bip001 R Hand", prop);
  eng::SceneObject* head = eng::SceneObject::Create("Bip001 HeadNub", bip);
  eng::SceneObject* lastFoot = eng::SceneObject::Create("FootSP_R", root);
  eng::SceneObject::Create("Hand_R", root);
  BodyData d;
  d.init(root);
  EXPECT_EQ(d.body.Get(), bip);
  EXPECT_EQ(d.wp.Get(), prop);
  EXPECT_EQ(d.RHand.Get(), hand);  // the first of "R Hand" and "Hand_R" in walk order
  EXPECT_EQ(d.head.Get(), head);
  EXPECT_EQ(d.foot.Get(), lastFoot);  // the last "FootSP" beats "Foot" and the earlier one

  // When no name matches, each anchor falls back to the object given to init, not to null. The
  // child "Eye" is not picked up either.
  eng::SceneObject* bare = eng::SceneObject::Create("Blob");
  eng::SceneObject::Create("Eye", bare);
  BodyData none;
  none.init(bare);
  for (const eng::Ref<eng::SceneObject>* anchor : {&none.head, &none.RHand, &none.foot, &none.body, &none.wp})
    EXPECT_EQ(anchor->Get(), bare);
  eng::Scene::ResetAll();
}

// ---------------------------------------------------------------------------------------------
// Entity base.

TEST_F(TestStageWorld, SetUpMakesTheControllersAndKnowsThePlayer) {
  stillMonsters = false;
  Start({Player({-4.5f, -2}), At("Enemy_Slime", {0.5f, -2})});
  CharacterEntity* player = Char(0);
  CharacterEntity* slime = Char(1);
  ASSERT_TRUE(player && slime);
  // The loop holds what both characters must have. The side sensor is checked apart because the
  // player has one and the slime does not.
  for (CharacterEntity* c : {player, slime}) {
    EXPECT_NE(c->stateCtrl, nullptr);
    EXPECT_NE(c->aiCtrl, nullptr);
    EXPECT_NE(c->shotCtrl, nullptr);
    ASSERT_NE(c->rigidbodyCtrl, nullptr);
    EXPECT_TRUE(c->rigidbodyCtrl->footSensor.IsAlive());
    EXPECT_TRUE(c->rigidbodyCtrl->bodySensor.IsAlive());
  }
  EXPECT_TRUE(player->isPlayer());
  EXPECT_FALSE(slime->isPlayer());
  EXPECT_TRUE(player->rigidbodyCtrl->sideSensor.IsAlive());
  EXPECT_TRUE(player->rigidbodyCtrl->shadowObj.IsAlive());
  EXPECT_FALSE(slime->rigidbodyCtrl->sideSensor.IsAlive());
  // The safe position starts where the character was set up.
  EXPECT_FLOAT_EQ(slime->rigidbodyCtrl->lastStandPos.x, 0.5f);
  // The height may differ from the placed -2 by up to 0.1, while x must match exactly as placed.
  EXPECT_NEAR(slime->rigidbodyCtrl->lastStandPos.y, -2, 0.1f);
  // The controller sits on the player's own object; without it nobody is the player.
  PlayerController* pc = player->sceneObject()->Get<PlayerController>();
  ASSERT_NE(pc, nullptr);
  // This comes last because it changes the player for good. The answer flips at once, so
  // isPlayer() follows the component's presence and not a result remembered from setup.
  player->sceneObject()->Remove(pc);
  EXPECT_FALSE(player->isPlayer());
}

}  // namespace
}  // namespace combat_test
