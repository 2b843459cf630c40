// Writing and reading a slot-save-sized graph: 3000 treasures (each with a list, a hit action
// and a back reference) and four 128 KiB byte arrays, about 1 MB on the wire. The Mono* cases
// run the same graph through mono's BinaryFormatter (tests/engine/serial/interop/SampleGame.cs,
// mode "bench") and report its per-operation time, so the two compare line by line. The Huge
// cases read a 20 MB graph of 300,000 objects (50,000 treasures with their lists and actions,
// written by mono) into the generic graph and write it back, ours and mono's, each with its
// peak resident memory:
//   build/bench/bench/serial/engine_serial_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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

constexpr int kHugeTreasures = 50000;
constexpr int kHugeAttributes = 60;

// The huge graph's file, written once by mono; empty (with `why`) without mono.
const std::string& HugeFile(std::string& why) {
  static std::string whyNot;
  static const std::string file = [] {
    const std::string exe = sample::MonoPeer(whyNot);
    if (exe.empty()) return std::string();
    std::string path = sample::ScratchDir("bench-huge") + "/huge.bin";
    std::string out;
    if (sample::RunPeer(
            exe, "writehuge '" + path + "' " + std::to_string(kHugeTreasures) + " " + std::to_string(kHugeAttributes),
            out) != 0) {
      whyNot = "mono writehuge failed: " + out;
      return std::string();
    }
    return path;
  }();
  why = whyNot;
  return file;
}

// Peak resident memory since the last reset, in MiB (VmHWM); the reset (Linux 4.0 on) makes
// the peak start again from the memory in use now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_HugeReadWriteBack(benchmark::State& state) {
  std::string why;
  const std::string& file = HugeFile(why);
  if (file.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ResetPeakMemory();
  std::size_t objects = 0, written = 0;
  for (auto _ : state) {
    auto graph = eng::nrbf::ReadGraph(bytes);
    if (!graph) {
      state.SkipWithError(graph.Error().c_str());
      return;
    }
    objects = graph.Value().ObjectCount();
    written = eng::nrbf::WriteGraph(graph.Value()).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["writtenBytes"] = static_cast<double>(written);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["peakMiB"] = PeakMiB();
}
BENCHMARK(BM_HugeReadWriteBack)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MonoHugeReadWriteBack(benchmark::State& state) {
  static double ms = 0, peak = 0, size = 0;
  static std::string why;
  static const bool ok = [] {
    const std::string& file = HugeFile(why);
    if (file.empty()) return false;
    const std::string exe = sample::MonoPeer(why);
    std::string out;
    if (sample::RunPeer(exe, "benchhuge '" + file + "' 1", out) != 0) {
      why = "mono benchhuge failed: " + out;
      return false;
    }
    std::istringstream in(out);
    if (!(in >> size >> ms >> peak)) {
      why = "unexpected mono output: " + out;
      return false;
    }
    return true;
  }();
  if (!ok) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(ms / 1000.0);
  state.counters["writtenBytes"] = size;
  state.counters["peakMiB"] = peak;
}
BENCHMARK(BM_MonoHugeReadWriteBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
