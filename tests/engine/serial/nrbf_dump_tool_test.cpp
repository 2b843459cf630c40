// The nrbf-dump tool: the dump of a real mono file byte for byte, ERROR lines, and --rewrite.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/engine/serial/mono_peer.hpp"
#include "tests/engine/serial/nrbf_test_util.hpp"

namespace {

// The arguments go to a shell as they are, so callers quote their paths themselves. Only standard
// output is collected, which means the ERROR lines tested below must be printed there. A tool
// ended by a signal gives -1.
int RunTool(const std::string& args, std::string& out) {
  out.clear();
  FILE* pipe = ::popen((std::string("'") + ASHBLADE_NRBF_DUMP_EXE + "' " + args).c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kFixtures = ASHBLADE_NRBF_FIXTURES;

TEST(NrbfDumpTool, DumpsAMonoFileExactly) {
  std::string out;
  ASSERT_EQ(RunTool("'" + kFixtures + "/mono_sample.bin'", out), 0);
  EXPECT_EQ(out, nrbftest::ReadFileText(kFixtures + "/mono_sample.dump"));
  ASSERT_EQ(RunTool("'" + kFixtures + "/mono_names.bin'", out), 0);
  EXPECT_EQ(out, "[[\"slime\",\"Prefabs/Slime\"],[\"boss\",\"Prefabs/Boss\"]]\n");
}

TEST(NrbfDumpTool, UnreadableFilesPrintOneErrorLine) {
  const std::string dir = sample::ScratchDir("dump-tool-errors");
  // The leading 0 opens a header record whose first field takes four bytes, and only three follow.
  nrbftest::WriteFileBytes(dir + "/bad.bin", {0, 1, 0, 0});
  std::string out;
  EXPECT_EQ(RunTool("'" + dir + "/bad.bin'", out), 1);
  // rfind from position 0 asks whether the text starts this way; what follows the words is left
  // open.
  EXPECT_EQ(out.rfind("ERROR NRBF: truncated input", 0), 0u) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1);
  EXPECT_EQ(RunTool("'" + dir + "/missing.bin'", out), 1);
  EXPECT_EQ(out.rfind("ERROR", 0), 0u);
  // A call without arguments has its own status, apart from the 1 of an unreadable file.
  EXPECT_EQ(RunTool("", out), 2);
}

TEST(NrbfDumpTool, RewriteKeepsTheGraph) {
  const std::string dir = sample::ScratchDir("dump-tool-rewrite");
  std::string out;
  ASSERT_EQ(RunTool("--rewrite '" + kFixtures + "/mono_sample.bin' '" + dir + "/out.bin'", out), 0) << out;
  EXPECT_EQ(out, "");
  ASSERT_EQ(RunTool("'" + dir + "/out.bin'", out), 0);
  // The rewritten file is held to the same dump as the original and not to its bytes, as the
  // writer may number and order records differently.
  EXPECT_EQ(out, nrbftest::ReadFileText(kFixtures + "/mono_sample.dump"));
}

}  // namespace
