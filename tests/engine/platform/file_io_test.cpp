#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/file_io.hpp"
#include "tests/support/headless_world.hpp"

namespace {

TEST(FileIoTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporaries) {
  auto dir = testing_support::MakeTempDir("ashblade-io-");
  auto file = dir / "Datas/SaveData/存档.data";
  ASSERT_TRUE(eng::WriteFileAtomic(file, std::string_view("first version")));
  ASSERT_TRUE(eng::WriteFileAtomic(file, std::string_view("second")));
  auto bytes = eng::ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(file.parent_path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
  // A target that cannot be replaced (a folder) fails, logged, and leaves it alone.
  eng::LogCapture log;
  std::filesystem::create_directories(dir / "busy");
  EXPECT_FALSE(eng::WriteFileAtomic(dir / "busy", std::string_view("x")));
  EXPECT_TRUE(log.HasError("WriteFileAtomic"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy"));
  std::filesystem::remove_all(dir);
}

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
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(eng::Random::Range(5, 5), 5);  // empty ranges give their start
  EXPECT_EQ(eng::Random::Range(7, 2), 7);
  EXPECT_EQ(eng::Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}

}  // namespace
