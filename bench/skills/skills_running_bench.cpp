// Frames of the test stage with the player, 50 monsters and 10 player skills running at once,
// one of each TreasuresSkill template, cast as the game casts them; a skill that ends is cast
// again before the next frame, so ten always run. The monsters are kept alive and the player in
// the room. Reports milliseconds per frame and the heap allocations per frame.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/stage.hpp"
#include "engine/core/handle.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_manager.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/skill_cast.hpp"
#include "support/alloc_count.hpp"

namespace {

constexpr int kRunners = 10;
constexpr float kToughHp = 1e9f;

class Stage : public bench_support::MonsterStage {
 public:
  Stage() : MonsterStage("ashblade-skills-bench") {
    if (!MonsterStage::ok()) return;
    player_ = BattleManager::entityList[0].Get();
    home_ = player_->transform().position();
    const JsonData rows = Configs::treasuresSkill.jsonData();
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(rows.Count()));
    for (int i = 0; i < rows.Count(); ++i) ids.push_back(Configs::treasuresSkill.Item(rows.KeyAt(i).Value())->id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
      if (static_cast<int>(skills_.size()) == kRunners) break;
      skills_.push_back(std::make_shared<SkillBase>(Configs::treasuresSkill.Item(id), 1));
    }
    if (static_cast<int>(skills_.size()) != kRunners) return;
    runners_.resize(kRunners);
    // Each fixed step, after the characters: nobody dies and the player stays in the room.
    GameManager::AddFixedUpdate(GameAction::Once([this] { KeepGoing(); }));
    KeepGoing();
    ok_ = Refill();
  }
  bool ok() const { return ok_; }
  /// Casts again every skill whose run has ended; false when a cast gave no runner.
  bool Refill() {
    for (int i = 0; i < kRunners; ++i) {
      const ActionSequence* s = runners_[i].Get();
      if (s && !s->isEnd && s->sceneObject()->IsActiveSelf()) continue;
      ActionSequence* cast = SkillCast::PlayerCastSkill(*player_, skills_[i], true);
      if (!cast) return false;
      runners_[i] = eng::Ref<ActionSequence>(cast);
      ++casts_;
    }
    return true;
  }
  long long casts() const { return casts_; }

 private:
  void KeepGoing() {
    for (auto& ref : BattleManager::entityList)
      if (CharacterEntity* c = ref.Get()) {
        // The base stats too: a buff recomputes the battle stats from them.
        EntityData& e = *c->entityData;
        e.charData.hpMax = e.charData.hp = e.battleDatas.hpMax = e.battleDatas.hp = kToughHp;
      }
    // Dashes and warps may carry the player off; bring it back before it leaves the room.
    const eng::Vec3 p = player_->transform().position();
    if (p.x < bench_support::kRoomLeft + 1 || p.x > bench_support::kRoomRight - 1)
      player_->transform().SetPosition(home_);
  }

  CharacterEntity* player_ = nullptr;
  eng::Vec3 home_;
  std::vector<std::shared_ptr<SkillBase>> skills_;
  std::vector<eng::Ref<ActionSequence>> runners_;
  long long casts_ = 0;
  bool ok_ = false;
};

void skills_10_running_50_monsters(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the test stage did not set up 51 characters and 10 running skills");
    return;
  }
  for (int i = 0; i < bench_support::kWarmFrames; ++i) {  // cast again as in the measured frames
    if (!stage.Refill()) {
      state.SkipWithError("a skill cast gave no runner");
      return;
    }
    stage.Frames(1);
  }
  const long long castsBefore = stage.casts();
  const alloc_count::Scope allocations;
  for (auto _ : state) {
    if (!stage.Refill()) {
      state.SkipWithError("a skill cast gave no runner");
      return;
    }
    stage.Frames(1);
  }
  bench_support::ReportSteps(state, allocations.Taken(), "allocsPerFrame");
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["castsPerFrame"] = static_cast<double>(stage.casts() - castsBefore) / frames;
}
BENCHMARK(skills_10_running_50_monsters)->Unit(benchmark::kMillisecond);

}  // namespace
