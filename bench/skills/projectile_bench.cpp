// Fixed steps of the test stage with the player, 50 monsters and 30 or 200 shuriken in flight,
// and the heap allocations of the shots' own ticks (expected: none). The shots pierce and pass
// walls and the monsters stay invincible, so every shot keeps flying and testing its way; one
// that leaves the room comes back in at the other side.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_state_reset.hpp"
#include "game/framework/game_types.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_bullet.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ASHBLADE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASHBLADE_ASAN 1
#endif
#endif
#ifdef ASHBLADE_ASAN
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

std::atomic<long long> gAllocations{0};

#ifdef ASHBLADE_ASAN
// The sanitizer owns new and delete; it reports each allocation to a hook instead.
void CountHook(const volatile void*, std::size_t) { ++gAllocations; }
void FreeHook(const volatile void*) {}
const bool gHooked = __sanitizer_install_malloc_and_free_hooks(CountHook, FreeHook) != 0;
#else
const bool gHooked = true;
// Out of line, so the compiler does not pair the malloc in new with the free in delete.
[[gnu::noinline]] void* Take(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void Give(void* p) noexcept { std::free(p); }
#endif

}  // namespace

#ifndef ASHBLADE_ASAN
// Every heap allocation through new is counted.
void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
#endif

namespace {

constexpr int kMonsters = 50;
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step
constexpr float kRoomLeft = -11, kRoomRight = 11;

class Stage {
 public:
  explicit Stage(int shots) {
    eng::SetLogSink([](eng::LogChannel, std::string_view) {});  // landing sounds are missing
    eng::Scene::ResetAll();
    eng::Routines::Clear();
    eng::Scenes::ResetForTests();
    eng::World::ResetForTests();
    eng::Clock::Reset();
    ResetGameState();
    dataDir_ = std::filesystem::temp_directory_path() / "ashblade-projectile-bench";
    std::filesystem::create_directories(dataDir_);
    eng::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir_.string();
    app_ = std::make_unique<eng::App>(renderer_, events_, options);
    RegisterGameTypes();
    eng::Assets::SetRoots({});
    if (!eng::Scenes::LoadNow("TestStage")) return;
    eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects");
    eng::Transform* team1 = battle ? battle->transform.Find("Characters/Team1") : nullptr;
    eng::Transform* team2 = battle ? battle->transform.Find("Characters/Team2") : nullptr;
    if (!team1 || !team2) return;
    // The stage's own characters make way for the bench's.
    for (eng::Transform* team : {team1, team2}) {
      std::vector<eng::SceneObject*> old;
      for (const auto& child : team->sceneObject()->children()) old.push_back(child.get());
      for (eng::SceneObject* o : old) eng::DestroyNow(o);
    }
    Place("Prefabs/Characters/PlayerChar", team1, {-4.5f, -3.9f});
    const char* kinds[] = {"Enemy_Slime", "Enemy_Archer", "Enemy_Bat"};
    for (int i = 0; i < kMonsters; ++i) {
      const float x = -7.0f + 17.5f * static_cast<float>(i) / (kMonsters - 1);
      const int kind = i % 3;
      const float y = kind == 2 ? 2.0f + static_cast<float>(i % 4) * 0.8f : (x > 6.2f ? -0.9f : -3.9f);
      Place(std::string("Prefabs/Characters/") + kinds[kind], team2, {x, y});
    }
    Frames(60);  // start up, set up, fall and land
    if (BattleManager::entityList.size() != kMonsters + 1) return;
    CharacterEntity* player = BattleManager::entityList[0].Get();
    for (int i = 0; i < shots; ++i) {
      eng::SceneObject* o = ObjectPool::Instantiate("Shuriken_Basic");
      auto* b = o ? o->Get<ActionBullet>() : nullptr;
      if (!b) return;
      // Rows of shots at the heights monsters stand and fly at, in both directions.
      const float y = -3.6f + static_cast<float>(i % 9) * 0.9f;
      o->transform.SetPosition({kRoomLeft + 22.0f * static_cast<float>(i) / static_cast<float>(shots), y, 0});
      b->init(player, 1, 1, 0, true);
      b->isJustMaxOnly = true;
      b->isTouchWallStop = false;
      b->maxL = 1e9f;
      if (i % 2) b->dir = 180;
      shots_.push_back(b);
    }
    // Each fixed step, after the characters: monsters stay unhurt and shots stay in the room.
    GameManager::AddFixedUpdate(GameAction::Once([this] { KeepGoing(); }));
    ok_ = true;
  }
  static void Place(const std::string& path, eng::Transform* team, eng::Vec3 pos) {
    if (eng::SceneObject* o = eng::Templates::Spawn(path, team->sceneObject())) o->transform.SetPosition(pos);
  }
  ~Stage() {
    ResetGameState();
    eng::Scene::ResetAll();
    eng::Routines::Clear();
    eng::Scenes::ResetForTests();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    eng::SetLogSink(nullptr);
  }
  bool ok() const { return ok_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame(kStep);
  }
  /// The shots' own ticks alone, `rounds` times: heap allocations per tick of one shot and
  /// microseconds per round (one fixed step's worth of every shot).
  void TickShots(int rounds, double& allocsPerTick, double& usPerRound) {
    const long long before = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
      for (ActionBullet* b : shots_) b->UpTime(kStep, 0);
      KeepGoing();
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    allocsPerTick = static_cast<double>(gAllocations.load() - before) / (static_cast<double>(rounds) * shots_.size());
    usPerRound = took.count() / rounds;
  }
  bool AllFlying() const {
    for (const ActionBullet* b : shots_)
      if (!b->isRun) return false;
    return true;
  }

 private:
  void KeepGoing() {
    for (auto& ref : BattleManager::entityList)
      if (CharacterEntity* c = ref.Get(); c && !c->isPlayer()) c->invincibleTime = 1000;
    for (ActionBullet* b : shots_) {
      eng::Vec3 p = b->transform().position();
      if (p.x > kRoomRight) p.x = kRoomLeft;
      if (p.x < kRoomLeft) p.x = kRoomRight;
      b->transform().SetPosition(p);
    }
  }

  eng::NullRenderer renderer_;
  eng::NullEventPump events_;
  std::unique_ptr<eng::App> app_;
  std::filesystem::path dataDir_;
  std::vector<ActionBullet*> shots_;
  bool ok_ = false;
};

void Run(benchmark::State& state, int shots) {
  Stage stage(shots);
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up 51 characters and the shots");
    return;
  }
  for (auto _ : state) stage.Frames(1);
  if (!stage.AllFlying()) state.SkipWithError("a shot ended; the benchmark no longer measures them all");
  state.SetItemsProcessed(state.iterations());
  double allocs = 0, us = 0;
  stage.TickShots(200, allocs, us);
  if (gHooked) state.counters["allocsPerShotTick"] = allocs;
  state.counters["shotTicksUsPerStep"] = us;
}

void stage_50_monsters_30_projectiles(benchmark::State& state) { Run(state, 30); }
void stage_50_monsters_200_projectiles(benchmark::State& state) { Run(state, 200); }
BENCHMARK(stage_50_monsters_30_projectiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(stage_50_monsters_200_projectiles)->Unit(benchmark::kMicrosecond);

}  // namespace
