// libFuzzer target for the MS-NRBF reader (scripts/fuzz-nrbf builds and runs it). Any input must
// read or fail cleanly; a graph that reads must dump, rewrite, and read back to the same dump;
// the typed schema must take the same bytes without crashing or leaking, and where its direct
// read takes them, the generic read must give the same objects without mending anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "tests/engine/serial/sample_types.hpp"

namespace {

// The typed reads of `bytes` as a T, the direct one against the generic one.
template <class T>
void ReadBothWays(std::span<const std::uint8_t> bytes) {
  eng::nrbf::Repairs repairs;
  auto generic = eng::nrbf::DeserializeGeneric<T>(bytes, &repairs);
  if (generic && generic.Value()) (void)eng::nrbf::Serialize(generic.Value());
  auto direct = eng::nrbf::DeserializeDirect<T>(bytes);
  if (!direct) return;
  if (!generic || !repairs.empty() || (*direct == nullptr) != (generic.Value() == nullptr)) {
    std::fprintf(stderr, "the direct read took what the generic read %s\n", generic ? "mends" : "refuses");
    std::abort();
  }
  if (*direct && eng::nrbf::Serialize(*direct).Value() != eng::nrbf::Serialize(generic.Value()).Value()) {
    std::fprintf(stderr, "the direct and the generic read give different objects\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (sample::RegisterSampleTypes(), true);
  (void)registered;
  const std::span<const std::uint8_t> bytes(data, size);

  if (auto graph = eng::nrbf::ReadGraph(bytes)) {
    const std::string dump = eng::nrbf::DumpGraph(graph.Value());
    const auto rewritten = eng::nrbf::WriteGraph(graph.Value());
    auto reread = eng::nrbf::ReadGraph(rewritten);
    if (!reread) {
      std::fprintf(stderr, "rewrite does not read back: %s\n", reread.Error().c_str());
      std::abort();
    }
    if (eng::nrbf::DumpGraph(reread.Value()) != dump) {
      std::fprintf(stderr, "rewrite changed the graph\n%s\n", dump.c_str());
      std::abort();
    }
  } else if (graph.Error().rfind("NRBF: ", 0) != 0) {
    std::abort();
  }

  ReadBothWays<sample::SampleRoot>(bytes);
  ReadBothWays<eng::Dictionary<std::string, std::string>>(bytes);
  return 0;
}
