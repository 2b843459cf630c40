#include "game/framework/game_manager.hpp"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/system_save.hpp"

std::vector<GameAction>& GameManager::updateList() {
  static std::vector<GameAction> list;
  return list;
}
std::vector<GameAction>& GameManager::fixedUpdateList() {
  static std::vector<GameAction> list;
  return list;
}
std::vector<GameManager::DelayActionData>& GameManager::actionList() {
  static std::vector<DelayActionData> list;
  return list;
}
std::vector<GameManager::DelayActionData>& GameManager::oneFrameList() {
  static std::vector<DelayActionData> list;
  return list;
}

GameManager::Hooks& GameManager::hooks() {
  static Hooks lists;
  return lists;
}

GameManager* GameManager::instance() {
  // Asked every frame: search the scenes again only when what is live in them has changed.
  static eng::Ref<GameManager> cached;
  static std::uint64_t generation = 0;
  if (generation != eng::World::LiveGeneration()) {
    cached = eng::Scene::FindFirst<GameManager>();
    generation = eng::World::LiveGeneration();
  }
  return cached.Get();
}

void GameManager::AddUpdate(const GameAction& action) {
  auto& l = updateList();
  if (std::find(l.begin(), l.end(), action) == l.end()) l.push_back(action);
}
void GameManager::AddFixedUpdate(const GameAction& action) {
  auto& l = fixedUpdateList();
  if (std::find(l.begin(), l.end(), action) == l.end()) l.push_back(action);
}
namespace {

/// A pass over an update list in progress. Passes are chained on the stack (one list's work may
/// run another's pass), so a removal can fix up the place of every pass over that list.
struct ListPass {
  const std::vector<GameAction>* list = nullptr;
  std::size_t current = 0;  // the entry running now; kGone once it was removed
  std::size_t next = 0;     // the entry to run after it
  ListPass* outer = nullptr;
  static constexpr std::size_t kGone = static_cast<std::size_t>(-1);
};
ListPass* innermostPass = nullptr;

/// Removes entry `index`, keeping every running pass over the list on the entries it has not run.
void EraseAt(std::vector<GameAction>& list, std::size_t index) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  for (ListPass* p = innermostPass; p; p = p->outer) {
    if (p->list != &list) continue;
    if (index < p->next) --p->next;
    if (p->current == index)
      p->current = ListPass::kGone;
    else if (p->current != ListPass::kGone && index < p->current)
      --p->current;
  }
}

void Remove(std::vector<GameAction>& list, const GameAction& action) {
  if (auto it = std::find(list.begin(), list.end(), action); it != list.end())
    EraseAt(list, static_cast<std::size_t>(it - list.begin()));
}

}  // namespace

void GameManager::RemoveUpdate(const GameAction& action) { Remove(updateList(), action); }
void GameManager::RemoveFixedUpdate(const GameAction& action) { Remove(fixedUpdateList(), action); }

void GameManager::DelayAction(float time, std::function<void()> action, int loopCount, eng::EngineObject* owner) {
  DelayActionData d(std::move(action), time, loopCount);
  d.owner = owner;
  d.hasOwner = owner != nullptr;
  actionList().push_back(std::move(d));
}

void GameManager::DelayByKeyAction(const std::string& key, float time, std::function<void()> action, int loopCount,
                                   bool isOneFrame, eng::EngineObject* owner) {
  auto& list = isOneFrame ? oneFrameList() : actionList();
  DelayActionData d(std::move(action), isOneFrame ? 2.0f : time, loopCount);
  d.owner = owner;
  d.hasOwner = owner != nullptr;
  for (auto& e : list)
    if (e.key == key) {
      // In place, the key kept: a key replaced every frame copies no text.
      d.key = std::move(e.key);
      e = std::move(d);
      return;
    }
  d.key = key;
  list.push_back(std::move(d));
}

void GameManager::AddAction(std::function<void()> action) { actionList().emplace_back(std::move(action), 0.0f, 1); }

void GameManager::RemoveActionByKey(const std::string& key) {
  auto& l = actionList();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->key == key) {
      l.erase(it);
      return;
    }
}

namespace {

void Run(const HookList<void (*)()>& list) {
  for (const auto& hook : list) hook.run();
}

}  // namespace

void GameManager::LoadSceneClaer() { Run(hooks().sceneClear); }

void GameManager::TrapUpdate() { Run(hooks().trapUpdate); }

void GameManager::RunUpdateList(std::vector<GameAction>& list, const char* prefix) {
  // Indices read again each time: work appended during the pass runs in it, and a removal during
  // the pass (through RemoveUpdate/RemoveFixedUpdate) neither skips nor repeats an entry.
  ListPass pass{&list, 0, 0, innermostPass};
  innermostPass = &pass;
  while (pass.next < list.size()) {
    const std::size_t i = pass.next;
    if (list[i].IsTargetGone() || !list[i].run) {
      EraseAt(list, i);
      continue;
    }
    pass.current = i;
    pass.next = i + 1;
    // Copy: the work may add or remove list entries while it runs.
    std::function<void()> run = list[i].run;
    try {
      run();
    } catch (...) {
      std::string message = eng::ExceptionText(std::current_exception());
      if (pass.current != ListPass::kGone && pass.current < list.size()) EraseAt(list, pass.current);
      eng::LogError(std::string(prefix) + message);
    }
  }
  innermostPass = pass.outer;
}

void GameManager::TickDelayList(std::vector<DelayActionData>& list, float step) {
  std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= list.size()) {
      eng::LogError("FixedUpdate: delayed actions were removed during the tick");
      return;
    }
    DelayActionData& e = list[i];
    if (!e.action || (e.hasOwner && !e.owner.IsAlive())) {
      // Work whose object is gone is dropped; the others still run this tick.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      --n;
      continue;
    }
    e.time -= step;
    if (e.time > 0) continue;
    if (e.loopCount != -1) --e.loopCount;
    e.time = e.oldTime;
    const bool last = e.loopCount <= 0 && e.loopCount != -1;
    // A copy for work that stays queued: the action may add to or remove from the list.
    std::function<void()> action = last ? std::move(e.action) : e.action;
    if (last) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      --n;
    }
    try {
      action();
    } catch (...) {
      eng::LogError("FixedUpdate:" + eng::ExceptionText(std::current_exception()));
    }
  }
}

void GameManager::FrameWork() {
  Run(hooks().frameStart);
  RunUpdateList(updateList(), "updateList:");
  TickDelayList(oneFrameList(), 1.0f);
  Run(hooks().frameEnd);
  TrapUpdate();
}

void GameManager::FixedStepWork() {
  CallBackManager::FixedUpdate();
  TickDelayList(actionList(), eng::Clock::fixedDelta);
  RunUpdateList(fixedUpdateList(), "fixedUpdateList:");
  Run(hooks().fixedStepEnd);
}

void GameManager::OnCreate() {
  SystemSave::LoadSystem();
  eng::Clock::targetFrameRate = 60;
  eng::Clock::timeScale = 1;
  eng::Ref<GameManager> self(this);
  ObjectPool::init([self] {
    if (GameManager* gm = self.Get()) gm->StartupCompletion();
  });
  ObjectPool::Clear();
}

void GameManager::StartupCompletion() {
  for (const auto& hook : hooks().sceneStart)
    if (!hook.run(*this)) return;
}

void GameManager::ResetForTests() {
  updateList().clear();
  fixedUpdateList().clear();
  actionList().clear();
  oneFrameList().clear();
  CallBackManager::delegates().clear();
  gameState = GameState::Run;
}
