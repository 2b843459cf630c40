// Closing a scene: the order of the destroy hooks, what a hook sees of the scene while it is
// being closed, and what hooks may do to it (keep, destroy, spawn, reorder) as it closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "tests/support/headless_world.hpp"

namespace {

// One log for the recorders and the routine frame guards, so their relative order can be compared.
// It is global and must be cleared before the act under test, or setup entries would mix with the
// expected ones.
std::vector<std::string> calls;

class Recorder : public eng::Component {
 public:
  std::string tag = "r";
  std::function<void()> onDestroyed;
  void OnCreate() override { calls.push_back(tag + ":create"); }
  void OnEnabled() override { calls.push_back(tag + ":enable"); }
  void OnDisabled() override { calls.push_back(tag + ":disable"); }
  // The entry is logged before the extra hook runs, so whatever that hook destroys or spawns is
  // logged after it.
  void OnDestroyed() override {
    calls.push_back(tag + ":destroy");
    if (onDestroyed) onDestroyed();
  }
};

// The tag is set after Add returns, so a hook that runs inside Add logs the default tag "r". Tests
// that need the right tag on creation add the recorder to an inactive object first.
Recorder* Record(eng::SceneObject* o, std::string tag) {
  auto* r = o->Add<Recorder>();
  r->tag = std::move(tag);
  return r;
}

// The names of the roots of `scene` of `scene`, in order.
std::string RootNames(const eng::Scene& scene) {
  std::string out;
  for (const auto& r : scene.roots()) out += (out.empty() ? "" : " ") + r->name;
  return out;
}

class SceneTeardownTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    calls.clear();
  }
  // Making another scene active is what closes the current one.
  static void Close() { eng::Scene::Activate(std::make_unique<eng::Scene>("Next")); }
};

// The walk is depth first: both components of A, then A1 with its own child A1x, and only then A2.
TEST_F(SceneTeardownTest, RootsCloseInOrderEachParentBeforeItsChildren) {
  auto* a = eng::SceneObject::Create("A");
  Record(a, "a1");
  Record(a, "a2");
  auto* a1 = eng::SceneObject::Create("A1", a);
  Record(a1, "c1");
  Record(eng::SceneObject::Create("A1x", a1), "x");
  Record(eng::SceneObject::Create("A2", a), "c2");
  auto* b = eng::SceneObject::Create("B");
  // B is inactive before its recorder is added, and C's recorder is switched off below. Neither
  // has a disable left to report when the scene closes, but both still get their destroy.
  b->SetActive(false);
  Record(b, "b");
  auto* c = eng::SceneObject::Create("C");
  Record(c, "c")->SetEnabled(false);
  Record(eng::SceneObject::Create("D"), "d");
  calls.clear();
  Close();
  const std::vector<std::string> expected = {"a1:disable", "a1:destroy", "a2:disable", "a2:destroy", "c1:disable",
                                             "c1:destroy", "x:disable",  "x:destroy",  "c2:disable", "c2:destroy",
                                             "b:destroy",  "c:destroy",  "d:disable",  "d:destroy"};
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(eng::Scene::Active().roots().empty());
}

TEST_F(SceneTeardownTest, AHookSeesTheRootsNotYetClosedWithItsOwnFirst) {
  std::vector<std::string> seen;
  for (const char* name : {"R0", "R1", "R2", "R3"}) {
    auto* o = eng::SceneObject::Create(name);
    auto* kid = eng::SceneObject::Create(std::string(name) + "k", o);
    for (eng::SceneObject* at : {o, kid}) {
      // The object pointer is captured by value because the loop variable changes; the list is
      // captured by reference and outlives the close.
      Record(at, at->name)->onDestroyed = [&seen, at] {
        eng::Scene& scene = *at->scene();
        std::string line = at->name + ": " + RootNames(scene);
        // The trees are two levels deep, so the parent, where there is one, is the root.
        eng::SceneObject* root = at->parent() ? at->parent() : at;
        line += " | index " + std::to_string(root->transform.GetSiblingIndex());
        for (const char* find : {"R0", "R1", "R2", "R3"})
          if (eng::Scene::FindByName(find)) line += std::string(" ") + find;
        // There are 8 recorders. In R0's hook its own is already out, leaving 7, and R0k still
        // sees 7. Once R0 has left the scene 6 remain, so R1's hook sees 5.
        line += " | live " + std::to_string(eng::World::LiveComponents().size());
        seen.push_back(line);
      };
    }
  }
  Close();
  // The live list is collected again once a root has left the scene, not as each component in
  // it goes dark.
  const std::vector<std::string> expected = {
      "R0: R0 R1 R2 R3 | index 0 R0 R1 R2 R3 | live 7",
      "R0k: R0 R1 R2 R3 | index 0 R0 R1 R2 R3 | live 7",
      "R1: R1 R2 R3 | index 0 R1 R2 R3 | live 5",
      "R1k: R1 R2 R3 | index 0 R1 R2 R3 | live 5",
      "R2: R2 R3 | index 0 R2 R3 | live 3",
      "R2k: R2 R3 | index 0 R2 R3 | live 3",
      "R3: R3 | index 0 R3 | live 1",
      "R3k: R3 | index 0 R3 | live 1",
  };
  EXPECT_EQ(seen, expected);
}

// The close takes whichever root is first at the time, not a list fixed at the start. After R0's
// hook the order left is R5, R1, R4, R6; R1's hook then appends Spawned, which closes after R6.
TEST_F(SceneTeardownTest, HooksMayKeepDestroySpawnAndReorderRootsWhileTheSceneCloses) {
  std::vector<eng::SceneObject*> r;
  for (int i = 0; i < 7; ++i) {
    r.push_back(eng::SceneObject::Create("R" + std::to_string(i)));
    Record(r.back(), "r" + std::to_string(i));
  }
  // A handle rather than a raw pointer, since the test asks after the close whether the object
  // still lives.
  eng::Ref<eng::SceneObject> spawned;
  r[0]->Get<Recorder>()->onDestroyed = [&] {
    eng::KeepAcrossScenes(r[2]);         // a later root is kept: it survives
    // This runs to its end inside R0's hook, so R3's entries come straight after r0:destroy and do
    // not appear again later.
    eng::DestroyNow(r[3]);               // a later root is destroyed now, once
    r[5]->transform.SetSiblingIndex(0);  // a later root moved to the front closes next
  };
  r[1]->Get<Recorder>()->onDestroyed = [&] {
    auto* s = eng::SceneObject::Create("Spawned");  // in the closing scene: closes with it, last
    // While the object is inactive its recorder's create and enable hooks wait, so they log under
    // "s" once it is activated.
    s->SetActive(false);
    Record(s, "s");
    s->SetActive(true);
    spawned = s;
  };
  r[6]->Get<Recorder>()->onDestroyed = [&] { eng::KeepAcrossScenes(r[6]); };  // too late to keep
  eng::Ref<eng::SceneObject> kept(r[2]);
  calls.clear();
  Close();
  const std::vector<std::string> expected = {
      "r0:disable", "r0:destroy", "r3:disable", "r3:destroy", "r5:disable", "r5:destroy", "r1:disable", "r1:destroy",
      "s:create",   "s:enable",   "r4:disable", "r4:destroy", "r6:disable", "r6:destroy", "s:disable",  "s:destroy"};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(spawned.IsAlive());
  ASSERT_TRUE(kept.IsAlive());
  EXPECT_TRUE(kept->IsActiveInTree());
  // R6 asked to be kept from its own destroy hook and must not turn up here.
  EXPECT_EQ(RootNames(eng::Scene::Persistent()), "R2");
  EXPECT_TRUE(eng::Scene::Active().roots().empty());
  EXPECT_EQ(eng::Scene::FindByName("R2"), r[2]);
}

TEST_F(SceneTeardownTest, EveryRefDiesAndEverySlotIsFreedButTheKeptOnes) {
  // Taken before the test creates anything, so the later counts are compared with what the fixture
  // itself holds.
  const std::size_t before = eng::HandleTable::LiveCount();
  std::vector<eng::Ref<eng::SceneObject>> objects;
  std::vector<eng::Ref<Recorder>> components;
  for (int i = 0; i < 50; ++i) {
    auto* o = eng::SceneObject::Create("O");
    // Each O has three children, and all four objects carry a recorder: 4 objects and 4 components
    // a round, 400 slots over the 50 rounds.
    for (int k = 0; k < 3; ++k) components.emplace_back(Record(eng::SceneObject::Create("K", o), "k"));
    components.emplace_back(Record(o, "o"));
    objects.emplace_back(o);
  }
  auto* keeper = eng::SceneObject::Create("Keeper");
  Record(keeper, "keeper");
  eng::KeepAcrossScenes(keeper);
  Close();
  for (auto& o : objects) EXPECT_FALSE(o.IsAlive());
  for (auto& c : components) EXPECT_FALSE(c.IsAlive());
  // Destroyed objects may still be waiting in the graveyard, so it is emptied before the slots are
  // counted.
  eng::World::FreeGraveyard();
  EXPECT_EQ(eng::HandleTable::LiveCount(), before + 2);  // the keeper and its recorder
  EXPECT_EQ(eng::Scene::FindByName("Keeper"), keeper);
  // Unlike activating a new scene, this closes the kept set too, so the last two slots go as well.
  eng::Scene::ResetAll();
  EXPECT_EQ(eng::HandleTable::LiveCount(), before);
}

TEST_F(SceneTeardownTest, AParentClosesItsChildrenInOrderAndAChildMayDestroyALaterSibling) {
  auto* p = eng::SceneObject::Create("P");
  Record(p, "p");
  std::vector<eng::SceneObject*> kids;
  for (int i = 0; i < 5; ++i) {
    kids.push_back(eng::SceneObject::Create("K" + std::to_string(i), p));
    Record(kids.back(), "k" + std::to_string(i));
  }
  std::string siblings;
  // K3 goes at once, between K1 and K2, and the parent must not close it a second time when its
  // turn would come.
  kids[1]->Get<Recorder>()->onDestroyed = [&] { eng::DestroyNow(kids[3]); };
  kids[4]->Get<Recorder>()->onDestroyed = [&] {
    // Children closed by the parent's own walk stay listed but marked destroyed, while K3,
    // destroyed by itself, has left the list. K4 is still in its hook and not yet marked, hence
    // the plus.
    for (const auto& k : p->children()) siblings += k->name + (k->IsDestroyed() ? "- " : "+ ");
  };
  calls.clear();
  eng::DestroyNow(p);
  const std::vector<std::string> expected = {"p:disable",  "p:destroy",  "k0:disable", "k0:destroy",
                                             "k1:disable", "k1:destroy", "k3:disable", "k3:destroy",
                                             "k2:disable", "k2:destroy", "k4:disable", "k4:destroy"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(siblings, "K0- K1- K2- K4+ ");
  EXPECT_TRUE(eng::Scene::Active().roots().empty());
}

// Says when its routine's frame goes, which is when the routine is stopped.
struct FrameGuard {
  std::string name;
  // A coroutine's locals die with its frame, whether it ran to its end or was stopped at a wait,
  // so this logs both cases.
  ~FrameGuard() { calls.push_back(name + ":frame-gone"); }
};

class Runner : public eng::Component {
 public:
  eng::Routine Forever(std::string name) {
    // The guard is built inside the body, so it exists only once the routine has been started.
    FrameGuard guard{std::move(name)};
    for (;;) co_await eng::NextFrame();
  }
  eng::Routine Once(std::string name) {
    FrameGuard guard{std::move(name)};
    co_await eng::NextFrame();
  }
};

TEST_F(SceneTeardownTest, EachRoutineStopsWithItsHostAsTheSceneCloses) {
  std::vector<Runner*> hosts;
  hosts.reserve(4);
  for (int i = 0; i < 4; ++i) hosts.push_back(eng::SceneObject::Create("R" + std::to_string(i))->Add<Runner>());
  // It sits under the second host, so that root holds a live runner and one whose routine was
  // dropped.
  auto* idle = eng::SceneObject::Create("Idle", hosts[1]->sceneObject())->Add<Runner>();
  hosts[0]->StartRoutine(hosts[0]->Forever("r0"));
  hosts[1]->StartRoutine(hosts[1]->Once("r1-once"));  // ends on its own before the close
  hosts[2]->StartRoutine(hosts[2]->Forever("r2a"));
  hosts[2]->StartRoutine(hosts[2]->Forever("r2b"));
  idle->StartRoutine(idle->Forever("idle"));
  idle->sceneObject()->SetActive(false);  // its routine is dropped at the next tick
  Frames(2);
  hosts[1]->StartRoutine(hosts[1]->Forever("r1"));  // hosts again after its first ended
  hosts[3]->StartRoutine(hosts[3]->Forever("r3"));
  // The five are r0, r2a, r2b, r1 and r3; r1-once has ended and the inactive object's routine is
  // gone.
  EXPECT_EQ(eng::Routines::Count(), 5u);
  // Drops the frame-gone entries of the two routines that went before the close.
  calls.clear();
  Close();
  // The order follows the hosts, not the starts: r1 was started after r2a and r2b, yet its frame
  // goes before theirs. Two routines on one host go in the order they were started.
  const std::vector<std::string> expected = {"r0:frame-gone", "r1:frame-gone", "r2a:frame-gone", "r2b:frame-gone",
                                             "r3:frame-gone"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(eng::Routines::Count(), 0u);
}

TEST_F(SceneTeardownTest, ResettingClosesTheActiveSceneThenTheKeptSet) {
  Record(eng::SceneObject::Create("A"), "a");
  auto* kept = eng::SceneObject::Create("Kept");
  Record(kept, "kept");
  eng::KeepAcrossScenes(kept);
  // B is created after the kept object but closes before it, since the kept set waits for the
  // whole active scene.
  Record(eng::SceneObject::Create("B"), "b");
  calls.clear();
  eng::Scene::ResetAll();
  const std::vector<std::string> expected = {"a:disable", "a:destroy",    "b:disable",
                                             "b:destroy", "kept:disable", "kept:destroy"};
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(eng::Scene::Persistent().roots().empty());
}

}  // namespace
