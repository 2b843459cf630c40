/*
 * Checks which callbacks a component gets, in what order and how often, while its object is
 * switched, destroyed or carried to another scene. Recorder writes its tag and the callback's name
 * into the shared list calls, which tests clear after their setup so that only the step in
 * question is compared. Switching and destroying call back at once, inside the call itself, while
 * first-frame, fixed, frame and late callbacks need Frames to run. Other tests cover handles,
 * finding, reparenting and rotation.
 */
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "tests/support/headless_world.hpp"

namespace {

std::vector<std::string> calls;

// The tag is read when a callback runs. On a live object a tag set after Add comes too late for
// create and enable, which are recorded as "r"; on an inactive object it is in time for both.
class Recorder : public eng::Component {
 public:
  std::string tag = "r";
  void OnCreate() override { calls.push_back(tag + ":create"); }
  void OnEnabled() override { calls.push_back(tag + ":enable"); }
  void OnFirstFrame() override { calls.push_back(tag + ":first"); }
  void OnFixedStep() override { calls.push_back(tag + ":fixed"); }
  void OnFrame() override { calls.push_back(tag + ":frame"); }
  void OnLateFrame() override { calls.push_back(tag + ":late"); }
  void OnDisabled() override { calls.push_back(tag + ":disable"); }
  void OnDestroyed() override { calls.push_back(tag + ":destroy"); }
};

class LifecycleTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    calls.clear();
  }
};

TEST_F(LifecycleTest, HooksRunInLifetimeOrder) {
  auto* o = eng::SceneObject::Create("A");
  o->Add<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r:create", "r:enable"}));
  calls.clear();
  // One frame of 1/60 s runs no fixed step yet; the second frame crosses 0.02 s.
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:first", "r:frame", "r:late", "r:fixed", "r:frame", "r:late"}));
  calls.clear();
  eng::DestroyNow(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:disable", "r:destroy"}));
}

TEST_F(LifecycleTest, DestroyUnwindsDisabledComponentsAndInactiveObjects) {
  auto* o = eng::SceneObject::Create("A");
  auto* r = o->Add<Recorder>();
  r->SetEnabled(false);
  auto* child = eng::SceneObject::Create("B", o);
  child->SetActive(false);
  child->Add<Recorder>()->tag = "c";  // never live: no create yet
  calls.clear();
  // The parent's component is unwound before the child's, so "r" comes before "c".
  eng::DestroyNow(o);
  // Disabled and never-live components still get OnDestroyed; OnDisabled only pairs OnEnabled.
  EXPECT_EQ(calls, (std::vector<std::string>{"r:destroy", "c:destroy"}));
}

class Marker : public eng::Component {};

TEST_F(LifecycleTest, IdleComponentsComingBackTogetherFindRoomInTheLiveLists) {
  // A starting value to compare with, so the test does not depend on how many components already
  // exist.
  const std::size_t knownBefore = eng::Component::KnownLiveInternal();
  // Two batches, each live on its own for a while: never more than 20 at once.
  std::vector<eng::SceneObject*> objects;
  for (int batch = 0; batch < 2; ++batch) {
    std::vector<eng::SceneObject*> these;
    for (int i = 0; i < 20; ++i) {
      these.push_back(eng::SceneObject::Create("M"));
      these.back()->Add<Marker>();
    }
    ASSERT_EQ(eng::World::LiveOf<Marker>().size(), 20u);
    // The batch goes dark but still exists, so 40 markers are known in the end although no more
    // than 20 were live together. Room has to be kept for the known ones, not for the highest
    // number seen live.
    for (eng::SceneObject* o : these) o->SetActive(false);
    ASSERT_TRUE(eng::World::LiveOf<Marker>().empty());
    objects.insert(objects.end(), these.begin(), these.end());
  }
  // The addresses show whether a list was reallocated. If one moved while the objects came back, a
  // pointer into it held by a caller would dangle.
  const Marker* const* typed = eng::World::LiveOf<Marker>().data();
  eng::Component* const* all = eng::World::LiveComponents().data();
  for (eng::SceneObject* o : objects) o->SetActive(true);
  ASSERT_EQ(eng::World::LiveOf<Marker>().size(), 40u);
  EXPECT_EQ(eng::World::LiveOf<Marker>().data(), typed) << "the typed list grew";
  EXPECT_EQ(eng::World::LiveComponents().data(), all) << "the live list grew";
  // Gone, they no longer count: the room follows what exists, not all there ever was.
  for (eng::SceneObject* o : objects) eng::DestroyNow(o);
  // The count is compared after a frame has run, not straight after the destroying.
  Frames(1);
  EXPECT_EQ(eng::Component::KnownLiveInternal(), knownBefore);
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
  auto* parent = eng::SceneObject::Create("P");
  auto* child = eng::SceneObject::Create("C", parent);
  auto* r = child->Add<Recorder>();
  calls.clear();
  parent->SetActive(false);
  EXPECT_TRUE(child->IsActiveSelf());
  EXPECT_FALSE(child->IsActiveInTree());
  EXPECT_FALSE(r->IsActiveAndEnabled());
  EXPECT_EQ(calls, (std::vector<std::string>{"r:disable"}));
  // The child is already dark through its parent, so turning off its own flag calls nothing. When
  // the parent comes back, that flag keeps the child dark, which is why the list shows one disable
  // and one enable.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_FALSE(child->IsActiveInTree());
  child->SetActive(true);
  EXPECT_TRUE(child->IsActiveInTree());
  EXPECT_EQ(calls, (std::vector<std::string>{"r:disable", "r:enable"}));
  // A component added to an inactive object waits for activation to be created.
  parent->SetActive(false);
  calls.clear();
  child->Add<Recorder>()->tag = "late";
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  // The older component was created before and is merely enabled again; the new one gets its
  // create now, followed by its enable.
  EXPECT_EQ(calls, (std::vector<std::string>{"r:enable", "late:create", "late:enable"}));
}

TEST_F(LifecycleTest, AComponentDarkBeforeItsFirstFrameGetsItOnceWhenBackAndNeverWhileDark) {
  auto* o = eng::SceneObject::Create("A");
  auto* r = o->Add<Recorder>();
  o->SetActive(false);  // dark before any frame ran
  Frames(3);
  calls.clear();
  // Back, dark and back again before the next frame: one first frame, then frames.
  o->SetActive(true);
  // These switches are reported at once, in pairs, while the first frame is still owed and is
  // given once in the next frame.
  r->SetEnabled(false);
  r->SetEnabled(true);
  Frames(1);
  std::erase(calls, "r:fixed");  // whether a fixed step fell in the frame is beside the point
  EXPECT_EQ(calls, (std::vector<std::string>{"r:enable", "r:disable", "r:enable", "r:first", "r:frame", "r:late"}));
  calls.clear();
  // The first frame has been given by now, so another trip through the dark must not bring
  // "r:first" again.
  o->SetActive(false);
  o->SetActive(true);
  Frames(1);
  std::erase(calls, "r:fixed");
  EXPECT_EQ(calls, (std::vector<std::string>{"r:disable", "r:enable", "r:frame", "r:late"}));
}

// A time scale and the number of fixed steps expected from sixty frames of 1/60 s.
struct FixedCase {
  float timeScale;
  int expectedSteps;
};

// Inherits the list clearing of LifecycleTest and adds the parameter.
class FixedStepTest : public LifecycleTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, FixedStepsFollowScaledTime) {
  auto* o = eng::SceneObject::Create("A");
  o->Add<Recorder>();
  eng::Clock::timeScale = GetParam().timeScale;
  calls.clear();
  Frames(60);  // one real second
  int fixed = 0, frames = 0;
  for (auto& c : calls) {
    // The comparison counts as 0 or 1, so this adds up the matches.
    fixed += c == "r:fixed";
    frames += c == "r:frame";
  }
  EXPECT_EQ(fixed, GetParam().expectedSteps);
  EXPECT_EQ(frames, 60);  // frames run at every time scale
}

// A fixed step is 0.02 s of scaled time: 1 / 0.02 = 50, 0.4 / 0.02 = 20, and at scale 0 no time
// builds up.
INSTANTIATE_TEST_SUITE_P(TimeScales, FixedStepTest,
                         ::testing::Values(FixedCase{1.0f, 50}, FixedCase{0.4f, 20}, FixedCase{0.0f, 0}));

TEST_F(LifecycleTest, DestroyDuringDispatchIsSafe) {
  // Destroys another object in the middle of the frame's walk over the components. The victim may
  // not get OnFrame at all, not even in that same frame, though its Recorder was added before the
  // Killer.
  class Killer : public eng::Component {
   public:
    eng::Ref<eng::SceneObject> victim;
    void OnFrame() override {
      // After the first kill the handle gives null, so later frames do nothing.
      if (auto* v = victim.Get()) eng::DestroyNow(v);
    }
  };
  auto* a = eng::SceneObject::Create("A");
  auto* b = eng::SceneObject::Create("B");
  b->Add<Recorder>();
  a->Add<Killer>()->victim = b;
  calls.clear();
  Frames(3);
  for (auto& c : calls) EXPECT_NE(c, "r:frame");
  EXPECT_EQ(eng::Scene::FindByName("B"), nullptr);
}

TEST_F(LifecycleTest, RefsDieWithTheirObject) {
  auto* o = eng::SceneObject::Create("A");
  auto* r = o->Add<Recorder>();
  eng::Ref<eng::SceneObject> ro(o);
  eng::Ref<Recorder> rc(r);
  eng::Ref<eng::SceneObject> never;
  EXPECT_TRUE(ro.IsAlive());
  EXPECT_TRUE(rc.IsAlive());
  eng::DestroyLater(o);
  EXPECT_TRUE(ro.IsAlive());  // deferred until the frame's commit point
  Frames(1);
  EXPECT_FALSE(ro.IsAlive());
  EXPECT_FALSE(rc.IsAlive());
  EXPECT_TRUE(ro == nullptr);
  // A dead handle compares equal to null, but WasSet still tells it from one that was never given
  // an object.
  EXPECT_TRUE(ro.WasSet());
  EXPECT_FALSE(never.WasSet());
  EXPECT_TRUE(never == ro);  // every dead handle equals null
  // A new object in the freed slot is not reached through the stale handle.
  auto* fresh = eng::SceneObject::Create("Fresh");
  EXPECT_NE(ro.Get(), fresh);
}

TEST_F(LifecycleTest, KeptObjectSurvivesSceneChangeAndNullParentReturnsToActiveScene) {
  auto* kept = eng::SceneObject::Create("Keeper");
  kept->Add<Recorder>();
  // Moves the object into the persistent scene, which Activate does not replace.
  eng::KeepAcrossScenes(kept);
  eng::SceneObject::Create("Doomed");
  eng::Scene::Activate(std::make_unique<eng::Scene>("Next"));
  EXPECT_EQ(eng::Scene::FindByName("Doomed"), nullptr);
  ASSERT_EQ(eng::Scene::FindByName("Keeper"), kept);
  EXPECT_EQ(kept->scene(), &eng::Scene::Persistent());
  auto* child = eng::SceneObject::Create("Child", kept);
  EXPECT_EQ(child->scene(), &eng::Scene::Persistent());
  // The cast picks the overload, since a bare nullptr would fit both an object and a transform
  // pointer. Without a parent the child leaves the persistent scene for the active one, now
  // "Next".
  child->transform.SetParent(static_cast<eng::Transform*>(nullptr));
  EXPECT_EQ(child->scene(), &eng::Scene::Active());
}

TEST_F(LifecycleTest, FindsByNamePathTypeAndParent) {
  auto* root = eng::SceneObject::Create("Root");
  // Brackets and a bar in the names show that they are ordinary characters in a path, with the
  // slash as the separator.
  auto* a = eng::SceneObject::Create("Main(Physics)", root);
  auto* b = eng::SceneObject::Create("Event|1", a);
  b->Add<Recorder>();
  EXPECT_EQ(root->transform.Find("Main(Physics)/Event|1"), &b->transform);
  EXPECT_EQ(root->transform.Find("Main(Physics)/Missing"), nullptr);
  EXPECT_NE(root->GetInChildren<Recorder>(), nullptr);
  EXPECT_EQ(b->GetInParent<Recorder>(), b->Get<Recorder>());
  a->SetActive(false);
  EXPECT_EQ(root->GetInChildren<Recorder>(), nullptr);
  // The argument true takes in inactive objects, which the plain lookup above passes over.
  EXPECT_EQ(root->GetAllInChildren<Recorder>(true).size(), 1u);
  EXPECT_EQ(eng::Scene::FindFirst<Recorder>(), nullptr);  // inactive objects are not found
  a->SetActive(true);
  EXPECT_EQ(eng::Scene::FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(a->transform.GetSiblingIndex(), 0);
}

TEST_F(LifecycleTest, KeepWorldAndKeepLocalReparenting) {
  auto* p = eng::SceneObject::Create("P");
  p->transform.SetLocalPosition({10, 0, 0});
  p->transform.SetLocalScale({2, 2, 1});
  auto* c = eng::SceneObject::Create("C");
  c->transform.SetLocalPosition({1, 1, 0});
  c->transform.SetParent(p, eng::ParentMode::KeepWorld);
  EXPECT_NEAR(c->transform.position().x, 1, 1e-5);
  // To stay at world x 1 under a parent at 10 with scale 2, the local x becomes (1 - 10) / 2 =
  // -4.5.
  EXPECT_NEAR(c->transform.localPosition.x, -4.5f, 1e-5);
  auto* d = eng::SceneObject::Create("D");
  d->transform.SetLocalPosition({1, 1, 0});
  d->transform.SetParent(p, eng::ParentMode::KeepLocal);
  // The local x of 1 is kept, so the world x is 10 + 2 * 1 = 12. Once the parent is turned by 180
  // degrees it is 10 - 2 = 8.
  EXPECT_NEAR(d->transform.position().x, 12, 1e-5);
  // A Y rotation of 180 mirrors x.
  p->transform.SetLocalRotation(eng::Quat::Euler(0, 180, 0));
  EXPECT_NEAR(d->transform.position().x, 8, 1e-4);
}

TEST(EulerTest, RoundTripsInZxyOrder) {
  const eng::Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {45, 0, 270}, {350, 100, 5}};
  for (auto e : cases) {
    eng::Quat q = eng::Quat::Euler(e);
    eng::Quat back = eng::Quat::Euler(q.EulerAngles());
    // The angles are not compared, because different triples can describe one rotation. Both
    // rotations are applied to a vector instead, with three different non-zero parts so that an
    // error about any axis shows.
    eng::Vec3 v{0.3f, 0.7f, -0.2f};
    eng::Vec3 a = q * v, b = back * v;
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
  }
}

}  // namespace
