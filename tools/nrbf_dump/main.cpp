// nrbf-dump: prints an MS-NRBF file (a save, the template-name map) as the one-line JSON of
// NRBF.md, or rewrites it through our writer. Reads generically: no schema needed.
//
//   nrbf-dump FILE               the dump, one line; "ERROR ..." and status 1 when unreadable
//   nrbf-dump --rewrite IN OUT   read IN, write it again to OUT with our writer
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_reader.hpp"
#include "engine/serial/nrbf_writer.hpp"

namespace {

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

int Usage() {
  std::fputs("usage: nrbf-dump FILE\n       nrbf-dump --rewrite IN OUT\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool rewrite = !args.empty() && args[0] == "--rewrite";
  if (rewrite ? args.size() != 3 : args.size() != 1) return Usage();

  const std::string& inPath = rewrite ? args[1] : args[0];
  auto bytes = ReadFile(inPath);
  if (!bytes) {
    std::cout << "ERROR cannot read " << inPath << "\n";
    return 1;
  }
  auto graph = eng::nrbf::ReadGraph(*bytes);
  if (!graph) {
    std::cout << "ERROR " << graph.Error() << "\n";
    return 1;
  }
  if (rewrite) {
    if (!WriteFile(args[2], eng::nrbf::WriteGraph(graph.Value()))) {
      std::cout << "ERROR cannot write " << args[2] << "\n";
      return 1;
    }
    return 0;
  }
  std::cout << eng::nrbf::DumpGraph(graph.Value()) << "\n";
  return 0;
}
