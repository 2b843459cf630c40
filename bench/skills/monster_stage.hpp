// The test stage, headless, with the player and 50 monsters (slimes and archers on the floor and
// the ledge, bats in the air), started up and landed: the setting of the skill benchmarks.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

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
#include "game/framework/game_state_reset.hpp"
#include "game/framework/game_types.hpp"

namespace skills_bench {

constexpr int kMonsters = 50;
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step
constexpr float kRoomLeft = -11, kRoomRight = 11;

class MonsterStage {
 public:
  explicit MonsterStage(const std::string& dataDirName) {
    eng::SetLogSink([](eng::LogChannel, std::string_view) {});  // landing sounds are missing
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
    ok_ = BattleManager::entityList.size() == kMonsters + 1;
  }
  MonsterStage(const MonsterStage&) = delete;
  MonsterStage& operator=(const MonsterStage&) = delete;
  ~MonsterStage() {
    ResetGameState();
    eng::Scene::ResetAll();
    eng::Routines::Clear();
    eng::Scenes::ResetForTests();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    eng::SetLogSink(nullptr);
  }
  /// The stage loaded and holds the player and every monster.
  bool ok() const { return ok_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame(kStep);
  }

 private:
  static void Place(const std::string& path, eng::Transform* team, eng::Vec3 pos) {
    if (eng::SceneObject* o = eng::Templates::Spawn(path, team->sceneObject())) o->transform.SetPosition(pos);
  }

  eng::NullRenderer renderer_;
  eng::NullEventPump events_;
  std::unique_ptr<eng::App> app_;
  std::filesystem::path dataDir_;
  bool ok_ = false;
};

}  // namespace skills_bench
