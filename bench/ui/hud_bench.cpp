// A frame of the test stage's battle HUD with 40 floating numbers kept in flight and every
// widget changing: HP and NP bars easing, the demon-blood gauge, the clock, the skill slots'
// cooldown rings, the shuriken recharge, the extra-skill list re-sorting, the wallet counters
// running. Reports frames per second and heap allocations per frame once warm.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/devtools/test_stage_scenarios.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kNumbers = 40;
constexpr float kFrame = 1.0f / 60;

class HudStage : public bench_support::HeadlessGame {
 public:
  HudStage() : HeadlessGame("ashblade-hud-bench", std::nullopt, kFrame) {
    ok_ = Load("TestStage");
    if (auto* drops = eng::Scene::FindFirst<TestStageDrops>()) drops->gold = drops->souls = 0;
    Frames(60);
    // The stage's developer tools log each wallet change and each HP change by design: they are
    // not part of the HUD's frame.
    if (auto* drops = eng::Scene::FindFirst<TestStageDrops>())
      AssetManager::RemoveEvent(AssetListener::Bind<&TestStageDrops::OnWallet>(drops));
    if (auto* trace = eng::Scene::FindFirst<PlayerStateTrace>()) trace->SetEnabled(false);
    PlayerController* pc = PlayerController::instance();
    player_ = pc ? pc->entity.Get() : nullptr;
    for (auto& ref : BattleManager::entityList)
      if (CharacterEntity* c = ref.Get(); c && !c->isPlayer() && !target_) target_ = c;
    ok_ = ok_ && player_ && target_ && BattleUIManager::canvas.Get();
    if (!ok_) return;
    // Extra skills cooling at different speeds, so the list re-sorts as they come ready.
    auto& worn = TreasuresManager::hitActList();
    worn.clear();
    for (int id : {5001, 5003, 5010, 5020, 5025, 5030, 5033, 5040})
      worn.Add(std::make_shared<HitActionData>(id, 0, std::weak_ptr<TreasuresData>{}));
    if (!AssetManager::isInit) AssetManager::init(true);
  }
  bool ok() const { return ok_; }

  /// One frame in which every widget has something to show.
  void Frame() {
    ++frame_;
    // Numbers: topped up to 40 in flight over the training target.
    int live = 0;
    // Numbers float on their own plane when the HUD has one (as the game does), else the canvas.
    eng::SceneObject* plane = BattleUIManager::numberPlane.Get();
    if (!plane) plane = BattleUIManager::canvas.Get();
    for (const auto& child : plane->children())
      if (child->name.starts_with(BattleUIManager::kNumberTemplate) && child->IsActiveSelf()) ++live;
    for (; live < kNumbers; ++live)
      BattleUIManager::_CreateHitDmg(static_cast<float>(frame_ % 997), target_->sceneObject(), "ff0000ff",
                                     static_cast<float>(live % 5) * 20);
    // Bars, gauge and stock on the move.
    auto& stats = player_->entityData->battleDatas;
    stats.hp = stats.hpMax * (0.5f + 0.5f * static_cast<float>(frame_ % 120) / 120);
    PlayerData::body->np = static_cast<float>(frame_ % 100);
    LevelSaveData::body->demonBlod = static_cast<float>((frame_ / 30) % 2) * 60;
    if (frame_ % 90 == 0) stats.mp = 0;
    for (auto& [index, skill] : PlayerData::skillDic())
      if (skill && skill->nowCD <= 0) skill->nowCD = skill->cd();
    for (auto& e : TreasuresManager::hitActList())
      if (e->cd <= 0) {
        e->maxCD = 1 + static_cast<float>(e->id % 7) * 0.5f;
        e->cd = e->maxCD;
      } else {
        e->cd -= kFrame;
      }
    if (frame_ % 20 == 0) AssetManager::AddAsset(AssetType::gold, 37);
    if (frame_ % 45 == 0) AssetManager::AddAsset(AssetType::gold, -15);
    Frames(1);
  }

 private:
  CharacterEntity* player_ = nullptr;
  CharacterEntity* target_ = nullptr;
  long long frame_ = 0;
  bool ok_ = false;
};

void BM_HudFrame40Numbers(benchmark::State& state) {
  HudStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up its HUD");
    return;
  }
  for (int i = 0; i < 120; ++i) stage.Frame();  // warm: pool and lists at their working size
  alloc_count::Scope allocations;
  for (auto _ : state) stage.Frame();
  const long long taken = allocations.Taken();  // before the counters below take their own
  state.counters["framesPerSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (alloc_count::Counting() && state.iterations() > 0)
    state.counters["allocsPerFrame"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudFrame40Numbers)->Unit(benchmark::kMicrosecond);

}  // namespace
