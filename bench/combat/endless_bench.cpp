// Fixed steps per second of the endless stage in a full wave of layer 61: the player and the
// 28 monsters an ordinary wave from layer 61 on brings, spawned and settled; alone and with 300
// gold pickups kept in flight around the player (thrown, settling or flying to the player).
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_state_reset.hpp"
#include "game/framework/game_types.hpp"
#include "game/framework/save/run_time_save_data.hpp"

namespace {

constexpr int kMonsters = 28;
constexpr int kPickups = 300;
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

class EndlessStage {
 public:
  EndlessStage() {
    eng::SetLogSink([](eng::LogChannel, std::string_view) {});
    eng::Scene::ResetAll();
    eng::Routines::Clear();
    eng::Scenes::ResetForTests();
    eng::World::ResetForTests();
    eng::Clock::Reset();
    ResetGameState();
    eng::Random::Seed(1);
    dataDir_ = std::filesystem::temp_directory_path() / "ashblade-endless-bench";
    std::filesystem::create_directories(dataDir_);
    eng::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir_.string();
    app_ = std::make_unique<eng::App>(renderer_, events_, options);
    RegisterGameTypes();
    eng::Assets::SetRoots({});
    ok_ = eng::Scenes::LoadNow("Level_EndlessLoop");
    if (!ok_) return;
    Frames(10);  // the start-up builds layer 1
    // Straight to layer 61, whose waves are the largest ordinary ones.
    RunTimeSaveData::body->layerCount = 60;
    BattleManager::EndlessNextLayer(false);
    BattleManager::EndlessNextWave();
    Frames(400);  // 28 spawns 0.25 s apart, then they land
  }
  ~EndlessStage() {
    ResetGameState();
    eng::Scene::ResetAll();
    eng::Routines::Clear();
    eng::Scenes::ResetForTests();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    eng::SetLogSink(nullptr);
  }
  bool ok() const {
    int monsters = 0;
    for (const auto& r : BattleManager::entityList)
      if (r.IsAlive()) ++monsters;
    return ok_ && monsters == kMonsters + 1;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame(kStep);
  }
  /// Throws 1-gold coins over 12 units around the player until `count` are out: each one paid
  /// has left.
  void KeepPickups(int count) {
    PlayerController* pc = PlayerController::instance();
    CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
    if (!player) return;
    if (!AssetManager::isInit) AssetManager::init(true);
    if (thrown_ == 0) paidBefore_ = AssetManager::GetAsset(AssetType::gold);
    const eng::Vec3 at = player->transform().position();
    const int inFlight = thrown_ - (AssetManager::GetAsset(AssetType::gold) - paidBefore_);
    for (int i = inFlight; i < count; ++i, ++thrown_)
      AssetManager::CreateCoin(1, at + eng::Vec3{-6.0f + static_cast<float>(thrown_ % 120) * 0.1f, 0.5f, 0}, false, 10);
  }

 private:
  eng::NullRenderer renderer_;
  eng::NullEventPump events_;
  std::unique_ptr<eng::App> app_;
  std::filesystem::path dataDir_;
  bool ok_ = false;
  int thrown_ = 0;
  int paidBefore_ = 0;
};

void BM_EndlessLayer61Wave(benchmark::State& state) {
  EndlessStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the endless stage did not spawn the 28 monsters of a layer-61 wave");
    return;
  }
  for (auto _ : state) stage.Frames(1);
  state.SetItemsProcessed(state.iterations());
  state.counters["stepsPerSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EndlessLayer61WaveWith300Pickups(benchmark::State& state) {
  EndlessStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the endless stage did not spawn the 28 monsters of a layer-61 wave");
    return;
  }
  stage.KeepPickups(kPickups);
  stage.Frames(30);  // the first ones settle and start flying
  for (auto _ : state) {
    stage.KeepPickups(kPickups);
    stage.Frames(1);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["stepsPerSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EndlessLayer61Wave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndlessLayer61WaveWith300Pickups)->Unit(benchmark::kMicrosecond);

}  // namespace
