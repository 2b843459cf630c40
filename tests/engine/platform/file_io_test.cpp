/*
 * Checks file helpers against real temporary folders, and the random generator. The file tests
 * follow one life cycle: a write goes through a temporary file named after its process, leftovers
 * of ended processes are recognised by that name and removed, and damaged files are copied aside
 * in a short rotation. Log text is checked with the results, since it tells what was removed or
 * kept.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/file_io.hpp"
#include "tests/support/headless_world.hpp"

namespace {

TEST(FileIoTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporaries) {
  auto dir = testing_support::MakeTempDir("ashblade-io-");
  auto file = dir / "Datas/SaveData/存档.data";
  // The parent folders do not exist yet, so this write has to create them too.
  ASSERT_TRUE(eng::WriteFileAtomic(file, std::string_view("first version")));
  ASSERT_TRUE(eng::WriteFileAtomic(file, std::string_view("second")));
  auto bytes = eng::ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(file.parent_path())) entries += e.is_regular_file();
  // One regular file means that both temporaries are gone and the second write replaced the first.
  EXPECT_EQ(entries, 1);
  // A target that cannot be replaced (a folder) fails, logged, and leaves it alone.
  eng::LogCapture log;
  std::filesystem::create_directories(dir / "busy");
  EXPECT_FALSE(eng::WriteFileAtomic(dir / "busy", std::string_view("x")));
  EXPECT_TRUE(log.HasError("WriteFileAtomic"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy"));
  std::filesystem::remove_all(dir);
}

// A missing file gives a marker instead of an empty string, so a comparison can tell it from an
// empty file.
std::string Text(const std::filesystem::path& file) {
  auto bytes = eng::ReadFileBytes(file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
}

// A temporary's name is the target's name, then .tmp, the writer's process id, an underscore and a
// number, with nothing after it. The last such ending counts: a.tmp1_2.tmp3_4 belongs to process
// 3. A bare .tmp12_3 has no target name and is refused.
TEST(FileIoTest, TemporaryNamesAreRecognisedWithTheirWriter) {
  struct Case {
    const char* name;
    bool isTemp;
    long pid;
  };
  const Case cases[] = {
      {"SystemSave.data.tmp1234_0", true, 1234},
      {"Save_2.sav.tmp77_15", true, 77},
      {"a.tmp1_2.tmp3_4", true, 3},
      {"SystemSave.data", false, 0},
      {"SystemSave.data.tmp", false, 0},
      {"SystemSave.data.tmp12", false, 0},
      {"SystemSave.data.tmp12_", false, 0},
      {"SystemSave.data.tmp_3", false, 0},
      {"SystemSave.data.tmp1x_3", false, 0},
      {"SystemSave.data.tmp12_3.bad", false, 0},
      {".tmp12_3", false, 0},
  };
  for (const Case& c : cases) {
    long pid = 0;
    EXPECT_EQ(eng::IsAtomicWriteTemp(c.name, &pid), c.isTemp) << c.name;
    if (c.isTemp) {
      // The id is compared only for names that match; for the others the test makes no promise
      // about it.
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

TEST(FileIoTest, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
  // A child that exits at once supplies a process id that is known to have ended.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  // _exit skips exit handlers and buffered output inherited from the parent, which would otherwise
  // run or print twice.
  if (ended == 0) _exit(0);
  // Until it is waited for, an ended child remains as a zombie and its id still looks like a
  // running process.
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  auto dir = testing_support::MakeTempDir("ashblade-io-");
  auto put = [&](const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  };
  const std::string endedTemp = "SystemSave.data.tmp" + std::to_string(ended) + "_0";
  put(dir / endedTemp);
  put(dir / ("Save_1.sav.tmp" + std::to_string(ended) + "_4"));
  put(dir / ("SystemSave.data.tmp" + std::to_string(getpid()) + "_9"));   // this process: may be writing
  put(dir / ("SystemSave.data.tmp" + std::to_string(getppid()) + "_9"));  // a running process
  put(dir / "SystemSave.data");
  put(dir / "inner" / endedTemp);  // subfolders are not looked into
  eng::LogCapture log;
  // Two of the five files directly in the folder carry the ended id. The two of running processes
  // and the real save stay, which makes the 3 counted below.
  EXPECT_EQ(eng::RemoveStaleTempFiles(dir), 2);
  EXPECT_TRUE(log.HasOrdinary("WriteFileAtomic: removed " + (dir / endedTemp).string() +
                              ", left by a write that did not finish"));
  int left = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) left += e.is_regular_file();
  EXPECT_EQ(left, 3);
  EXPECT_TRUE(std::filesystem::exists(dir / "inner" / endedTemp));
  EXPECT_EQ(eng::RemoveStaleTempFiles(dir), 0);
  // A folder that does not exist counts as nothing to remove, not as a failure.
  EXPECT_EQ(eng::RemoveStaleTempFiles(dir / "missing"), 0);
  std::filesystem::remove_all(dir);
}

// The newest copy takes the plain suffix and older ones move up by one number. With a limit of 3,
// the fourth copy drops "one", "two" moves to .bad.2, "three" to .bad.1, and "four" becomes .bad.
TEST(FileIoTest, CopiesAsideNeverOverwriteEachOtherAndKeepTheNewest) {
  auto dir = testing_support::MakeTempDir("ashblade-io-");
  const auto file = dir / "SystemSave.data";
  auto copy = [&](const char* suffix) { return std::filesystem::path(file.string() + suffix); };
  eng::LogCapture log;
  for (const char* version : {"one", "two", "three", "four"}) {
    ASSERT_TRUE(eng::WriteFileAtomic(file, std::string_view(version)));
    auto kept = eng::CopyAside(file, ".bad", 3);
    ASSERT_TRUE(kept) << kept.Error();
    EXPECT_EQ(kept.Value(), copy(".bad"));
  }
  EXPECT_EQ(Text(copy(".bad")), "four");
  EXPECT_EQ(Text(copy(".bad.1")), "three");
  EXPECT_EQ(Text(copy(".bad.2")), "two");
  EXPECT_FALSE(std::filesystem::exists(copy(".bad.3")));
  EXPECT_EQ(Text(file), "four");
  EXPECT_EQ(log.Count("CopyAside: kept a copy of " + file.string() + " as " + copy(".bad").string()), 4);
  // The first three copies fill free places, so only the fourth removes one.
  EXPECT_EQ(log.Count("CopyAside: removed the oldest copy " + copy(".bad.2").string()), 1);

  // Keeping one replaces it, and says so.
  ASSERT_TRUE(eng::WriteFileAtomic(file, std::string_view("five")));
  ASSERT_TRUE(eng::CopyAside(file, ".old", 1));
  ASSERT_TRUE(eng::WriteFileAtomic(file, std::string_view("six")));
  // With a limit of 1 there is no numbered place to move to, so the copy of "five" is removed and
  // "six" takes its name.
  ASSERT_TRUE(eng::CopyAside(file, ".old", 1));
  EXPECT_EQ(Text(copy(".old")), "six");
  EXPECT_FALSE(std::filesystem::exists(copy(".old.1")));
  EXPECT_EQ(log.Count("CopyAside: removed the oldest copy " + copy(".old").string()), 1);

  // A file that cannot be read moves nothing.
  EXPECT_FALSE(eng::CopyAside(dir / "missing", ".bad", 3));
  EXPECT_TRUE(log.HasError("CopyAside: cannot read"));
  // The source must be read before the rotation starts, or a failed call would already have pushed
  // a good copy out.
  EXPECT_EQ(Text(copy(".bad")), "four");
  int temporaries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    temporaries += eng::IsAtomicWriteTemp(e.path().filename().string());
  EXPECT_EQ(temporaries, 0);
  std::filesystem::remove_all(dir);
}

// Whole-number ranges leave out their upper end, while float ranges may reach it.
TEST(RandomTest, RangesAndRepeatability) {
  eng::Random::Seed(42);
  int a[20];
  for (int& v : a) v = eng::Random::Range(0, 100);
  eng::Random::Seed(42);
  for (int v : a) EXPECT_EQ(eng::Random::Range(0, 100), v);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = eng::Random::Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawLow |= v == 1;
    sawHigh |= v == 3;
    float f = eng::Random::Range(0.8f, 1.2f);
    ASSERT_GE(f, 0.8f);
    ASSERT_LE(f, 1.2f);
  }
  // 2000 draws from the three values 1, 2 and 3 make it all but impossible to miss an end, and the
  // fixed seed gives the same draws in each run.
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(eng::Random::Range(5, 5), 5);  // empty ranges give their start
  EXPECT_EQ(eng::Random::Range(7, 2), 7);
  // The width of this range is 2^32 - 1, which does not fit a signed 32-bit int, so a plain
  // subtraction of the bounds would overflow.
  EXPECT_EQ(eng::Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

}  // namespace
