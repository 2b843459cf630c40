/*
 * Sets up and drives a headless game for the benchmarks, and turns their counts into reported
 * figures. Building a game clears process-wide state, creates the app and registers the game's
 * types; only then can a scene load and frames run. The monster stage builds on that: it empties
 * the test stage's two teams, spawns its own characters and runs frames until they have landed.
 * The coin thrower and the floor walk work on whatever is loaded, through the wallet and the scene
 * tree.
 */
#include "bench/support/stage.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/devtools/test_stage_scenarios.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/level_manager.hpp"
#include "game/wiring/game_state_reset.hpp"
#include "game/wiring/game_types.hpp"
#include "support/alloc_count.hpp"

namespace bench_support {

HeadlessGame::HeadlessGame(const std::string& dataDirName, std::optional<std::uint64_t> seed, float frameLength,
                           int width, int height, eng::Renderer* screen)
    : renderer_(width, height), frameLength_(frameLength) {
  eng::SetLogSink([](eng::LogChannel, std::string_view) {});  // landing sounds are missing
  // Scenes, routines and the clock are process-wide, so what an earlier benchmark left behind is
  // cleared before the new app exists.
  eng::Scene::ResetAll();
  eng::Routines::Clear();
  eng::Scenes::ResetForTests();
  eng::World::ResetForTests();
  eng::Clock::Reset();
  ResetGameState();
  dataDir_ = std::filesystem::temp_directory_path() / dataDirName;
  std::filesystem::create_directories(dataDir_);
  eng::AppOptions options;
  options.headless = true;
  options.dataDir = dataDir_.string();
  options.seed = seed;
  app_ = std::make_unique<eng::App>(screen ? *screen : renderer_, events_, options);
  RegisterGameTypes();
  eng::Assets::SetRoots({});
}

HeadlessGame::~HeadlessGame() {
  // Game state, scene objects and routines go while the app still exists, and the folder only
  // after the app. The error_code overload keeps a failed removal from throwing out of the
  // destructor.
  ResetGameState();
  eng::Scene::ResetAll();
  eng::Routines::Clear();
  eng::Scenes::ResetForTests();
  app_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
  eng::SetLogSink(nullptr);
}

bool HeadlessGame::Load(const std::string& scene) { return eng::Scenes::LoadNow(scene); }

void HeadlessGame::Frames(int n) {
  for (int i = 0; i < n; ++i) app_->Frame(frameLength_);
}

namespace {

void Place(const std::string& path, eng::Transform* team, eng::Vec3 pos) {
  if (eng::SceneObject* o = eng::Templates::Spawn(path, team->sceneObject())) o->transform.SetPosition(pos);
}

}  // namespace

MonsterStage::MonsterStage(const std::string& dataDirName, int monsters)
    : HeadlessGame(dataDirName), monsters_(monsters) {
  // Each early return leaves ok_ false, which is how callers learn that the setup failed.
  if (!Load("TestStage")) return;
  eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects");
  eng::Transform* team1 = battle ? battle->transform.Find("Characters/Team1") : nullptr;
  eng::Transform* team2 = battle ? battle->transform.Find("Characters/Team2") : nullptr;
  if (!team1 || !team2) return;
  // Only the pickups a benchmark throws itself, and none of the stage's chests.
  if (auto* drops = eng::Scene::FindFirst<TestStageDrops>()) drops->gold = drops->souls = 0;
  if (eng::Transform* placed = battle ? battle->transform.Find("Treasures") : nullptr)
    Sundries::ChildClear(placed, false);
  // The stage's own characters make way for the bench's.
  for (eng::Transform* team : {team1, team2}) {
    // Pointers are copied first, so the destroying loop does not walk the child list it changes.
    std::vector<eng::SceneObject*> old;
    for (const auto& child : team->sceneObject()->children()) old.push_back(child.get());
    for (eng::SceneObject* o : old) eng::DestroyNow(o);
  }
  // Spawned ahead of the monsters: benchmarks take entityList[0] as the player.
  Place("Prefabs/Characters/PlayerChar", team1, {-4.5f, -3.9f});
  const char* kinds[] = {"Enemy_Slime", "Enemy_Archer", "Enemy_Bat"};
  for (int i = 0; i < monsters; ++i) {
    // Clear of the pillar (x -9 to -8), on the floor, on the ledge from x = 6 to 20, bats in the air.
    const int group = i / 50, at = i % 50, inGroup = std::min(50, monsters - group * 50);
    // With 60 monsters, i = 55 is the sixth of a group of 10: 21 + 17.5 * 5 / 9, about 30.7. The
    // max keeps a group of one from dividing by zero.
    const float x =
        (group ? 21.0f : -7.0f) + 17.5f * static_cast<float>(at) / static_cast<float>(std::max(1, inGroup - 1));
    const int kind = i % 3;
    // With 50 monsters, slime 36 at x 5.86 stands on the floor and archer 37 at x 6.21 on the
    // ledge.
    const float y = kind == 2 ? 2.0f + static_cast<float>(i % 4) * 0.8f : (x > 6.2f && x < 19.8f ? -0.9f : -3.9f);
    Place(std::string("Prefabs/Characters/") + kinds[kind], team2, {x, y});
  }
  Frames(60);  // start up, set up, fall and land
  // The stage's developer tools log by design (the player's state and hits, each wallet change):
  // they are not part of the game's step.
  if (auto* trace = eng::Scene::FindFirst<PlayerStateTrace>()) trace->SetEnabled(false);
  if (auto* drops = eng::Scene::FindFirst<TestStageDrops>())
    AssetManager::RemoveEvent(AssetListener::Bind<&TestStageDrops::OnWallet>(drops));
  ok_ = true;
}

// Counted anew at each call, so a character lost since setup also gives false; the extra one is
// the player.
bool MonsterStage::ok() const { return ok_ && static_cast<int>(BattleManager::entityList.size()) == monsters_ + 1; }

void PickupThrower::Keep(int count, eng::Vec3 rowStart) {
  if (!AssetManager::isInit) AssetManager::init(true);
  if (thrown_ == 0) paidBefore_ = AssetManager::GetAsset(AssetType::gold);
  // With 30 thrown and 12 gold paid in, 18 are in flight, so a count of 30 throws 12 more. This
  // holds only while nothing else changes the gold.
  const int inFlight = thrown_ - (AssetManager::GetAsset(AssetType::gold) - paidBefore_);
  for (int i = inFlight; i < count; ++i, ++thrown_)
    AssetManager::CreateCoin(1, rowStart + eng::Vec3{static_cast<float>(thrown_ % 120) * 0.1f, 0, 0}, false, 10);
}

void ReportSteps(benchmark::State& state, long long allocations, const char* counter) {
  state.SetItemsProcessed(state.iterations());
  state.counters["stepsPerSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The total becomes a mean per iteration; without counting or iterations the counter is left
  // out.
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters[counter] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

std::vector<eng::Vec3> FloorWalk(float step) {
  std::vector<eng::Vec3> path;
  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  if (!terrain) return path;
  for (const auto& room : terrain->children()) {
    const eng::SceneObject* physics = LevelManager::MainPhysics(*room);
    if (!physics) continue;
    eng::CellPos min;
    const eng::CellPos size = LevelManager::GetTileMapSize(*physics, min);
    const eng::Vec3 at = room->transform.position();
    // A room 10 cells wide with step 1 gives x offsets 1 to 8, leaving out the edge columns. The
    // step must be above zero for the loop to end.
    for (float x = 1; x < static_cast<float>(size.x) - 1; x += step)
      path.push_back({at.x + x, at.y + static_cast<float>(min.y) + 3, 0});
  }
  return path;
}

}  // namespace bench_support
