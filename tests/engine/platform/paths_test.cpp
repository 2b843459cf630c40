// The data folder is proven usable before the game starts, and nothing in it is touched.
#include "engine/platform/paths.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/headless_world.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a new temporary folder and undoes the process-wide data path afterwards, so that
// no test sees another's setting.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing_support::MakeTempDir("ashblade-paths-"); }
  void TearDown() override {
    eng::Paths::SetPersistentDataPath({});
    // Removing a folder's contents needs write permission on it, so it is given back first. Tests
    // without a "locked" folder make this call fail, which the error code absorbs instead of an
    // exception.
    fs::permissions(dir / "locked", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty
  // string.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
  std::error_code ec;
};

TEST_F(DataFolderTest, AFolderIsMadeWithItsParentsAndKeepsWhatItHolds) {
  const fs::path fresh = dir / "a" / "b" / "saves";
  eng::Paths::SetPersistentDataPath(fresh);
  ASSERT_TRUE(eng::Paths::PreparePersistentDataPath());
  EXPECT_TRUE(fs::is_directory(fresh));
  EXPECT_TRUE(fs::is_empty(fresh)) << "the probe file is left behind";

  std::ofstream(fresh / "slot0.data") << "saved";
  // The second call meets an existing folder with a save in it; it must succeed and leave that one
  // entry unchanged.
  ASSERT_TRUE(eng::Paths::PreparePersistentDataPath());
  EXPECT_EQ(Read(fresh / "slot0.data"), "saved");
  EXPECT_EQ(std::distance(fs::directory_iterator(fresh), fs::directory_iterator()), 1);
}

// Covers a folder below a plain file, a plain file in the folder's place, and a folder that can be
// listed but not written. The error has to contain the path, so a player can tell which folder is
// meant.
TEST_F(DataFolderTest, AnUnusableFolderIsRefusedByName) {
  std::ofstream(dir / "file") << "not a folder";
  fs::create_directories(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    fs::path folder;
    std::string error;
  };
  const Case cases[] = {
      {dir / "file" / "saves", "the data folder " + (dir / "file" / "saves").string() + " cannot be made"},
      {dir / "file", "the data folder " + (dir / "file").string()},
      // A control byte in the name is escaped in the message.
      {dir / "file" / "a\x1b[2J", "/a\\x1b[2J cannot be made"},
      {dir / "locked", "locked cannot be written"},
  };
  for (const Case& c : cases) {
    // Permission bits do not stop root.
    if (c.folder == dir / "locked" && ::geteuid() == 0) continue;
    SCOPED_TRACE(c.folder.string());
    eng::Paths::SetPersistentDataPath(c.folder);
    eng::Status prepared = eng::Paths::PreparePersistentDataPath();
    ASSERT_FALSE(prepared);
    // Looks for a part of the message only, since the system's own reason may follow.
    EXPECT_NE(prepared.Error().find(c.error), std::string::npos) << prepared.Error();
  }
  EXPECT_EQ(Read(dir / "file"), "not a folder");
}

TEST_F(DataFolderTest, TheDefaultFolderIsCheckedToo) {
  std::ofstream(dir / "file") << "not a folder";
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the pointer from getenv. Later the pointer is
  // only tested for null, to tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", (dir / "file").c_str(), 1);
  eng::Status prepared = eng::Paths::PreparePersistentDataPath();
  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  eng::Status fine = eng::Paths::PreparePersistentDataPath();
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  // The checks wait until the variable is restored: a failing ASSERT leaves the test at once and
  // would otherwise leave the changed value for later tests.
  ASSERT_FALSE(prepared);
  EXPECT_NE(prepared.Error().find((dir / "file" / "ashblade").string()), std::string::npos) << prepared.Error();
  EXPECT_TRUE(fine) << fine.Error();
  EXPECT_TRUE(fs::is_directory(dir / "data" / "ashblade"));
}

}  // namespace
