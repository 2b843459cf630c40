#include "engine/core/world.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <string>

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scratch.hpp"

namespace eng {
namespace {

struct State {
  std::map<FramePhase, std::vector<std::function<void()>>> hooks;
  std::vector<Ref<Component>> firstFrame;
  std::vector<Ref<SceneObject>> destroyQueue;
  std::vector<std::unique_ptr<SceneObject>> buriedObjects;
  std::vector<std::unique_ptr<Component>> buriedComponents;
  std::vector<Component*> live;
  // The live list with each one's order and place, sorted without a temporary buffer: the list
  // is collected again whenever an object comes or goes, which a fight does every step.
  struct Ordered {
    int order;
    std::size_t at;
    Component* c;
  };
  std::vector<Ordered> liveOrder;
  bool liveDirty = true;
  std::uint64_t liveGeneration = 0;
  ScratchLists<Component*> snapshots;
  // A failure that repeats every frame is logged once per component and hook.
  std::set<std::pair<std::uint32_t, std::string>> reported;
};

// Never destroyed, for the same reason as the handle table.
State& S() {
  static State* s = new State;
  return *s;
}

void CollectLive(SceneObject& o, std::vector<Component*>& out) {
  if (o.IsDestroyed() || !o.IsActiveInTree()) return;
  for (auto& c : o.components())
    if (c->Life().live && !c->IsDestroyed()) out.push_back(c.get());
  for (auto& k : o.children()) CollectLive(*k, out);
}

void AssertMainThread() { ENG_ASSERT(IsMainThread(), "scene hooks run on the main thread only"); }

template <class F>
void Dispatch(const char* hook, F call) {
  AssertMainThread();
  // Snapshot: callees may create, destroy, enable or disable anything.
  auto list = S().snapshots.Take();
  CopyKeepingRoom(*list, World::LiveComponents());
  for (Component* c : *list) {
    if (c->IsDestroyed() || !c->Life().live) continue;
    World::SafeCall(c, hook, [&] { call(c); });
  }
}

}  // namespace

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) { S().hooks[phase].push_back(std::move(hook)); }

void World::RunPhase(FramePhase phase) {
  AssertMainThread();
  auto it = S().hooks.find(phase);
  if (it == S().hooks.end()) return;
  for (auto& h : it->second) h();
}

void World::QueueFirstFrame(Component* c) { S().firstFrame.emplace_back(c); }

void World::RunFirstFrames() {
  AssertMainThread();
  // OnFirstFrame may make more components live; they get theirs in the same pass.
  for (std::size_t i = 0; i < S().firstFrame.size(); ++i) {
    Component* c = S().firstFrame[i].Get();
    if (!c || c->Life().started || !c->Life().live) continue;
    c->Life().started = true;
    SafeCall(c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
  }
  // Ones gone dark before their first frame are dropped too: going live queues them again, and
  // pooled objects lying idle would otherwise be looked at twice a frame for as long as they lie.
  std::erase_if(S().firstFrame, [](const Ref<Component>& r) {
    Component* c = r.Get();
    return !c || c->Life().started || !c->Life().live;
  });
}

void World::DispatchFixedStep() {
  Dispatch("OnFixedStep", [](Component* c) { c->OnFixedStep(); });
}
void World::DispatchFrame() {
  Dispatch("OnFrame", [](Component* c) { c->OnFrame(); });
}
void World::DispatchLateFrame() {
  Dispatch("OnLateFrame", [](Component* c) { c->OnLateFrame(); });
}

void World::QueueDestroy(SceneObject* o) { S().destroyQueue.emplace_back(o); }

void World::CommitDestroys() {
  AssertMainThread();
  auto queue = std::move(S().destroyQueue);
  S().destroyQueue.clear();
  for (auto& r : queue)
    if (SceneObject* o = r.Get()) DestroyNow(o);
}

void World::Bury(std::unique_ptr<SceneObject> o) { S().buriedObjects.push_back(std::move(o)); }
void World::Bury(std::unique_ptr<Component> c) { S().buriedComponents.push_back(std::move(c)); }

void World::FreeGraveyard() {
  AssertMainThread();
  // Freeing may run destructors that bury more; loop until quiet.
  while (!S().buriedObjects.empty() || !S().buriedComponents.empty()) {
    auto objects = std::move(S().buriedObjects);
    auto components = std::move(S().buriedComponents);
    S().buriedObjects.clear();
    S().buriedComponents.clear();
    components.clear();
    objects.clear();
  }
}

void World::MarkStructureChanged() { S().liveDirty = true; }

const std::vector<Component*>& World::LiveComponents() {
  State& s = S();
  if (!s.liveDirty) return s.live;
  s.live.clear();
  for (Scene* scene : Scene::Loaded()) {
    // The stored list, as a hook may ask while its scene closes (see Scene::StoredRootsInternal).
    const auto& roots = scene->StoredRootsInternal();
    for (std::size_t i = scene->FirstOpenRootInternal(); i < roots.size(); ++i) CollectLive(*roots[i], s.live);
  }
  // Room for every component known to exist that has been live: idle ones coming back (pooled
  // effects) find it. A half more, as new ones come.
  for (Component* c : s.live) c->NoteSeenLiveInternal();
  if (const std::size_t known = Component::KnownLiveInternal(); s.live.capacity() < known) {
    s.live.reserve(known + known / 2);
    s.liveOrder.reserve(known + known / 2);
  }
  // By execution order, keeping the tree order among equals.
  s.liveOrder.clear();
  for (std::size_t i = 0; i < s.live.size(); ++i) s.liveOrder.push_back({s.live[i]->ExecutionOrder(), i, s.live[i]});
  std::sort(s.liveOrder.begin(), s.liveOrder.end(), [](const State::Ordered& a, const State::Ordered& b) {
    return a.order != b.order ? a.order < b.order : a.at < b.at;
  });
  for (std::size_t i = 0; i < s.live.size(); ++i) s.live[i] = s.liveOrder[i].c;
  s.liveDirty = false;
  ++s.liveGeneration;
  return s.live;
}

std::uint64_t World::LiveGeneration() {
  LiveComponents();  // collect first if stale
  return S().liveGeneration;
}

namespace {

std::vector<void (*)()>& LiveCollectors() {
  static std::vector<void (*)()> collectors;
  return collectors;
}

}  // namespace

unsigned World::NextLiveKind(void (*collect)()) {
  static unsigned next = 0;
  ENG_ASSERT(next < 64, "more typed live lists than a component can remember");
  LiveCollectors().push_back(collect);
  return next++;
}

void World::NoteLive() {
  LiveComponents();
  for (void (*collect)() : LiveCollectors()) collect();
}

void World::ReportFailure(Component* c, const char* hook, const std::exception_ptr& error) {
  std::string what = "unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {}
  auto key = std::make_pair(c->Handle().index, std::string(hook));
  if (S().reported.insert(key).second) LogError(std::string(hook) + " of " + c->TypeName() + ": " + what);
}

void World::ResetForTests() {
  S().firstFrame.clear();
  S().destroyQueue.clear();
  S().reported.clear();
  S().liveDirty = true;
}

}  // namespace eng
