// Writes the fuzz target's seed files with our own writer: the sample graph of the tests, a
// smaller big graph, a root dictionary of strings, and a null root. scripts/fuzz-nrbf adds the
// mono-written fixtures of tests/fixtures/nrbf.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "tests/engine/serial/sample_types.hpp"

namespace {

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: nrbf_seeds DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  sample::RegisterSampleTypes();
  auto names = std::make_shared<eng::Dictionary<std::string, std::string>>();
  names->Add("slime", "Prefabs/Slime");
  names->Add("boss", "Prefabs/Boss");
  const auto sampleBytes = eng::nrbf::Serialize(sample::MakeSample());
  const auto bigBytes = eng::nrbf::Serialize(sample::MakeBig(20, 2, 64));
  const auto namesBytes = eng::nrbf::Serialize(names);
  const auto nullBytes = eng::nrbf::Serialize(std::shared_ptr<sample::SampleRoot>());
  if (!sampleBytes || !bigBytes || !namesBytes || !nullBytes) return 1;
  bool ok = Write(dir + "/sample.bin", sampleBytes.Value()) && Write(dir + "/big.bin", bigBytes.Value()) &&
            Write(dir + "/names.bin", namesBytes.Value()) && Write(dir + "/null.bin", nullBytes.Value());
  return ok ? 0 : 1;
}
