// The benchmarks' stages: a headless game with a scene loaded, the test stage holding the player
// and a crowd of monsters, gold pickups kept in flight, and the per-step figures they report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/core/math.hpp"
#include "engine/render/null/null_renderer.hpp"

namespace bench_support {

/// Frames run before measuring, so the figures are of a warm stage: pools, caches, lists and
/// Box2D's allocator at their working size (the first casts, hits and crowds are behind it).
constexpr int kWarmFrames = 600;

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step
constexpr float kRoomLeft = -11, kRoomRight = 11;

/// A headless game, every process-wide state reset, with its saves in a temporary folder named
/// `dataDirName` and, when given, its random numbers seeded; put back and cleaned up when it goes.
/// Its frames last `frameLength` seconds of game time. It draws on `screen` when one is given (it
/// must outlive the game), else on a null renderer of `width` x `height` that counts the draws.
class HeadlessGame {
 public:
  explicit HeadlessGame(const std::string& dataDirName, std::optional<std::uint64_t> seed = std::nullopt,
                        float frameLength = kStep, int width = 1280, int height = 720, eng::Renderer* screen = nullptr);
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
  ~HeadlessGame();
  /// Loads `scene` at once; false when it did not load.
  static bool Load(const std::string& scene);
  void Frames(int n);
  /// The null renderer the game draws on when it was given no screen.
  const eng::NullRenderer& nullRenderer() const { return renderer_; }

 private:
  eng::NullRenderer renderer_;
  eng::NullEventPump events_;
  std::unique_ptr<eng::App> app_;
  std::filesystem::path dataDir_;
  float frameLength_;
};

/// The test stage with the player and `monsters` monsters instead of its own characters, started
/// up and landed, and none of the stage's own pickups or chests. Slimes and archers stand on the
/// floor and the ledge, bats fly; past the first 50, the floor right of the ledge takes as many
/// again.
class MonsterStage : public HeadlessGame {
 public:
  explicit MonsterStage(const std::string& dataDirName, int monsters = 50);
  /// The stage loaded and holds the player and every monster.
  bool ok() const;

 private:
  int monsters_;
  bool ok_ = false;
};

/// Keeps 1-gold coins in flight: each call throws new ones along a row of 12 units from a point
/// until `count` are out, counting every coin paid into the wallet as gone.
class PickupThrower {
 public:
  void Keep(int count, eng::Vec3 rowStart);

 private:
  int thrown_ = 0;
  int paidBefore_ = 0;
};

/// A walk along the floor of every room of the loaded stage ("Terrain"), left to right, three
/// cells up from each room's bottom, one point every `step` units.
std::vector<eng::Vec3> FloorWalk(float step);

/// Sets the steps-per-second figure and, where the build counts them, `allocations` per step
/// under `counter`.
void ReportSteps(benchmark::State& state, long long allocations, const char* counter = "allocsPerStep");

}  // namespace bench_support
