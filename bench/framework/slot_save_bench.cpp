// Slot saves on two workloads: "long-run slot" (six bags of 30 treasures, 40 pickups, 30 chests,
// 60 characters with 4 buffs and 3 skills each, a 60-link graph over 20 rooms, 64 fog textures of
// 50 x 50) and "mid-run slot" (one stage, 20 monsters, 30 treasures, 16 fog textures). Serialise, deserialise, the
// atomic write and the main-thread part of SaveGame; the Mono* cases run mono's BinaryFormatter
// on the same graph (the peer reads our file, then times its own serialise and deserialise).
//   build/bench/bench/framework/game_framework_bench --benchmark_filter=Slot
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "engine/serial/image_codec.hpp"
#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/fog_png_cache.hpp"
#include "game/levels/treasures_entity.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/game/save/slot_test_util.hpp"

namespace {

std::shared_ptr<SaveManager> MakeWorkload(bool longRun) {
  auto s = std::make_shared<SaveManager>();
  const int treasures = longRun ? 6 * 30 : 30;
  for (int i = 0; i < treasures; ++i) {
    auto t = slottest::Treasure(2000 + i, i % 6);
    if (longRun)
      s->fusionSaveData->treasureBagDic[i % 6].Add(t);
    else
      s->treasuresSaveData->treasureDic.Set(i, t);
  }
  LevelSaveData& l = *s->levelSaveData;
  l.assetDic = std::make_shared<eng::Dictionary<int, int>>();
  const int characters = longRun ? 60 : 20;
  for (int i = 0; i < characters; ++i) {
    auto e = std::make_shared<EntityData>();
    e->uid = i;
    for (int b = 0; b < (longRun ? 4 : 1); ++b) e->Buffs().Add(slottest::Buff(b));
    for (int k = 0; k < (longRun ? 3 : 1); ++k) e->skillList.Add(slottest::MonsterSkill(500 + k));
    auto c = std::make_shared<LevelSaveData::CharacterData>();
    c->entityData = e;
    l.characterList.Add(c);
  }
  eng::RgbaImage fog;
  fog.width = fog.height = 50;
  fog.pixels.assign(std::size_t{50} * 50 * 4, 0);
  for (int i = 0; i < (longRun ? 64 : 16); ++i) {
    for (std::size_t p = 0; p < fog.pixels.size(); p += 4) fog.pixels[p + 3] = static_cast<std::uint8_t>((p + i) % 255);
    l.textureSaveDic.Add("Map_" + std::to_string(i), eng::EncodePng(fog));
    l.sizeDic.Add("Map_" + std::to_string(i), MyVector3(50, 50, 0));
  }
  if (!longRun) return s;
  for (int i = 0; i < 40; ++i) {
    auto p = std::make_shared<LevelSaveData::TreasuresEntityData>();
    p->treasuresData = slottest::Treasure(5000 + i, 1);
    l.treasuresList.Add(p);
  }
  for (int i = 0; i < 30; ++i) {
    auto c = std::make_shared<LevelSaveData::ChestData>();
    c->treasuresData = slottest::Treasure(4000 + i, 2);
    l.chestList.Add(c);
  }
  std::vector<std::shared_ptr<LevelTileData>> tiles;
  for (int i = 0; i < 20; ++i) {
    auto t = std::make_shared<LevelTileData>();
    t->name = "Room_" + std::to_string(i);
    t->front.Add(std::make_shared<LevelNodeData>());
    tiles.push_back(t);
  }
  // A snake of 60 rooms, ten to a row.
  std::shared_ptr<LevelLinkData> prev;
  for (int i = 0; i < 60; ++i) {
    auto link = slottest::Link(i % 10, i / 10, tiles[static_cast<std::size_t>(i % 20)]);
    if (prev) LevelLinkData::Link(prev, i % 10 == 0 ? LevelDirEnums::TOP : LevelDirEnums::FRONT, link);
    if (!l.startLink) l.startLink = link;
    prev = link;
  }
  return s;
}

const std::shared_ptr<SaveManager>& Workload(bool longRun) {
  static const auto longSlot = (SaveManager::RegisterTypes(), MakeWorkload(true));
  static const auto midSlot = MakeWorkload(false);
  return longRun ? longSlot : midSlot;
}

const std::vector<std::uint8_t>& WorkloadBytes(bool longRun) {
  static const auto longBytes = eng::nrbf::Serialize(Workload(true)).Value();
  static const auto midBytes = eng::nrbf::Serialize(Workload(false)).Value();
  return longRun ? longBytes : midBytes;
}

void BM_SlotSerialize(benchmark::State& state) {
  const bool longRun = state.range(0) != 0;
  for (auto _ : state) {
    auto bytes = eng::nrbf::Serialize(Workload(longRun));
    benchmark::DoNotOptimize(bytes.Value().data());
  }
  state.counters["bytes"] = static_cast<double>(WorkloadBytes(longRun).size());
  state.SetLabel(longRun ? "long-run slot" : "mid-run slot");
}
BENCHMARK(BM_SlotSerialize)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SlotDeserialize(benchmark::State& state) {
  const bool longRun = state.range(0) != 0;
  for (auto _ : state) {
    auto read = SaveManager::DeserializeWithBinary<SaveManager>(WorkloadBytes(longRun));
    if (!read) state.SkipWithError(read.Error().c_str());
    benchmark::DoNotOptimize(read.Value().get());
  }
  state.SetLabel(longRun ? "long-run slot" : "mid-run slot");
}
BENCHMARK(BM_SlotDeserialize)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The generic path on the slot's bytes, as nrbf-dump reads a save without its schema.
void BM_SlotReadGraph(benchmark::State& state) {
  const bool longRun = state.range(0) != 0;
  for (auto _ : state) {
    auto graph = eng::nrbf::ReadGraph(WorkloadBytes(longRun));
    if (!graph) state.SkipWithError(graph.Error().c_str());
    benchmark::DoNotOptimize(graph.Value().ObjectCount());
  }
  state.SetLabel(longRun ? "long-run slot" : "mid-run slot");
}
BENCHMARK(BM_SlotReadGraph)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SlotWriteGraph(benchmark::State& state) {
  const bool longRun = state.range(0) != 0;
  auto graph = eng::nrbf::ReadGraph(WorkloadBytes(longRun));
  for (auto _ : state) {
    auto bytes = eng::nrbf::WriteGraph(graph.Value());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetLabel(longRun ? "long-run slot" : "mid-run slot");
}
BENCHMARK(BM_SlotWriteGraph)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

std::filesystem::path BenchFolder() {
  static const auto dir = std::filesystem::temp_directory_path() / "ashblade-slot-bench";
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_SlotAtomicWrite(benchmark::State& state) {
  const bool longRun = state.range(0) != 0;
  const auto file = BenchFolder() / "Save_0.sav";
  for (auto _ : state)
    if (!eng::WriteFileAtomic(file, WorkloadBytes(longRun))) state.SkipWithError("write failed");
  state.SetLabel(longRun ? "long-run slot" : "mid-run slot");
}
BENCHMARK(BM_SlotAtomicWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The workload's stage as scene objects for the gather to find: its characters (holding the
// workload's EntityData), chests, pickups and live fog textures. Returns the objects made.
std::vector<eng::SceneObject*> StageScene(const LevelSaveData& l) {
  std::vector<eng::SceneObject*> made;
  for (const auto& c : l.characterList) {
    auto* o = eng::SceneObject::Create("Character");
    o->Add<CharacterEntity>()->entityData = c->entityData;
    made.push_back(o);
  }
  for (const auto& c : l.chestList) {
    auto* o = eng::SceneObject::Create("Chest_2");
    o->Add<ChestEntity>()->init(c->treasuresData, c->uid, 0);
    made.push_back(o);
  }
  for (const auto& p : l.treasuresList) {
    auto* o = eng::SceneObject::Create("TreasuresPrefabEnity");
    o->Add<TreasuresEntity>()->init(p->treasuresData, p->uid, false);
    made.push_back(o);
  }
  LevelSaveData::textureDic.Clear();
  for (const auto& [name, png] : l.textureSaveDic)
    LevelSaveData::textureDic.Add(name, std::make_shared<eng::Texture>(*eng::DecodePng(png)));
  return made;
}

// What a save costs the frame: the gather from the stage and the copy of the state; the
// serialisation and the write are the writer's. Fog textures unchanged since the last save are
// not encoded again; with `drawn` one texture changes before every save, as the map view draws
// while the player walks. With `whole` the wait for the writer is timed too: the whole save.
void SaveGameMainThread(benchmark::State& state, bool drawn, bool whole = false) {
  const bool longRun = state.range(0) != 0;
  eng::SetLogSink([](eng::LogChannel, std::string_view) {});
  eng::Paths::SetPersistentDataPath(BenchFolder());
  const auto& workload = Workload(longRun);
  // A copy of the record, since every gather rebuilds its lists from the scene.
  auto body = std::make_shared<SaveManager>(*workload);
  body->levelSaveData = std::make_shared<LevelSaveData>(*workload->levelSaveData);
  SaveManager::body = body;
  std::vector<eng::SceneObject*> stage = StageScene(*workload->levelSaveData);
  FogPngCache::Clear();
  SaveManager::SaveGame(1, nullptr);  // the first save encodes every texture
  SaveManager::WaitForWrites();
  std::uint8_t ink = 0;
  for (auto _ : state) {
    if (drawn) {
      ++ink;
      LevelSaveData::textureDic.begin()->second->SetPixel(ink % 50, 0, {1, 1, 1, ink / 255.0f});
    }
    SaveManager::SaveGame(1, nullptr);
    if (whole) {
      SaveManager::WaitForWrites();
      continue;
    }
    state.PauseTiming();
    SaveManager::WaitForWrites();
    state.ResumeTiming();
  }
  state.counters["characters"] = static_cast<double>(SaveManager::body->levelSaveData->characterList.size());
  state.counters["fog"] = static_cast<double>(SaveManager::body->levelSaveData->textureSaveDic.size());
  for (eng::SceneObject* o : stage) eng::DestroyNow(o);
  LevelSaveData::textureDic.Clear();
  FogPngCache::Clear();
  SaveManager::body = std::make_shared<SaveManager>();
  state.SetLabel(longRun ? "long-run slot" : "mid-run slot");
}
void BM_SlotSaveGameMainThread(benchmark::State& state) { SaveGameMainThread(state, false); }
void BM_SlotSaveGameMainThreadFogDrawn(benchmark::State& state) { SaveGameMainThread(state, true); }
BENCHMARK(BM_SlotSaveGameMainThread)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotSaveGameMainThreadFogDrawn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
void BM_SlotSaveGameWhole(benchmark::State& state) { SaveGameMainThread(state, false, true); }
BENCHMARK(BM_SlotSaveGameWhole)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

struct MonoTimes {
  bool ok = false;
  std::string why;
  double serializeMs = 0, deserializeMs = 0;
};

MonoTimes RunMono(bool longRun) {
  MonoTimes t;
  const std::string exe = sample::MonoPeer(t.why);
  if (exe.empty()) return t;
  const auto file = BenchFolder() / (longRun ? "long.sav" : "mid.sav");
  if (!eng::WriteFileAtomic(file, WorkloadBytes(longRun))) {
    t.why = "cannot write the workload";
    return t;
  }
  std::string out;
  if (sample::RunPeer(exe, "benchslot '" + eng::Paths::ToUtf8(file) + "' 5", out) != 0) {
    t.why = "mono bench failed: " + out;
    return t;
  }
  std::istringstream in(out);
  t.ok = static_cast<bool>(in >> t.serializeMs >> t.deserializeMs);
  if (!t.ok) t.why = "unexpected mono output: " + out;
  return t;
}

void MonoCase(benchmark::State& state, bool serialize) {
  const bool longRun = state.range(0) != 0;
  static const MonoTimes longTimes = RunMono(true);
  static const MonoTimes midTimes = RunMono(false);
  const MonoTimes& t = longRun ? longTimes : midTimes;
  if (!t.ok) {
    state.SkipWithError(t.why.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime((serialize ? t.serializeMs : t.deserializeMs) / 1000.0);
  state.SetLabel(longRun ? "long-run slot" : "mid-run slot");
}
void BM_SlotMonoSerialize(benchmark::State& state) { MonoCase(state, true); }
void BM_SlotMonoDeserialize(benchmark::State& state) { MonoCase(state, false); }
BENCHMARK(BM_SlotMonoSerialize)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotMonoDeserialize)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
