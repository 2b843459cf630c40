// Which trigger pairs Box2D is given: only those where a side's hooks act on the other's tag.
#include <string>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/trigger_logger.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace physics_test {
namespace {

// Acts only on colliders tagged "Ground", like the game's ground sensors; counts both the calls
// that arrive and those it acts on.
class GroundCounter : public eng::Component {
 public:
  std::vector<eng::Name> tags{"Ground"};
  int calls = 0;
  int counted = 0;
  void OnTriggerBegin(eng::Collider& other) override {
    ++calls;
    if (other.sceneObject()->tag == tags.front()) ++counted;
  }
  const std::vector<eng::Name>* TriggerTags() const override { return &tags; }
};

// Acts on every collider.
class AnyCounter : public eng::Component {
 public:
  int calls = 0;
  void OnTriggerBegin(eng::Collider&) override { ++calls; }
};

enum class Hook { None, Ground, Any };

void AddHook(eng::SceneObject* o, Hook hook) {
  if (hook == Hook::Ground) o->Add<GroundCounter>();
  if (hook == Hook::Any) o->Add<AnyCounter>();
}

// What the object's hook acted on: GroundCounter's counted, AnyCounter's calls.
int ActedOn(eng::SceneObject* o) {
  if (auto* g = o->Get<GroundCounter>()) return g->counted;
  if (auto* a = o->Get<AnyCounter>()) return a->calls;
  return 0;
}

eng::SceneObject* Make(const char* name, eng::Vec3 at, bool body, bool trigger, const char* tag, Hook hook) {
  auto* o = eng::SceneObject::Create(name);
  o->transform.SetLocalPosition(at);
  o->tag = tag;
  if (body) o->Add<eng::Body>()->gravityScale = 0;
  auto* box = o->Add<eng::BoxCollider>();
  box->isTrigger = trigger;
  AddHook(o, hook);
  return o;
}

bool HasContact(eng::SceneObject* o) { return o->Get<eng::Body>()->HasPairs(); }

class TriggerPairsTest : public PhysicsTest {};

struct PairCase {
  const char* name;
  bool probeTrigger;
  Hook probeHook;
  const char* probeTag;
  bool otherTrigger;
  Hook otherHook;
  const char* otherTag;
  bool paired;
  int probeActs, otherActs;
};

TEST_F(TriggerPairsTest, APairWithATriggerIsMadeOnlyWhenASideActsOnTheOthersTag) {
  ASSERT_FALSE(eng::TypeRegistry::Find(typeid(eng::Body))->takesTriggers);
  ASSERT_FALSE(eng::TypeRegistry::Find(typeid(eng::BoxCollider))->takesTriggers);
  ASSERT_TRUE(eng::TypeRegistry::Find(typeid(eng::TriggerLogger))->takesTriggers);
  const PairCase cases[] = {
      {"sensor for ground over ground", true, Hook::Ground, "Untagged", false, Hook::None, "Ground", true, 1, 0},
      {"sensor for ground over a wall", true, Hook::Ground, "Untagged", false, Hook::None, "Wall", false, 0, 0},
      {"sensor for anything over a wall", true, Hook::Any, "Untagged", false, Hook::None, "Wall", true, 1, 0},
      {"silent sensor over a silent sensor", true, Hook::None, "Untagged", true, Hook::None, "Wall", false, 0, 0},
      {"silent sensor in a listening zone", true, Hook::None, "Untagged", true, Hook::Any, "Wall", true, 0, 1},
      {"two ground sensors, one on ground", true, Hook::Ground, "Ground", true, Hook::Ground, "Wall", true, 0, 1},
      {"silent sensor by ground that waits for ground", true, Hook::None, "Untagged", false, Hook::Ground, "Ground",
       false, 0, 0},
      {"solid body by a silent trigger", false, Hook::Ground, "Untagged", true, Hook::None, "Wall", false, 0, 0},
      {"solid on solid, nobody listening", false, Hook::None, "Untagged", false, Hook::None, "Wall", true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Scene::ResetAll();
    auto* other = Make("Other", {0, 0, 0}, false, c.otherTrigger, c.otherTag, c.otherHook);
    auto* probe = Make("Probe", {0, 0.5f, 0}, true, c.probeTrigger, c.probeTag, c.probeHook);
    Step(2);
    EXPECT_EQ(HasContact(probe), c.paired);
    EXPECT_EQ(ActedOn(probe), c.probeActs);
    EXPECT_EQ(ActedOn(other), c.otherActs);
    EXPECT_TRUE(probe->Get<eng::Body>()->IsTouchingAny()) << "a pair nobody hears still touches";
  }
}

TEST_F(TriggerPairsTest, NewTagsAndListenersRefilterPairsAlreadyOverlapping) {
  auto* wall = Make("Wall", {0, 0, 0}, false, false, "Wall", Hook::None);
  auto* foot = Make("Foot", {0, 0.5f, 0}, true, true, "Untagged", Hook::Ground);
  auto* counter = foot->Get<GroundCounter>();
  Step(2);
  EXPECT_FALSE(HasContact(foot));
  wall->tag = "Ground";
  Step();
  EXPECT_EQ(counter->counted, 1) << "the wall turned ground";
  counter->tags = {"Platform"};
  Step(2);
  EXPECT_FALSE(HasContact(foot)) << "nobody acts on ground any more";
  auto* any = foot->Add<AnyCounter>();
  Step();
  EXPECT_TRUE(HasContact(foot));
  EXPECT_EQ(any->calls, 1) << "a new listener hears the overlap begin at once";
  foot->Remove(any);
  Step(2);
  EXPECT_FALSE(HasContact(foot));
  EXPECT_EQ(counter->calls, 2) << "only the begins of pairs made for it";
}

// Acts on colliders with any of `tags`, which may be empty or hold repeats.
class TagsListener : public eng::Component {
 public:
  std::vector<eng::Name> tags;
  void OnTriggerBegin(eng::Collider&) override {}
  const std::vector<eng::Name>* TriggerTags() const override { return &tags; }
};

// Two listeners on one sensor whose tag lists change in place, each change seen the next step:
// what they hear together is every tag either lists, whatever the order and repeats.
TEST_F(TriggerPairsTest, ListenersTagListsChangedInPlaceRefilterAtOnce) {
  Make("Ground", {0, 0, 0}, false, false, "Ground", Hook::None);
  auto* foot = Make("Foot", {0, 0.5f, 0}, true, true, "Untagged", Hook::None);
  auto* first = foot->Add<TagsListener>();
  auto* second = foot->Add<TagsListener>();
  struct Lists {
    std::vector<eng::Name> first, second;
    bool paired;
  };
  const Lists steps[] = {
      {{"Wall"}, {"Wall"}, false},
      {{"Wall"}, {"Wall", "Ground"}, true},
      {{"Wall"}, {"Wall"}, false},
      {{"Ground", "Wall"}, {"Wall"}, true},
      {{"Wall", "Ground"}, {}, true},
      {{"Wall", "Wall"}, {"Ground"}, true},
      {{}, {}, false},
      {{"Ground"}, {"Ground"}, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::PrintToString(s.first) + " / " + testing::PrintToString(s.second));
    first->tags = s.first;
    second->tags = s.second;
    Step();
    EXPECT_EQ(HasContact(foot), s.paired);
  }
}

// Body::IsTouchingAny counts overlaps of pairs nobody hears as if Box2D had the pair: a silent
// pair and the same pair with a listener answer alike as they pass through each other.
TEST_F(TriggerPairsTest, TouchingAnyAnswersAlikeForPairsThatAreNotMade) {
  struct Setup {
    eng::SceneObject* mover;
    eng::SceneObject* still;
  };
  auto make = [](float y, Hook hook) {
    Setup s;
    s.still = Make("Still", {0, y, 0}, true, true, "Untagged", Hook::None);
    s.still->Get<eng::BoxCollider>()->size = {1, 1};
    s.mover = Make("Mover", {-2, y + 0.3f, 0}, true, true, "Untagged", hook);
    s.mover->Get<eng::BoxCollider>()->size = {0.5f, 0.5f};
    s.mover->transform.SetLocalRotation(eng::Quat::AngleAxis(30, {0, 0, 1}));
    return s;
  };
  const Setup silent = make(0, Hook::None);
  const Setup heard = make(20, Hook::Any);
  // Moved by Box2D, so the pose it tested at differs from the one it ends the step at.
  for (const Setup* s : {&silent, &heard}) s->mover->Get<eng::Body>()->SetVelocity({2.5f, 0});
  int touching = 0;
  for (int i = 0; i < 90; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(silent.mover->Get<eng::Body>()->IsTouchingAny(), heard.mover->Get<eng::Body>()->IsTouchingAny());
    EXPECT_EQ(silent.still->Get<eng::Body>()->IsTouchingAny(), heard.still->Get<eng::Body>()->IsTouchingAny());
    touching += heard.mover->Get<eng::Body>()->IsTouchingAny() ? 1 : 0;
    Step();
  }
  EXPECT_FALSE(HasContact(silent.mover));
  EXPECT_GT(touching, 10);
  EXPECT_LT(touching, 80);
}

}  // namespace
}  // namespace physics_test
