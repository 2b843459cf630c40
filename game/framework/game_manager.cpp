#include "game/framework/game_manager.hpp"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_manager.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/holad_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/save/level_save_data.hpp"
#include "game/framework/save/system_save.hpp"
#include "game/levels/traps_needling.hpp"
#include "game/skills/skill_data_manager.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"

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

void GameManager::LoadSceneClaer() {
  UIHelper::Manager::Clear();
  GameInput::ClearDeviceListeners();
  UIManager::Clear();
}

void GameManager::TrapUpdate() {
  if (Traps_Needling::hitCdTime > 0) Traps_Needling::hitCdTime -= eng::Clock::frameDelta;
}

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
  UIManager::Update();
  GameInput::Update();
  UIAnimeManager::Update(eng::Clock::frameDelta);
  RunUpdateList(updateList(), "updateList:");
  TickDelayList(oneFrameList(), 1.0f);
  UIHelper::FollowSceneTarget::Update();
  UIHelper::Shake::Update();
  TrapUpdate();
}

void GameManager::FixedStepWork() {
  CallBackManager::FixedUpdate();
  TickDelayList(actionList(), eng::Clock::fixedDelta);
  RunUpdateList(fixedUpdateList(), "fixedUpdateList:");
  TreasuresManager::UpTime(eng::Clock::fixedDelta);
  PlayerData::FixedUpdate();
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
  if (eng::SceneObject* canvas = ObjectPool::Instantiate("GameInputCanavs", nullptr)) {
    if (auto* input = canvas->GetInChildren<UI_GameInput>()) input->init();
  } else {
    // The pool logged the missing template; start-up ends at this step.
    return;
  }
  HoladManager::init();
  CharacterManager::init();
  SkillDataManager::init();
  GameInput::init();
  AudioManager::instance();  // made from its template on the run's first scene
  // A battle scene names its stage first, so the music comes from the stage's scene row.
  if (managerType == ManagerType::Battle) LevelSaveData::body->UpScene(eng::Scenes::ActiveName());
  AudioManager::DefaultBGM();
  switch (managerType) {
    case ManagerType::Battle: BattleManager::init(); break;
    case ManagerType::Story:
    case ManagerType::City:
    case ManagerType::Map:
    case ManagerType::login: UIManager::init(); break;
    case ManagerType::loading: break;
  }
}

void GameManager::ResetForTests() {
  updateList().clear();
  fixedUpdateList().clear();
  actionList().clear();
  oneFrameList().clear();
  CallBackManager::delegates().clear();
  gameState = GameState::Run;
}
