// Fixed steps per second of the test stage with the player and 50 monsters: standing, all
// walking back and forth (every walking step casts the movement rays), the same with 100
// monsters, standing with four lasting buffs each whose effects sit on four anchors (the upkeep
// and effect pass every step), and standing with 300 gold pickups kept in flight (thrown,
// settling or flying to the player). Each reports the heap allocations per step once warm.
#include <algorithm>
#include <filesystem>
#include <memory>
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
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/game_state_reset.hpp"
#include "game/framework/game_types.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kPickups = 300;
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

// The test stage, headless, with 1 player and `monsters` monsters spread over the room and settled.
class Stage {
 public:
  Stage(bool walking, bool buffed, int monsters = 50) : monsters_(monsters) {
    eng::SetLogSink([](eng::LogChannel, std::string_view) {});  // landing sounds are missing
    eng::Scene::ResetAll();
    eng::Routines::Clear();
    eng::Scenes::ResetForTests();
    eng::World::ResetForTests();
    eng::Clock::Reset();
    ResetGameState();
    dataDir_ = std::filesystem::temp_directory_path() / "ashblade-combat-bench";
    std::filesystem::create_directories(dataDir_);
    eng::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir_.string();
    app_ = std::make_unique<eng::App>(renderer_, events_, options);
    RegisterGameTypes();
    eng::Assets::SetRoots({});
    ok_ = eng::Scenes::LoadNow("TestStage");
    eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects");
    eng::Transform* team1 = battle ? battle->transform.Find("Characters/Team1") : nullptr;
    eng::Transform* team2 = battle ? battle->transform.Find("Characters/Team2") : nullptr;
    ok_ = ok_ && team1 && team2;
    if (!ok_) return;
    // Only the pickups a benchmark throws itself.
    if (auto* drops = eng::Scene::FindFirst<TestStageDrops>()) drops->gold = drops->souls = 0;
    // The stage's own characters make way for the bench's.
    for (eng::Transform* team : {team1, team2}) {
      std::vector<eng::SceneObject*> old;
      for (const auto& child : team->sceneObject()->children()) old.push_back(child.get());
      for (eng::SceneObject* o : old) eng::DestroyNow(o);
    }
    Place("Prefabs/Characters/PlayerChar", team1, {-4.5f, -3.9f});
    const char* kinds[] = {"Enemy_Slime", "Enemy_Archer", "Enemy_Bat"};
    for (int i = 0; i < monsters; ++i) {
      // Clear of the pillar (x -9 to -8), on the floor, on the ledge past x = 6, bats in the air.
      // Past the first 50, the floor right of the ledge takes as many again, as densely.
      const int group = i / 50, at = i % 50, inGroup = std::min(50, monsters - group * 50);
      const float x =
          (group ? 21.0f : -7.0f) + 17.5f * static_cast<float>(at) / static_cast<float>(std::max(1, inGroup - 1));
      const int kind = i % 3;
      const float y = kind == 2 ? 2.0f + static_cast<float>(i % 4) * 0.8f : (x > 6.2f && x < 19.8f ? -0.9f : -3.9f);
      Place(std::string("Prefabs/Characters/") + kinds[kind], team2, {x, y});
    }
    Frames(60);  // start up, set up, fall and land
    if (buffed) {
      // Slow (feet), exposed (body), mark (head) and free shot (hand), made lasting.
      for (auto& ref : BattleManager::entityList)
        if (CharacterEntity* c = ref.Get(); c && !c->isPlayer())
          for (int id : {2101, 1004, 102001, 400014})
            c->AddBuff(id, true, nullptr, [](BattleBuff& b) { b.duration = -999; });
      Frames(2);
    }
    if (walking) {
      // Each monster walks one way for a second, then the other.
      GameManager::AddFixedUpdate(GameAction::Once([] {
        const bool left = static_cast<int>(eng::Clock::time) % 2 == 0;
        for (auto& ref : BattleManager::entityList)
          if (CharacterEntity* c = ref.Get(); c && !c->isPlayer()) c->Move(left ? 90 : 270, 0, 0, false, false, false);
      }));
    }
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
  static void Place(const std::string& path, eng::Transform* team, eng::Vec3 pos) {
    if (eng::SceneObject* o = eng::Templates::Spawn(path, team->sceneObject())) o->transform.SetPosition(pos);
  }
  bool ok() const { return ok_ && static_cast<int>(BattleManager::entityList.size()) == monsters_ + 1; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame(kStep);
  }
  /// Throws 1-gold coins over the room's floor until `count` are out: each one paid has left.
  void KeepPickups(int count) {
    if (!AssetManager::isInit) AssetManager::init(true);
    const int inFlight = thrown_ - AssetManager::GetAsset(AssetType::gold);
    for (int i = inFlight; i < count; ++i, ++thrown_)
      AssetManager::CreateCoin(1, {-7.0f + static_cast<float>(thrown_ % 120) * 0.1f, -3.5f, 0}, false, 10);
  }

 private:
  eng::NullRenderer renderer_;
  eng::NullEventPump events_;
  std::unique_ptr<eng::App> app_;
  std::filesystem::path dataDir_;
  int monsters_;
  bool ok_ = false;
  int thrown_ = 0;
};

// Steps per second, and heap allocations per step over the timed steps.
void Report(benchmark::State& state, long long allocations) {
  state.SetItemsProcessed(state.iterations());
  state.counters["stepsPerSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters["allocsPerStep"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void Run(benchmark::State& state, bool walking, bool buffed = false, int monsters = 50) {
  Stage stage(walking, buffed, monsters);
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up its characters");
    return;
  }
  stage.Frames(10);  // warm: lists and caches at their working size
  alloc_count::Scope allocations;
  for (auto _ : state) stage.Frames(1);
  Report(state, allocations.Taken());
}

void BM_TestStage51With300Pickups(benchmark::State& state) {
  Stage stage(false, false);
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up 51 characters");
    return;
  }
  stage.KeepPickups(kPickups);
  stage.Frames(30);  // the first ones settle and start flying
  alloc_count::Scope allocations;
  for (auto _ : state) {
    stage.KeepPickups(kPickups);
    stage.Frames(1);
  }
  Report(state, allocations.Taken());
}

void BM_TestStage51Standing(benchmark::State& state) { Run(state, false); }
void BM_TestStage51Walking(benchmark::State& state) { Run(state, true); }
void BM_TestStage101Walking(benchmark::State& state) { Run(state, true, false, 100); }
void BM_TestStage51Buffed(benchmark::State& state) { Run(state, false, true); }
BENCHMARK(BM_TestStage51Standing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage51Walking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage101Walking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage51Buffed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestStage51With300Pickups)->Unit(benchmark::kMicrosecond);

}  // namespace
