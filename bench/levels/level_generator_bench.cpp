// The level generator per catalogue: layouts grown and tested per second, whole stages (rooms,
// overlap test, monsters) per second with the failed attempts each took, and the game time a
// fresh stage waits before the battle set-up (median of 100 seeds, one frame per wait), and the
// most work the generator does in one frame (between two of its waits) over 1,000 seeds, in wall
// time and in processor time. Every shipped catalogue under assets/Config/Level/ with its first
// generating scene row; the test fixture catalogue when none has shipped.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"

namespace {

namespace fs = std::filesystem;

void MapTemplates(const fs::path& root) {
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(root / "Prefabs", ec)) {
    if (entry.path().extension() != ".json") continue;
    fs::path rel = fs::relative(entry.path(), root);
    rel.replace_extension();
    std::string key = entry.path().stem().string();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!ObjectPool::nameDic.ContainsKey(key)) ObjectPool::nameDic.Add(key, rel.generic_string());
  }
}

// (scene, uses the fixture root) for every catalogue to measure.
std::vector<std::pair<std::string, bool>> Scenes() {
  std::vector<std::pair<std::string, bool>> out;
  std::error_code ec;
  std::vector<std::string> catalogues;
  for (const auto& e : fs::directory_iterator(fs::path(ASHBLADE_ASSETS_DIR) / "Config" / "Level", ec))
    if (e.path().extension() == ".json") catalogues.push_back(e.path().stem().string());
  std::sort(catalogues.begin(), catalogues.end());
  const JsonData scenes = Configs::scenes.jsonData();
  for (const std::string& catalogue : catalogues)
    for (int i = 0; i < scenes.Count(); ++i) {
      auto row = Configs::scenes.Item(scenes.KeyAt(i).Value());
      if (row && row->typeName == catalogue && row->maxCount >= 1) {
        out.emplace_back(row->name, false);
        break;
      }
    }
  if (out.empty()) out.emplace_back("Fix_Straight", true);
  return out;
}

class GeneratorWorld : public bench_support::HeadlessGame {
 public:
  GeneratorWorld(const std::string& scene, bool fixture)
      : HeadlessGame("ashblade-level-bench", std::nullopt, 1.0f / 60.0f) {
    if (fixture) {
      auto roots = eng::Assets::Roots();
      roots.insert(roots.begin(), ASHBLADE_LEVEL_GEN_FIXTURES);
      eng::Assets::SetRoots(roots);
      MapTemplates(ASHBLADE_LEVEL_GEN_FIXTURES);
    }
    Configs::Clear();
    MapTemplates(ASHBLADE_ASSETS_DIR);
    eng::SceneObject::Create("Terrain");
    eng::SceneObject::Create("Team2",
                             eng::SceneObject::Create("Characters", eng::SceneObject::Create("BattleObjects")));
    LevelSaveData::body->nowScenenName = scene;
    LevelSaveData::body->sceneData = Configs::scenes.Item(scene);
    LevelManager::authoring = true;
  }
  // Frees the rooms destroyed so far.
  void Frame() { Frames(1); }
};

void Layouts(benchmark::State& state, const std::string& scene, bool fixture) {
  GeneratorWorld world(scene, fixture);
  LevelManager::CreateLevel();  // reads and checks the catalogue once
  long grown = 0, accepted = 0;
  for (auto _ : state) {
    accepted += LevelManager::GrowLayout();
    ++grown;
  }
  state.counters["layouts/s"] = benchmark::Counter(static_cast<double>(grown), benchmark::Counter::kIsRate);
  state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(std::max(1L, grown));
}

void Stages(benchmark::State& state, const std::string& scene, bool fixture) {
  GeneratorWorld world(scene, fixture);
  long stages = 0, attempts = 0, fallbacks = 0;
  for (auto _ : state) {
    const long before = LevelManager::attemptCount;
    const int fell = LevelManager::fallbackCount;
    LevelManager::CreateLevel();
    attempts += LevelManager::attemptCount - before;
    fallbacks += LevelManager::fallbackCount - fell;
    if (++stages % 20 == 0) world.Frame();
  }
  state.counters["stages/s"] = benchmark::Counter(static_cast<double>(stages), benchmark::Counter::kIsRate);
  state.counters["failures/stage"] = static_cast<double>(attempts - stages) / static_cast<double>(std::max(1L, stages));
  state.counters["fallbacks"] = static_cast<double>(fallbacks);
}

// Game time before the battle set-up: one frame time per wait, median of 100 seeds.
void WaitTime(benchmark::State& state, const std::string& scene, bool fixture) {
  GeneratorWorld world(scene, fixture);
  double median = 0;
  for (auto _ : state) {
    std::vector<double> waits;
    for (int seed = 1; seed <= 100; ++seed) {
      eng::Random::Seed(static_cast<std::uint64_t>(seed));
      const long before = LevelManager::waitCount;
      LevelManager::CreateLevel();
      waits.push_back(static_cast<double>(LevelManager::waitCount - before) / 60.0);
      if (seed % 20 == 0) world.Frame();
    }
    std::nth_element(waits.begin(), waits.begin() + 50, waits.end());
    median = waits[50];
  }
  state.counters["median_wait_s"] = median;
}

// The longest stretch of generation between two waits (one frame of play), over 1,000 seeds.
std::chrono::steady_clock::time_point chunkStart;
double longestChunkMs = 0;
void EndChunk() {
  const auto now = std::chrono::steady_clock::now();
  longestChunkMs = std::max(longestChunkMs, std::chrono::duration<double, std::milli>(now - chunkStart).count());
  chunkStart = now;
}

void WorstFrame(benchmark::State& state, const std::string& scene, bool fixture) {
  GeneratorWorld world(scene, fixture);
  double worst = 0, slowestStage = 0;
  long worstSeed = 0;
  LevelManager::CreateLevel();  // reads and checks the catalogue once
  world.Frame();
  for (auto _ : state) {
    LevelManager::onWait = EndChunk;
    for (int seed = 1; seed <= 1000; ++seed) {
      eng::Random::Seed(static_cast<std::uint64_t>(seed));
      longestChunkMs = 0;
      const auto start = std::chrono::steady_clock::now();
      chunkStart = start;
      LevelManager::CreateLevel();
      EndChunk();
      slowestStage = std::max(
          slowestStage, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (longestChunkMs > worst) {
        worst = longestChunkMs;
        worstSeed = seed;
      }
      if (seed % 20 == 0) world.Frame();
    }
    LevelManager::onWait = nullptr;
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["worst_seed"] = static_cast<double>(worstSeed);
  state.counters["slowest_stage_ms"] = slowestStage;
}

// The same over 1,000 seeds, timed in this thread's processor time so other work on the machine
// does not count, with a frame after every stage as in play (each stage starts in a scene of its
// own, the rooms destroyed before are freed at the frame's end): the longest stretch between two
// waits, the 99th percentile of each seed's longest, and the seed of the longest.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
double workStartMs = 0;
double longestWorkMs = 0;
void EndWork() {
  const double now = ThreadMs();
  longestWorkMs = std::max(longestWorkMs, now - workStartMs);
  workStartMs = now;
}

void FrameWork(benchmark::State& state, const std::string& scene, bool fixture) {
  GeneratorWorld world(scene, fixture);
  LevelManager::CreateLevel();  // reads and checks the catalogue once
  world.Frame();
  std::vector<double> perSeed;
  long worstSeed = 0;
  for (auto _ : state) {
    LevelManager::onWait = EndWork;
    perSeed.clear();
    double worst = 0;
    for (int seed = 1; seed <= 1000; ++seed) {
      eng::Random::Seed(static_cast<std::uint64_t>(seed));
      longestWorkMs = 0;
      workStartMs = ThreadMs();
      LevelManager::CreateLevel();
      EndWork();
      perSeed.push_back(longestWorkMs);
      if (longestWorkMs > worst) {
        worst = longestWorkMs;
        worstSeed = seed;
      }
      world.Frame();
    }
    LevelManager::onWait = nullptr;
  }
  std::sort(perSeed.begin(), perSeed.end());
  state.counters["worst_ms"] = perSeed.back();
  state.counters["p99_ms"] = perSeed[perSeed.size() * 99 / 100];
  state.counters["median_ms"] = perSeed[perSeed.size() / 2];
  state.counters["worst_seed"] = static_cast<double>(worstSeed);
}

const bool registered = [] {
  eng::SetLogSink([](eng::LogChannel, std::string_view) {});
  eng::Assets::SetRoots({});
  const auto scenes = Scenes();
  Configs::Clear();
  eng::SetLogSink(nullptr);
  for (const auto& [scene, fixture] : scenes) {
    benchmark::RegisterBenchmark(("layouts/" + scene).c_str(), Layouts, scene, fixture);
    benchmark::RegisterBenchmark(("stages/" + scene).c_str(), Stages, scene, fixture);
    benchmark::RegisterBenchmark(("wait_to_battle/" + scene).c_str(), WaitTime, scene, fixture)->Iterations(1);
    benchmark::RegisterBenchmark(("worst_frame/" + scene).c_str(), WorstFrame, scene, fixture)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("frame_work/" + scene).c_str(), FrameWork, scene, fixture)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
