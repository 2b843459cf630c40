#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/instance_base.hpp"
#include "game/framework/mono_update_base.hpp"
#include "game/framework/object_pool.hpp"
#include "tests/support/game_world.hpp"

namespace {

class SpineTest : public testing_support::GameWorld {
 protected:
  // Runs the game manager's fixed-step work `n` times.
  void Fixed(int n) {
    for (int i = 0; i < n; ++i) GameManager::FixedStepWork();
  }
};

struct LoopCase {
  int loopCount = 0;
  int steps = 0;
  int expectedRuns = 0;
  bool stillQueued = false;
};

TEST_F(SpineTest, DelayedActionLoopCounts) {
  // Interval 0.1 s = 5 fixed steps of 0.02 s.
  const LoopCase cases[] = {
      // n runs n times, then the entry is gone.
      {.loopCount = 3, .steps = 100, .expectedRuns = 3, .stillQueued = false},
      {.loopCount = 1, .steps = 4, .expectedRuns = 0, .stillQueued = true},     // not before its interval
      {.loopCount = -1, .steps = 52, .expectedRuns = 10, .stillQueued = true},  // without end
      // 0 becomes -1 at its first firing.
      {.loopCount = 0, .steps = 52, .expectedRuns = 10, .stillQueued = true},
      {.loopCount = -5, .steps = 52, .expectedRuns = 1, .stillQueued = false},  // below -1 runs once
  };
  for (const auto& c : cases) {
    GameManager::ResetForTests();
    int runs = 0;
    GameManager::DelayAction(
        0.1f, [&] { ++runs; }, c.loopCount);
    Fixed(c.steps);
    EXPECT_EQ(runs, c.expectedRuns) << "loop count " << c.loopCount;
    EXPECT_EQ(!GameManager::actionList().empty(), c.stillQueued) << "loop count " << c.loopCount;
  }
}

TEST_F(SpineTest, KeyedReplacementKeepsThePlaceAndRestartsTheWait) {
  // Timers are 32-bit floats counted down by 0.02 s steps, so "1 s" may take one step more.
  std::vector<std::string> ran;
  GameManager::DelayAction(1.0f, [&] { ran.push_back("first"); });
  GameManager::DelayByKeyAction("k", 1.0f, [&] { ran.push_back("old"); });
  GameManager::DelayAction(1.0f, [&] { ran.push_back("last"); });
  Fixed(30);  // 0.6 s
  GameManager::DelayByKeyAction("k", 1.0f, [&] { ran.push_back("new"); });
  EXPECT_EQ(GameManager::actionList()[1].key, "k");
  Fixed(21);  // 1.0 s from the start: the unkeyed ones fire
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
  Fixed(27);  // 0.96 s after the second call
  EXPECT_EQ(ran.size(), 2u);
  Fixed(3);  // 1 s after the second call
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "last", "new"}));
  EXPECT_TRUE(GameManager::actionList().empty());
  // The same key in both lists: neither replaces the other.
  GameManager::DelayByKeyAction("both", 1.0f, [] {});
  GameManager::DelayByKeyAction(
      "both", 10.0f, [] {}, 1, true);
  EXPECT_EQ(GameManager::actionList().size(), 1u);
  EXPECT_EQ(GameManager::oneFrameList().size(), 1u);
}

TEST_F(SpineTest, FrameListWaitsTwoFramesWhateverTheTime) {
  int runs = 0;
  GameManager::DelayByKeyAction(
      "DelayHoldj", 10.0f, [&] { ++runs; }, 2, true);
  GameManager::FrameWork();
  EXPECT_EQ(runs, 0);
  GameManager::FrameWork();
  EXPECT_EQ(runs, 1);
  GameManager::FrameWork();
  GameManager::FrameWork();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(GameManager::oneFrameList().empty());
}

TEST_F(SpineTest, NothingTimedRunsAtTimeScaleZeroButFramesGoOn) {
  auto* gm = eng::SceneObject::Create("GameManager")->Add<GameManager>();
  (void)gm;
  int timed = 0, framed = 0;
  GameManager::DelayAction(0.02f, [&] { ++timed; });
  GameManager::DelayByKeyAction(
      "f", 0, [&] { ++framed; }, 1, true);
  eng::Clock::timeScale = 0;
  Frames(30);
  EXPECT_EQ(timed, 0);
  EXPECT_EQ(framed, 1);
  eng::Clock::timeScale = 1;
  Frames(3);
  EXPECT_EQ(timed, 1);
}

TEST_F(SpineTest, ADelayedActionQueuedByAnotherWaitsForTheNextTick) {
  int inner = 0;
  GameManager::DelayAction(0.02f, [&] { GameManager::AddAction([&] { ++inner; }); });
  Fixed(1);
  EXPECT_EQ(inner, 0);
  Fixed(1);
  EXPECT_EQ(inner, 1);
}

TEST_F(SpineTest, DelayedActionsOfDestroyedOwnersAreSkipped) {
  auto* o = eng::SceneObject::Create("Owner");
  int runs = 0;
  GameManager::DelayByKeyAction(
      "BeHit0", 0.02f, [&] { ++runs; }, 1, false, o);
  eng::DestroyNow(o);
  Fixed(3);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(GameManager::actionList().empty());
}

TEST_F(SpineTest, FailingDelayedActionIsLoggedAndKeepsItsSchedule) {
  int runs = 0;
  GameManager::DelayAction(
      0.02f,
      [&] {
        ++runs;
        throw std::runtime_error("boom");
      },
      2);
  Fixed(5);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(log->Count("FixedUpdate:boom"), 2);
}

class Worker : public MonoUpdateBase<Worker> {
 public:
  int updates = 0, fixed = 0;
  void UpdateFunc() override { ++updates; }
  void FixedUpdateFunc() override { ++fixed; }
};

TEST_F(SpineTest, UpdateListsAddOnceRemoveAndSurviveFailures) {
  auto* w = eng::SceneObject::Create("W")->Add<Worker>();
  w->OnUpdateFunc(true);
  w->OnUpdateFunc(true);
  EXPECT_EQ(GameManager::updateList().size(), 1u);
  GameManager::FrameWork();
  EXPECT_EQ(w->updates, 1);
  w->OnUpdateFunc(false);
  GameManager::FrameWork();
  EXPECT_EQ(w->updates, 1);
  w->SetEnabled(false);
  w->SetEnabled(true);  // the mark is off: enabling does not bring it back
  GameManager::FrameWork();
  EXPECT_EQ(w->updates, 1);

  // A failing entry runs once, is removed and logged once; its neighbours go on.
  int after = 0, thrown = 0;
  GameManager::AddUpdate(GameAction::Once([&] {
    ++thrown;
    throw std::runtime_error("bad");
  }));
  GameManager::AddUpdate(GameAction::Once([&] { ++after; }));
  GameManager::FrameWork();
  GameManager::FrameWork();
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(log->Count("updateList:bad"), 1);

  // Work that removes itself, or an entry already run, during the pass: the entries after it
  // still run in this pass, and none runs twice.
  GameManager::updateList().clear();
  int first = 0, selfRemoving = 0;
  GameAction firstAct = GameAction::Once([&] { ++first; });
  GameAction act = GameAction::Once([&] {
    ++selfRemoving;
    GameManager::RemoveUpdate(act);
    GameManager::RemoveUpdate(firstAct);
  });
  GameManager::AddUpdate(firstAct);
  GameManager::AddUpdate(act);
  GameManager::AddUpdate(GameAction::Once([&] { ++after; }));
  after = 0;
  GameManager::FrameWork();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(selfRemoving, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(GameManager::updateList().size(), 1u);
  GameManager::FrameWork();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(after, 2);

  // The fixed-step list: an entry removing the one after it and then itself, and one removing
  // itself after it failed. The rest runs once per step.
  GameManager::fixedUpdateList().clear();
  int last = 0, failing = 0;
  GameAction skipped = GameAction::Once([&] { ADD_FAILURE() << "a removed entry ran"; });
  GameAction remover = GameAction::Once([&] {
    GameManager::RemoveFixedUpdate(skipped);
    GameManager::RemoveFixedUpdate(remover);
  });
  GameAction failer = GameAction::Once([&] {
    ++failing;
    GameManager::RemoveFixedUpdate(failer);
    throw std::runtime_error("gone");
  });
  GameManager::AddFixedUpdate(remover);
  GameManager::AddFixedUpdate(skipped);
  GameManager::AddFixedUpdate(failer);
  GameManager::AddFixedUpdate(GameAction::Once([&] { ++last; }));
  GameManager::FixedStepWork();
  GameManager::FixedStepWork();
  EXPECT_EQ(failing, 1);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(log->Count("fixedUpdateList:gone"), 1);
  EXPECT_EQ(GameManager::fixedUpdateList().size(), 1u);
}

TEST_F(SpineTest, FixedWorkRegisteredWhileDisabledStillUnwindsOnDestroy) {
  auto* o = eng::SceneObject::Create("W");
  auto* w = o->Add<Worker>();
  w->SetEnabled(false);
  w->OnFixedUpdateFunc(true);  // both marked pieces of work are added although disabled
  Fixed(1);
  EXPECT_EQ(w->fixed, 1);
  eng::DestroyNow(o);
  EXPECT_TRUE(GameManager::fixedUpdateList().empty());
}

class AutoMade : public InstanceBase<AutoMade> {
 public:
  static inline int hookRuns = 0;
  bool init() override {
    ++hookRuns;
    eng::SceneObject::Create("AutoMade")->Add<AutoMade>();
    return true;
  }
};
class NeverMade : public InstanceBase<NeverMade> {};

TEST_F(SpineTest, SingletonLookupAndAutoCreation) {
  AutoMade::hookRuns = 0;
  AutoMade* a = AutoMade::instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AutoMade::instance(), a);
  EXPECT_EQ(AutoMade::hookRuns, 1);
  eng::DestroyNow(a->sceneObject());
  AutoMade* b = AutoMade::instance();  // the hook returned true: creation stays possible
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(AutoMade::hookRuns, 2);

  NeverMade::isAutoCreate = true;
  EXPECT_EQ(NeverMade::instance(), nullptr);
  EXPECT_FALSE(NeverMade::isAutoCreate);
  auto* placed = eng::SceneObject::Create("N")->Add<NeverMade>();
  EXPECT_EQ(NeverMade::instance(), placed);  // found by the next read

  Worker::isAutoCreate = true;
  EXPECT_EQ(Worker::instance(), nullptr);
  EXPECT_FALSE(Worker::isAutoCreate);
}

TEST_F(SpineTest, CompletionsComeBackFromAWorkerThread) {
  std::vector<int> order;
  auto first = CallBackManager::AddCallBack([&](CallData&) { order.push_back(1); });
  auto second = CallBackManager::AddCallBack([&](CallData&) { order.push_back(2); });
  auto never = CallBackManager::AddCallBack([&](CallData&) { order.push_back(3); });
  int delayed = 0;
  GameManager::AddAction([&] { order.push_back(delayed = 9); });
  std::thread worker([first, second] {
    first->isEnd.store(true, std::memory_order_release);
    second->isEnd.store(true, std::memory_order_release);
  });
  worker.join();
  Fixed(1);
  // Completions run first in the fixed step, in registration order, before delayed actions.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 9}));
  Fixed(998);
  EXPECT_EQ(CallBackManager::delegates().size(), 1u);
  Fixed(1);
  EXPECT_TRUE(CallBackManager::delegates().empty());
  never->isEnd = true;
  Fixed(1);
  EXPECT_EQ(order.size(), 3u);
}

class Bullet : public eng::Component {
 public:
  int hits = 0;  // working state the pool must keep
};

class PoolTest : public SpineTest {
 protected:
  void SetUp() override {
    SpineTest::SetUp();
    if (!eng::TypeRegistry::Find("Bullet")) eng::TypeRegistry::Register<Bullet>("Bullet");  // once per process
    root = tempDir / "content";
    eng::Assets::SetRoots({root});
    std::filesystem::create_directories(root / "Prefabs");
    std::ofstream(root / "Prefabs/Kunai_1.json") << R"({"name":"Kunai_1","components":[{"type":"Bullet"}]})";
    std::ofstream(root / "Prefabs/Shrink.json") << R"({"name":"Shrink","scale":[0,0,0]})";
    ObjectPool::init(nullptr);  // no GameManager: the root is made, the map stays ours
    ObjectPool::nameDic.Clear();
    ObjectPool::nameDic.Add("kunai_1", "Prefabs/Kunai_1");
    ObjectPool::nameDic.Add("shrink", "Prefabs/Shrink");
    for (int i = 0; i < 60; ++i) ObjectPool::nameDic.Add("k" + std::to_string(i), "Prefabs/Kunai_1");
  }
  std::filesystem::path root;
};

TEST_F(PoolTest, ReuseKeepsWorkingStateAndParents) {
  auto* parent = eng::SceneObject::Create("Parent");
  auto* a = ObjectPool::Instantiate("Kunai_1");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "Kunai_1(Clone)");
  a->Get<Bullet>()->hits = 7;
  ObjectPool::Return(a);
  ObjectPool::Return(a);  // twice files it once
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_EQ(ObjectPool::pool.Find("Kunai_1(Clone)")->size(), 1u);
  auto* b = ObjectPool::Instantiate("Kunai_1", parent);
  EXPECT_EQ(b, a);
  EXPECT_TRUE(b->IsActiveInTree());
  EXPECT_EQ(b->parent(), parent);
  EXPECT_EQ(b->Get<Bullet>()->hits, 7);
  // Another letter case finds the template but never the pooled objects.
  ObjectPool::Return(b);
  auto* c = ObjectPool::Instantiate("KUNAI_1");
  EXPECT_NE(c, b);
}

TEST_F(PoolTest, AReserveCountsObjectsInUseAndMakesOnlyTheMissingOnesIdle) {
  auto* first = ObjectPool::Instantiate("Kunai_1");
  ObjectPool::Return(first);
  ObjectPool::Reserve("Kunai_1", 3);  // the idle one counts
  const auto* idle = ObjectPool::pool.Find("Kunai_1(Clone)");
  ASSERT_NE(idle, nullptr);
  ASSERT_EQ(idle->size(), 3u);
  std::vector<eng::SceneObject*> made;
  for (const auto& r : *idle) {
    ASSERT_TRUE(r.IsAlive());
    EXPECT_FALSE(r.Get()->IsActiveSelf());
    EXPECT_EQ(r.Get()->parent(), ObjectPool::objectPool.Get());
    made.push_back(r.Get());
  }
  // All three in use: nothing more is made, and each came from the reserve.
  const std::vector<eng::SceneObject*> out{ObjectPool::Instantiate("Kunai_1"), ObjectPool::Instantiate("Kunai_1"),
                                           ObjectPool::Instantiate("Kunai_1")};
  for (eng::SceneObject* o : out) EXPECT_NE(std::find(made.begin(), made.end(), o), made.end());
  ObjectPool::Reserve("Kunai_1", 3);
  EXPECT_TRUE(idle->empty());
  // One destroyed with whatever held it is made again; the two in use still count.
  eng::DestroyNow(out[1]);
  ObjectPool::Reserve("Kunai_1", 3);
  EXPECT_EQ(idle->size(), 1u);
  ObjectPool::Reserve("Missing", 2);
  EXPECT_TRUE(log->HasError("找不到预制件"));
}

TEST_F(PoolTest, ReservesAskedOneAtATimeFollowTheUsersThereAre) {
  // Waves of users, each asking for two and giving them back when it goes: the kind holds what
  // one wave needs, however many waves came before; an ask from before a Clear is not given back.
  for (int wave = 0; wave < 5; ++wave) {
    ObjectPool::ReserveMore("Kunai_1", 2);
    ObjectPool::ReserveMore("Kunai_1", 2);
    ObjectPool::ReleaseMore("Kunai_1", 2, ObjectPool::clears);
    ObjectPool::ReleaseMore("Kunai_1", 2, ObjectPool::clears);
  }
  const auto* idle = ObjectPool::pool.Find("Kunai_1(Clone)");
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->size(), 4u);
  const int before = ObjectPool::clears;
  ObjectPool::Clear();
  ObjectPool::ReserveMore("Kunai_1", 3);
  ObjectPool::ReleaseMore("Kunai_1", 3, before);
  ObjectPool::ReserveMore("Kunai_1", 1);
  idle = ObjectPool::pool.Find("Kunai_1(Clone)");
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->size(), 4u);
}

TEST_F(PoolTest, ZeroScaleTemplatesKeepStartingShrunk) {
  auto* s = ObjectPool::Instantiate("Shrink");
  EXPECT_EQ(s->transform.localScale, (eng::Vec3{0, 0, 0}));
  ObjectPool::Return(s);
  EXPECT_EQ(ObjectPool::Instantiate("Shrink")->transform.localScale, (eng::Vec3{0, 0, 0}));
  auto* k = ObjectPool::Instantiate("Kunai_1");
  k->transform.SetLocalScale({0, 0, 0});
  ObjectPool::Return(k);
  EXPECT_EQ(ObjectPool::Instantiate("Kunai_1")->transform.localScale, (eng::Vec3{1, 1, 1}));
}

TEST_F(PoolTest, FiftiethKindEvictsTheSmallestOtherKind) {
  for (int i = 0; i < 49; ++i) {
    auto* o = ObjectPool::Instantiate("k" + std::to_string(i));
    o->name = "kind" + std::to_string(i);
    ObjectPool::Return(o);
    if (i != 3) {  // every kind but kind3 gets a second idle object
      auto* extra = ObjectPool::Instantiate("k" + std::to_string(i));
      extra->name = "kind" + std::to_string(i);
      ObjectPool::Return(extra);
    }
  }
  EXPECT_EQ(ObjectPool::pool.size(), 49u);
  auto* last = ObjectPool::Instantiate("k49");
  last->name = "kind49";
  ObjectPool::Return(last);
  EXPECT_EQ(ObjectPool::pool.size(), 49u);
  EXPECT_FALSE(ObjectPool::pool.ContainsKey("kind3"));
  EXPECT_TRUE(ObjectPool::pool.ContainsKey("kind49"));
}

TEST_F(PoolTest, MissingTemplatesAndDestroyedIdleObjects) {
  EXPECT_EQ(ObjectPool::Instantiate("Nothing_Here"), nullptr);
  EXPECT_TRUE(log->HasError("找不到预制件：nothing_here"));
  auto* a = ObjectPool::Instantiate("Kunai_1");
  ObjectPool::Return(a);
  eng::DestroyNow(a);
  auto* b = ObjectPool::Instantiate("Kunai_1");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
}

}  // namespace
