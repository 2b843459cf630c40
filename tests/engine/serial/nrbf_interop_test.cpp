// Interoperability with .NET's own formatter (mono): mono writes, we read; we write, mono reads.
// Skipped when mcs or mono is missing.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <sstream>

#include "engine/serial/dotnet_number.hpp"
#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/engine/serial/nrbf_test_util.hpp"
#include "tests/engine/serial/sample_types.hpp"

namespace {

using namespace eng::nrbf;
using sample::SampleRoot;

// Prepares what each test needs to talk to the mono program: registered sample types, the path of
// the program and a scratch directory. The helpers reduce objects and files to dump text, so both
// sides can be compared as strings.
class NrbfInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::RegisterSampleTypes();
    std::string whyNot;
    exe_ = sample::MonoPeer(whyNot);
    // An empty path means there is no peer to run. The skip leaves SetUp at once and the test body
    // does not run, so `dir_` may stay empty.
    if (exe_.empty()) GTEST_SKIP() << whyNot;
    // Named after the running test because several tests use the same file names, such as
    // sample.bin and names.bin.
    dir_ = sample::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // A wrong exit status is recorded without stopping, so the caller still gets the output to
  // compare. Callers put paths in single quotes to keep each one a single argument.
  std::string Run(const std::string& args, int expectStatus = 0) {
    std::string out;
    EXPECT_EQ(sample::RunPeer(exe_, args, out), expectStatus) << args << "\n" << out;
    return out;
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string DumpOfObjects(const std::shared_ptr<SampleRoot>& root) {
    auto graph = ToGraph(root);
    EXPECT_TRUE(graph) << graph.Error();
    return DumpGraph(graph.Value());
  }
  // A failed read becomes text starting with "ERROR", so a comparison with a dump fails and shows
  // the reason.
  std::string DumpOfFile(const std::string& path) {
    auto graph = ReadGraph(nrbftest::ReadFileBytes(path));
    return graph ? DumpGraph(graph.Value()) : "ERROR " + graph.Error();
  }

  std::string exe_;
  std::string dir_;
};

TEST_F(NrbfInterop, MonoWritesWeRead) {
  Run("write '" + dir_ + "'");
  // What .NET writes fits the schema exactly: nothing is reported as mended.
  Repairs repairs;
  // The same `repairs` serves all three reads; a read replaces what the list held before. front()
  // is evaluated only when the expectation fails, when the list cannot be empty.
  auto read = Deserialize<SampleRoot>(nrbftest::ReadFileBytes(Path("sample.bin")), &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  const std::string expected = DumpOfObjects(sample::MakeSample());
  // The file is checked along two paths: through the typed objects and back to a graph, then
  // straight to a graph. If just the first differs, the schema is at fault and not the reader.
  EXPECT_EQ(DumpOfObjects(read.Value()), expected);
  EXPECT_EQ(DumpOfFile(Path("sample.bin")), expected);
  EXPECT_EQ(read.Value()->self.lock(), read.Value());
  EXPECT_EQ(read.Value()->treasureDic->Find(3)->get(), read.Value()->treasureArray[0].get());

  using Names = eng::Dictionary<std::string, std::string>;
  auto names = Deserialize<Names>(nrbftest::ReadFileBytes(Path("names.bin")), &repairs);
  ASSERT_TRUE(names) << names.Error();
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  EXPECT_EQ(*names.Value()->Find("slime"), "Prefabs/Slime");

  auto big = Deserialize<SampleRoot>(nrbftest::ReadFileBytes(Path("big.bin")), &repairs);
  ASSERT_TRUE(big) << big.Error();
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  EXPECT_EQ(DumpOfObjects(big.Value()), DumpOfObjects(sample::MakeBig(3000, 4, 131072)));
}

TEST_F(NrbfInterop, WeWriteMonoReads) {
  auto bytes = Serialize(sample::MakeSample());
  ASSERT_TRUE(bytes);
  nrbftest::WriteFileBytes(Path("ours.bin"), bytes.Value());
  EXPECT_EQ(Run("check '" + Path("ours.bin") + "' '" + Path("back.bin") + "'"), "OK\n");
  // What mono read and wrote again is still the same graph.
  EXPECT_EQ(DumpOfFile(Path("back.bin")), DumpOfObjects(sample::MakeSample()));

  auto names = std::make_shared<eng::Dictionary<std::string, std::string>>();
  names->Add("slime", "Prefabs/Slime");
  names->Add("boss", "Prefabs/Boss");
  auto namesBytes = Serialize(names);
  ASSERT_TRUE(namesBytes);
  nrbftest::WriteFileBytes(Path("names.bin"), namesBytes.Value());
  EXPECT_EQ(Run("checknames '" + Path("names.bin") + "'"), "OK\n");

  auto big = Serialize(sample::MakeBig(3000, 4, 131072));
  ASSERT_TRUE(big);
  nrbftest::WriteFileBytes(Path("big.bin"), big.Value());
  EXPECT_EQ(Run("checkbig '" + Path("big.bin") + "'"), "OK\n");
}

TEST_F(NrbfInterop, DictionaryOrderMatchesMonoAfterRemovesAndAdds) {
  Run("dictorder '" + dir_ + "'");
  auto theirs = ReadGraph(nrbftest::ReadFileBytes(Path("dictorder.bin")));
  ASSERT_TRUE(theirs) << theirs.Error();
  auto ours = ToGraph(sample::MakeDictOrder());
  ASSERT_TRUE(ours) << ours.Error();
  EXPECT_EQ(DumpGraph(ours.Value()), DumpGraph(theirs.Value()));
}

// Leaves the schema out: the file goes through ReadGraph and WriteGraph alone, so mono's check
// judges the untyped reader and writer.
TEST_F(NrbfInterop, GenericRewriteOfMonosFileReadsInMono) {
  Run("write '" + dir_ + "'");
  auto graph = ReadGraph(nrbftest::ReadFileBytes(Path("sample.bin")));
  ASSERT_TRUE(graph) << graph.Error();
  nrbftest::WriteFileBytes(Path("rewritten.bin"), WriteGraph(graph.Value()));
  EXPECT_EQ(Run("check '" + Path("rewritten.bin") + "' '" + Path("back.bin") + "'"), "OK\n");
}

TEST_F(NrbfInterop, FloatTextsMatchDotnet) {
  // Both sides run the same generator from the same seed and are compared line by line, so next()
  // must be called exactly once per line. The unsigned product wraps modulo 2^64, which is part of
  // the sequence.
  std::uint64_t state = 20261218;
  auto next = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state;
  };
  std::istringstream floats(Run("floats 20261218 20000"));
  std::string line;
  int checked = 0;
  for (int k = 0; k < 20000 && std::getline(floats, line); ++k) {
    // Takes the high half because the low bits of such a generator repeat after short periods.
    const auto bits = static_cast<std::uint32_t>(next() >> 32);
    std::string ours = eng::FormatSingleRoundTrip(std::bit_cast<float>(bits));
    if (ours == "-0") ours = "0";  // mono prints negative zero as "0"; NRBF.md wants "-0"
    ASSERT_EQ(ours, line) << std::hex << bits;
    ++checked;
  }
  // The loop also ends when mono's output runs short, so the count shows that all lines were
  // compared.
  EXPECT_EQ(checked, 20000);
  // Restarts the sequence for the seed passed to "doubles"; the lambda holds `state` by reference
  // and continues from 7.
  state = 7;
  int monoBugs = 0;
  std::istringstream doubles(Run("doubles 7 5000"));
  checked = 0;
  for (int k = 0; k < 5000 && std::getline(doubles, line); ++k) {
    const std::uint64_t bits = next();
    const double value = std::bit_cast<double>(bits);
    std::string ours = eng::FormatDoubleRoundTrip(value);
    if (ours == "-0") ours = "0";
    if (ours != line) {
      // mono's "R" for doubles decides "does the 15-digit text parse back" with an imprecise
      // parser (the old .NET Framework bug), so it sometimes keeps 15 digits that do not
      // round-trip or takes 17 where 15 would. We follow the documented rule exactly.
      const std::string g15 = eng::FormatDoubleGeneral(value, 15);
      const std::string g17 = eng::FormatDoubleGeneral(value, 17);
      ASSERT_TRUE(line == g15 || line == g17) << std::hex << bits << " " << line;
      double parsed = 0;
      std::from_chars(g15.data(), g15.data() + g15.size(), parsed);
      // Compares bits because == would take -0 and 0 for the same value. The next check then
      // derives the expected text apart from FormatDoubleRoundTrip: 15 digits if they parse back,
      // else 17.
      const bool g15RoundTrips = std::bit_cast<std::uint64_t>(parsed) == bits;
      ASSERT_EQ(ours, g15RoundTrips ? g15 : g17) << std::hex << bits;
      ++monoBugs;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 5000);
  // Allows for mono's own slips but keeps them under 2 percent of the 5000 values, so a general
  // disagreement cannot hide among them.
  EXPECT_LT(monoBugs, 100);
}

}  // namespace
