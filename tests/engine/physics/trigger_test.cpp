/*
 * Builds small scenes, runs them through physics steps and checks which trigger and contact events
 * objects hear, how often and in what order. Tests place named boxes with Box or BodyBox, advance
 * with Step or Frames, then ask Heard(listener, kind) for the names of the other sides. The heard
 * log grows until it is cleared, so a test clears it just before the part whose events it wants to
 * see alone. Changes to transforms, layers and colliders are made between steps, and their events
 * are read after the next one.
 */
#include <functional>

#include "engine/assets/type_registry.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/tile_map.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

using Names = std::vector<std::string>;

// Counts like the game's ground sensors: +1 on enter, -1 on exit, reset when enabled.
class Counter : public eng::Component {
 public:
  int count = 0;
  // The reset makes a lost end harmless: a sensor switched off and on while it overlaps one box
  // goes from 1 to 0, and the new begin brings it back to 1. An end delivered after the reset
  // would take it to -1.
  void OnEnabled() override { count = 0; }
  void OnDisabled() override { count = 0; }
  void OnTriggerBegin(eng::Collider&) override { ++count; }
  void OnTriggerEnd(eng::Collider&) override { --count; }
};

class TriggerTest : public PhysicsTest {};

// Registered types, to tell which take stay events.
class StayCounter : public eng::Component {
 public:
  int stays = 0;
  void OnTriggerStay(eng::Collider&) override { ++stays; }
};
// Declares no handler of its own, so the registry has to notice the one it gets from its base.
class InheritedStayCounter : public StayCounter {};
class HiddenStayCounter : public eng::Component {
 public:
  int stays = 0;

 private:
  // Private on purpose: code outside the class cannot name this override, though the virtual call
  // still reaches it.
  void OnTriggerStay(eng::Collider&) override { ++stays; }
};
class BeginOnly : public eng::Component {
 public:
  void OnTriggerBegin(eng::Collider&) override {}
};

TEST_F(TriggerTest, EnterStayExitReachBothSides) {
  Box("Zone", {0, 0, 0}, {2, 2}, true);
  auto* mover = BodyBox("Mover", {0, 0.5f, 0});
  Step();
  EXPECT_EQ(Heard("Zone", "begin"), Names{"Mover"});
  EXPECT_EQ(Heard("Mover", "begin"), Names{"Zone"});
  heard.clear();
  Step(3);
  // The first step reports the begin and later steps report stays, so three more steps give three
  // stays and no second begin.
  EXPECT_EQ(Heard("Zone", "stay"), (Names{"Mover", "Mover", "Mover"}));
  EXPECT_TRUE(Heard("Zone", "begin").empty());
  heard.clear();
  // A transform write moves the body before the next step.
  mover->transform.SetLocalPosition({10, 0, 0});
  Step();
  EXPECT_EQ(Heard("Zone", "end"), Names{"Mover"});
  EXPECT_EQ(Heard("Mover", "end"), Names{"Zone"});
  // The step that ends an overlap reports the end alone, without a last stay.
  EXPECT_TRUE(Heard("Zone", "stay").empty());
}

TEST_F(TriggerTest, StayGoesOnWhileTheBodySleepsOnTheFloor) {
  Box("Floor", {0, -1, 0}, {10, 1});
  Box("Zone", {0, 0, 0}, {4, 2}, true);
  auto* crate = BodyBox("Crate", {0, 0.2f, 0}, 1);
  Step(150);  // 3 s: long enough for Box2D to put the crate to sleep
  // An ASSERT, because with the crate awake the rest would prove nothing. Box2D stops updating
  // contacts between bodies that are not awake, yet a stay must still arrive in each of the five
  // steps below.
  ASSERT_FALSE(crate->Get<eng::Body>()->IsAwake());
  heard.clear();
  Step(5);
  EXPECT_EQ(Heard("Zone", "stay").size(), 5u);
  EXPECT_EQ(Heard("Crate", "stay").size(), 5u);
  EXPECT_TRUE(Heard("Zone", "end").empty());
}

TEST_F(TriggerTest, DynamicBodySensorSeesStaticTerrainAndStaticTriggers) {
  auto* room = eng::SceneObject::Create("Terrain");
  room->tag = "Ground";
  auto* map = room->Add<eng::TileMap>();
  map->rows = {"#####"};
  map->palette.entries = {{'#', 0}};
  room->Add<eng::TileMapCollider>();
  Box("Zone", {0, 3, 0}, {1, 1}, true);
  // A "kinematic" character: dynamic with gravity 0, a foot sensor on a child.
  auto* character = eng::SceneObject::Create("Character");
  character->transform.SetLocalPosition({2.5f, 1.4f, 0});
  character->Add<eng::Body>()->gravityScale = 0;
  // The foot's centre is at y 1.4 - 0.45 = 0.95 and its half height is 0.1, so it spans 0.85 to
  // 1.05 and dips into the row of tiles.
  Box("Foot", {0, -0.45f, 0}, {0.5f, 0.2f}, true, character);
  Step();
  EXPECT_EQ(Heard("Foot", "begin"), Names{"Terrain"});
  // The sensor moves with its body.
  character->transform.SetLocalPosition({0, 3.4f, 0});
  Step();
  EXPECT_EQ(Heard("Foot", "end"), Names{"Terrain"});
  // The log was not cleared, so Terrain is still there from the first step. With the body at y 3.4
  // the foot spans 2.85 to 3.05, inside Zone's 2.5 to 3.5.
  EXPECT_EQ(Heard("Foot", "begin"), (Names{"Terrain", "Zone"}));
}

// One way to disturb a mover that stays inside the zone throughout. The change runs between two
// steps, so physics sees only its result.
struct Reenter {
  const char* name;
  std::function<void(eng::SceneObject* mover)> change;
  bool moverHearsEnd;  // false when the mover's own collider was disabled in between
};

// In all four cases the boxes overlap before and after the change, so geometry alone would give
// neither an end nor a begin. Both must come from the change itself, because game code relies on a
// fresh begin to count an overlap again.
TEST_F(TriggerTest, OverlapsReportAnewAfterReenableReshapeOrMove) {
  const Reenter cases[] = {
      {"object re-activated",
       [](eng::SceneObject* m) {
         m->SetActive(false);
         m->SetActive(true);
       },
       false},
      {"collider re-enabled",
       [](eng::SceneObject* m) {
         m->Get<eng::BoxCollider>()->SetEnabled(false);
         m->Get<eng::BoxCollider>()->SetEnabled(true);
       },
       false},
      {"collider reshaped",
       [](eng::SceneObject* m) {
         // A box of 0.8 still lies well inside the 2 by 2 zone; only the shape is new.
         m->Get<eng::BoxCollider>()->size = {0.8f, 0.8f};
       },
       true},
      {"collider nudged on its body",
       [](eng::SceneObject* m) {
         m->Get<eng::BoxCollider>()->offset = {0.01f, 0.01f};
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse the names Zone and Mover, so objects left from the case before would mix
    // their events into this one.
    eng::Scene::ResetAll();
    heard.clear();
    Box("Zone", {0, 0, 0}, {2, 2}, true);
    auto* mover = BodyBox("Mover", {0, 0, 0});
    // The first step gives the begin and the second a stay, so the change meets an overlap that is
    // already settled.
    Step(2);
    heard.clear();
    c.change(mover);
    Step();
    EXPECT_EQ(Heard("Zone", "end"), Names{"Mover"});
    EXPECT_EQ(Heard("Zone", "begin"), Names{"Mover"});
    EXPECT_EQ(Heard("Mover", "begin"), Names{"Zone"});
    // A collider that was disabled in between does not hear the end of its old overlap, while the
    // zone, which stayed enabled, does.
    EXPECT_EQ(Heard("Mover", "end"), c.moverHearsEnd ? Names{"Zone"} : Names{});
    // The end comes before the new begin.
    ASSERT_GE(heard.size(), 2u);
    // When both sides hear the end, the mover's is logged first; otherwise the zone's is the first
    // entry.
    EXPECT_EQ(heard.front(), c.moverHearsEnd ? "Mover>end>Zone" : "Zone>end>Mover");
  }
}

// Separates two kinds of movement. Moving the body shifts its child colliders without changing
// their place on it, so the overlap goes on; moving the child changes its place on the body and
// makes the overlap count anew.
TEST_F(TriggerTest, NudgingAChildHitBoxReentersWhileMovingTheWholeBodyDoesNot) {
  Box("Enemy", {1, 0, 0}, {2, 2}, true);
  auto* character = eng::SceneObject::Create("Character");
  character->Add<eng::Body>()->gravityScale = 0;
  auto* hitBox = Box("HitBox", {1, 0, 0}, {1, 1}, true, character);
  Step();
  heard.clear();
  // HitBox goes from x 0.5..1.5 to 0.7..1.7, still within Enemy's 0..2.
  character->transform.SetLocalPosition({0.2f, 0, 0});  // the body carries its hit box along
  Step();
  EXPECT_TRUE(Heard("HitBox", "end").empty());
  EXPECT_TRUE(Heard("HitBox", "begin").empty());
  EXPECT_EQ(Heard("HitBox", "stay"), Names{"Enemy"});
  heard.clear();
  hitBox->transform.SetLocalPosition({1.01f, 0.01f, 0});  // a new swing: overlaps count again
  Step();
  EXPECT_EQ(Heard("HitBox", "end"), Names{"Enemy"});
  EXPECT_EQ(Heard("HitBox", "begin"), Names{"Enemy"});
}

TEST_F(TriggerTest, ASensorCounterNeverGoesNegativeAcrossReactivation) {
  Box("Ground", {0, 0, 0}, {4, 1});
  auto* character = eng::SceneObject::Create("Character");
  character->Add<eng::Body>()->gravityScale = 0;
  // The foot spans y 0.15 to 0.65 and the ground's top is at 0.5, so they overlap from the start.
  auto* foot = Box("Foot", {0, 0.4f, 0}, {0.5f, 0.5f}, true, character);
  auto* counter = foot->Add<Counter>();
  Step();
  EXPECT_EQ(counter->count, 1);
  character->SetActive(false);
  // This step runs while the character is inactive, so the overlap is gone from physics before it
  // comes back.
  Step();
  character->SetActive(true);
  Step();
  EXPECT_EQ(counter->count, 1);
  // Off and on again within one frame: the old overlap's end never reaches the sensor.
  foot->SetActive(false);
  foot->SetActive(true);
  Step();
  // Reset to 0, then one begin. A late end from the old overlap would leave 0 here.
  EXPECT_EQ(counter->count, 1);
  character->transform.SetLocalPosition({0, 5, 0});
  Step();
  // Leaving in the ordinary way still delivers the end, so the count returns to 0.
  EXPECT_EQ(counter->count, 0);
}

TEST_F(TriggerTest, TheOtherSideHearsTheEndWhenACollidersObjectIsDestroyed) {
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2}, true);
  BodyBox("Mover", {0, 0, 0});
  Step();
  heard.clear();
  // Only the name is checked afterwards; the zone pointer must not be used past this call.
  eng::DestroyNow(zone);
  Frames(1);  // the end goes out at the end of the frame even without a step
  EXPECT_EQ(Heard("Mover", "end"), Names{"Zone"});
}

TEST_F(TriggerTest, ContactsBeginWhenABodyLandsAndCarryTheOtherTag) {
  auto* floor = Box("Floor", {0, -1, 0}, {10, 1});
  floor->tag = "Ground";
  std::string tagHeard;
  struct TagProbe : eng::Component {
    // Points at the test's own string, and is set before the first step so that the handler never
    // meets a null.
    std::string* out = nullptr;
    void OnContactBegin(eng::Collider& other) override { *out = other.sceneObject()->tag; }
  };
  auto* coin = BodyBox("Coin", {0, 1, 0}, 1, {0.5f, 0.5f});
  coin->Add<TagProbe>()->out = &tagHeard;
  Step(50);
  EXPECT_EQ(Heard("Coin", "contact"), Names{"Floor"});
  EXPECT_EQ(tagHeard, "Ground");
  EXPECT_TRUE(coin->Get<eng::Body>()->IsTouchingAny());
  EXPECT_TRUE(Heard("Coin", "begin").empty());  // solid pairs are contacts, not triggers
}

TEST_F(TriggerTest, LayerMatrixFromContentKeepsPlayerAndCharactersApart) {
  auto* monster = Box("Monster", {0, 0, 0}, {2, 2}, true);
  monster->layer = 10;
  auto* player = BodyBox("Player", {0, 0, 0});
  player->layer = 13;
  auto* hitBox = Box("HitBox", {0, 0, 0}, {2, 2}, true);
  hitBox->layer = 0;
  Step();
  EXPECT_TRUE(Heard("Monster", "begin").empty());
  // HitBox also overlaps Monster, and layers 0 and 10 touch, but neither was made with BodyBox,
  // and Box2D makes no contacts between static bodies.
  EXPECT_EQ(Heard("HitBox", "begin"), Names{"Player"});
  EXPECT_FALSE(eng::Physics::LayersTouch(10, 13));
  EXPECT_TRUE(eng::Physics::LayersTouch(0, 10));
  EXPECT_TRUE(eng::Physics::LayersTouch(0, 13));
  EXPECT_EQ(eng::Physics::LayerByName("Player"), 13);
  // Changing the matrix while playing refilters existing fixtures.
  eng::Physics::SetLayersTouch(10, 13, true);
  Step();
  // Nothing has moved since the first step, so this begin can only come from the changed matrix.
  EXPECT_EQ(Heard("Monster", "begin"), Names{"Player"});
}

TEST_F(TriggerTest, AColliderOfZeroSizeWaitsForAValidSize) {
  Box("Zone", {0, 0, 0}, {2, 2}, true);
  auto* pooled = BodyBox("Pooled", {0, 0, 0});
  pooled->transform.SetLocalScale({0, 0, 0});
  Step();
  // A scale of zero leaves no area to build a shape from, so the collider has no fixtures and no
  // events until a later step finds a usable size.
  EXPECT_FALSE(pooled->Get<eng::BoxCollider>()->HasFixtures());
  EXPECT_TRUE(heard.empty());
  pooled->transform.SetLocalScale({1, 1, 1});
  Step();
  EXPECT_TRUE(pooled->Get<eng::BoxCollider>()->HasFixtures());
  EXPECT_EQ(Heard("Zone", "begin"), Names{"Pooled"});
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(TriggerTest, StayEventsReachEveryRegisteredTypeThatTakesThem) {
  // The registry outlives a single test run, so a repeated run in the same process must not
  // register again. The four types are registered together, so looking for one is enough.
  if (!eng::TypeRegistry::Find(typeid(StayCounter))) {
    eng::TypeRegistry::Register<StayCounter>("TriggerTest.StayCounter");
    eng::TypeRegistry::Register<InheritedStayCounter>("TriggerTest.InheritedStayCounter");
    eng::TypeRegistry::Register<HiddenStayCounter>("TriggerTest.HiddenStayCounter");
    eng::TypeRegistry::Register<BeginOnly>("TriggerTest.BeginOnly");
  }
  EXPECT_FALSE(eng::TypeRegistry::Find(typeid(BeginOnly))->takesStay);
  EXPECT_TRUE(eng::TypeRegistry::Find(typeid(InheritedStayCounter))->takesStay);
  EXPECT_TRUE(eng::TypeRegistry::Find(typeid(HiddenStayCounter))->takesStay) << "out of sight counts as taken";

  eng::SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2}, true);
  zone->Add<BeginOnly>();
  auto* own = zone->Add<StayCounter>();
  auto* inherited = zone->Add<InheritedStayCounter>();
  auto* hidden = zone->Add<HiddenStayCounter>();
  BodyBox("Mover", {0, 0.5f, 0});
  Step(4);  // the begin, then three stays
  EXPECT_EQ(own->stays, 3);
  EXPECT_EQ(inherited->stays, 3);
  EXPECT_EQ(hidden->stays, 3);
  // The listener that fills the heard log has to keep getting stays although the registry holds no
  // takesStay answer for it.
  EXPECT_EQ(Heard("Zone", "stay").size(), 3u) << "an unregistered type hears them as before";
}

}  // namespace
}  // namespace physics_test
