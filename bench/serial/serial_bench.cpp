// Writing and reading a slot-save-sized graph: 3000 treasures (each with a list, a hit action
// and a back reference) and four 128 KiB byte arrays, about 1 MB on the wire. The Mono* cases
// run the same graph through mono's BinaryFormatter (tests/engine/serial/interop/SampleGame.cs,
// mode "bench") and report its per-operation time, so the two compare line by line:
//   build/bench/bench/serial/engine_serial_bench
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/engine/serial/sample_types.hpp"

namespace {

constexpr int kTreasures = 3000;
constexpr int kByteArrays = 4;
constexpr int kByteArraySize = 128 * 1024;

const std::shared_ptr<sample::SampleRoot>& Big() {
  static const auto big = [] {
    sample::RegisterSampleTypes();
    return sample::MakeBig(kTreasures, kByteArrays, kByteArraySize);
  }();
  return big;
}

const std::vector<std::uint8_t>& BigBytes() {
  static const auto bytes = eng::nrbf::Serialize(Big()).Value();
  return bytes;
}

void BM_Serialize(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = eng::nrbf::Serialize(Big());
    benchmark::DoNotOptimize(bytes.Value().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BigBytes().size()));
  state.counters["bytes"] = static_cast<double>(BigBytes().size());
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);

void BM_Deserialize(benchmark::State& state) {
  for (auto _ : state) {
    auto root = eng::nrbf::Deserialize<sample::SampleRoot>(BigBytes());
    if (!root) state.SkipWithError(root.Error().c_str());
    benchmark::DoNotOptimize(root.Value().get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BigBytes().size()));
}
BENCHMARK(BM_Deserialize)->Unit(benchmark::kMillisecond);

void BM_ReadGraphOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto graph = eng::nrbf::ReadGraph(BigBytes());
    benchmark::DoNotOptimize(graph.Value().ObjectCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BigBytes().size()));
}
BENCHMARK(BM_ReadGraphOnly)->Unit(benchmark::kMillisecond);

void BM_WriteGraphOnly(benchmark::State& state) {
  auto graph = eng::nrbf::ReadGraph(BigBytes());
  for (auto _ : state) {
    auto bytes = eng::nrbf::WriteGraph(graph.Value());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BigBytes().size()));
}
BENCHMARK(BM_WriteGraphOnly)->Unit(benchmark::kMillisecond);

// One run of the mono peer: its output is "SIZE SERIALIZE_MS DESERIALIZE_MS".
struct MonoTimes {
  bool ok = false;
  std::string why;
  double bytes = 0, serializeMs = 0, deserializeMs = 0;
};

const MonoTimes& Mono() {
  static const MonoTimes times = [] {
    MonoTimes t;
    const std::string exe = sample::MonoPeer(t.why);
    if (exe.empty()) return t;
    std::string out;
    if (sample::RunPeer(exe, "bench 5", out) != 0) {
      t.why = "mono bench failed: " + out;
      return t;
    }
    std::istringstream in(out);
    t.ok = static_cast<bool>(in >> t.bytes >> t.serializeMs >> t.deserializeMs);
    if (!t.ok) t.why = "unexpected mono output: " + out;
    return t;
  }();
  return times;
}

void MonoCase(benchmark::State& state, bool serialize) {
  const MonoTimes& t = Mono();
  if (!t.ok) {
    state.SkipWithError(t.why.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime((serialize ? t.serializeMs : t.deserializeMs) / 1000.0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes));
  state.counters["bytes"] = t.bytes;
}
void BM_MonoSerialize(benchmark::State& state) { MonoCase(state, true); }
void BM_MonoDeserialize(benchmark::State& state) { MonoCase(state, false); }
BENCHMARK(BM_MonoSerialize)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonoDeserialize)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
