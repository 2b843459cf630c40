// Loading every configuration table of the content pack and building every row, as a run does
// over its first minutes, from cold caches each iteration.
#include <benchmark/benchmark.h>

#include "engine/assets/assets.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"

namespace {

template <class Row>
std::size_t BuildAll(const ConfigTable<Row>& table) {
  JsonData doc = table.jsonData();
  std::size_t built = 0;
  for (int i = 0; i < doc.Count(); ++i)
    if (table.Item(doc.KeyAt(i).Value())) ++built;
  return built;
}

std::size_t BuildEveryTable() {
  return BuildAll(Configs::buffs) + BuildAll(Configs::endlessLevel) + BuildAll(Configs::gameBalance) +
         BuildAll(Configs::hints) + BuildAll(Configs::inputSetings) + BuildAll(Configs::levels) +
         BuildAll(Configs::scenes) + BuildAll(Configs::story) + BuildAll(Configs::storyText) +
         BuildAll(Configs::talentTree) + BuildAll(Configs::text) + BuildAll(Configs::enemyData) +
         BuildAll(Configs::monsterAttr) + BuildAll(Configs::monsterSkills) + BuildAll(Configs::playerData) +
         BuildAll(Configs::bullets) + BuildAll(Configs::dashEffect) + BuildAll(Configs::hitAction) +
         BuildAll(Configs::treasures) + BuildAll(Configs::treasuresAttr) + BuildAll(Configs::treasuresAttrBase) +
         BuildAll(Configs::treasuresDash) + BuildAll(Configs::treasuresPrice) + BuildAll(Configs::treasuresRate) +
         BuildAll(Configs::treasuresSkill) + BuildAll(Configs::weapon);
}

void BM_LoadAndBuildEveryTable(benchmark::State& state) {
  eng::Assets::SetRoots({ASHBLADE_ASSETS_DIR});
  std::size_t rows = 0;
  for (auto _ : state) {
    eng::Assets::ClearCache();
    Configs::Clear();
    rows = BuildEveryTable();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  Configs::Clear();
}
BENCHMARK(BM_LoadAndBuildEveryTable)->Unit(benchmark::kMillisecond);

// A text lookup once its row is cached: what every window pays per label.
void BM_GetTextCached(benchmark::State& state) {
  eng::Assets::SetRoots({ASHBLADE_ASSETS_DIR});
  Configs::Clear();
  CFG_Text::GetText(21);
  for (auto _ : state) benchmark::DoNotOptimize(CFG_Text::GetText(21));
  Configs::Clear();
}
BENCHMARK(BM_GetTextCached);

}  // namespace
