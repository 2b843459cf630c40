// The files kept beside a save file: its digest, its previous copy and the copies of a damaged
// one, written and read back as a save folder holds them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/file_io.hpp"
#include "tests/support/headless_world.hpp"

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Text(const fs::path& file) {
  auto bytes = eng::ReadFileBytes(file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
}

void Put(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << text;
}

int Temporaries(const fs::path& dir) {
  int n = 0;
  for (auto& e : fs::recursive_directory_iterator(dir)) n += eng::IsAtomicWriteTemp(e.path().filename().string());
  return n;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir = testing_support::MakeTempDir("ashblade-save-file-");
  fs::path file = dir / "Datas" / "SaveData" / "Save_0.sav";
  fs::path previous = eng::PreviousCopyPath(file);
  eng::LogCapture log;
};

TEST_F(SaveFileTest, AWriteLeavesADigestThatTellsItsBytesFromAnyOther) {
  EXPECT_EQ(eng::DigestPath(file), dir / "Datas" / "SaveData" / "Digests" / "Save_0.sav.sha256");
  EXPECT_EQ(previous, dir / "Datas" / "SaveData" / "Save_0.sav.prev");
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("abc"), false));
  EXPECT_EQ(Text(file), "abc");
  // The line sha256sum writes, so `sha256sum -c Digests/Save_0.sav.sha256` in the folder checks it.
  EXPECT_EQ(Text(eng::DigestPath(file)),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  Save_0.sav\n");
  EXPECT_EQ(eng::CheckDigest(file, Bytes("abc")), eng::DigestCheck::Matches);
  EXPECT_EQ(eng::CheckDigest(file, Bytes("abd")), eng::DigestCheck::Differs);
  EXPECT_EQ(eng::CheckDigest(file, Bytes("ab")), eng::DigestCheck::Differs);
  EXPECT_EQ(Temporaries(dir), 0);
  EXPECT_FALSE(log.HasError(""));

  // No digest is normal and silent; one that is not a digest is logged and read as none.
  struct Case {
    const char* name;
    const char* digest;  // null: no digest file
    bool logged;
  };
  const Case cases[] = {
      {"no digest", nullptr, false},
      {"empty", "", true},
      {"cut short", "ba7816bf8f01cfea414140de5dae2223", true},
      {"not hex", "za7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  Save_0.sav\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    fs::remove(eng::DigestPath(file));
    if (c.digest) Put(eng::DigestPath(file), c.digest);
    EXPECT_EQ(eng::CheckDigest(file, Bytes("abc")), eng::DigestCheck::None);
    EXPECT_EQ(log.HasError("is not a digest"), c.logged);
  }
}

TEST_F(SaveFileTest, ThePreviousCopyIsTheOldFileWithItsTimeAndDigest) {
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("one"), false));
  const auto past = fs::last_write_time(file) - std::chrono::hours(50);
  fs::last_write_time(file, past);
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("two"), true));
  EXPECT_EQ(Text(file), "two");
  EXPECT_EQ(Text(previous), "one");
  EXPECT_EQ(fs::last_write_time(previous), past);
  EXPECT_EQ(eng::CheckDigest(previous, Bytes("one")), eng::DigestCheck::Matches);
  EXPECT_EQ(eng::CheckDigest(file, Bytes("two")), eng::DigestCheck::Matches);

  // A file not known to be whole replaces the old one without touching the previous copy.
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("three"), false));
  EXPECT_EQ(Text(previous), "one");
  EXPECT_EQ(eng::CheckDigest(file, Bytes("three")), eng::DigestCheck::Matches);
  EXPECT_EQ(eng::CheckDigest(previous, Bytes("one")), eng::DigestCheck::Matches);

  // A file without a digest becomes a previous copy without one, not with the old copy's.
  fs::remove(eng::DigestPath(file));
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("four"), true));
  EXPECT_EQ(Text(previous), "three");
  EXPECT_EQ(eng::CheckDigest(previous, Bytes("three")), eng::DigestCheck::None);

  // A previous copy that already is the file (a write failed after keeping it) is kept again.
  fs::remove(previous);
  fs::create_hard_link(file, previous);
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("five"), true));
  EXPECT_EQ(Text(previous), "four");
  EXPECT_EQ(Text(file), "five");
  EXPECT_EQ(Temporaries(dir), 0);
  EXPECT_FALSE(log.HasError(""));

  // A file that cannot be replaced (a folder in its place) fails and keeps no previous copy.
  const fs::path folder = dir / "busy.sav";
  fs::create_directories(folder);
  EXPECT_FALSE(eng::WriteSaveFile(folder, Bytes("x"), true));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(eng::PreviousCopyPath(folder)));
}

TEST_F(SaveFileTest, RestoringPutsThePreviousCopyBackWithItsTimeAndDigest) {
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("one"), false));
  const auto past = fs::last_write_time(file) - std::chrono::hours(3);
  fs::last_write_time(file, past);
  ASSERT_TRUE(eng::WriteSaveFile(file, Bytes("two"), true));
  Put(file, "tw");  // cut short on the disk
  ASSERT_TRUE(eng::RestorePreviousCopy(file));
  EXPECT_EQ(Text(file), "one");
  EXPECT_EQ(fs::last_write_time(file), past);
  EXPECT_EQ(eng::CheckDigest(file, Bytes("one")), eng::DigestCheck::Matches);
  EXPECT_FALSE(fs::exists(previous));
  EXPECT_FALSE(fs::exists(eng::DigestPath(previous)));
  // Nothing to restore: false, and nothing to log.
  EXPECT_FALSE(eng::RestorePreviousCopy(file));
  EXPECT_FALSE(log.HasError(""));
  EXPECT_EQ(Text(file), "one");
}

TEST_F(SaveFileTest, TheSameDamagedBytesAreCopiedAsideOnce) {
  auto copy = [&](const char* suffix) { return fs::path(file.string() + suffix); };
  Put(file, "damaged");
  for (int load = 0; load < 3; ++load) ASSERT_TRUE(eng::KeepCopyAside(file, ".bad", 3));
  EXPECT_EQ(Text(copy(".bad")), "damaged");
  EXPECT_FALSE(fs::exists(copy(".bad.1")));
  EXPECT_EQ(log.Count("CopyAside: kept a copy of"), 1);
  EXPECT_EQ(log.Count("is already kept as " + copy(".bad").string()), 2);
  Put(file, "damaged again");
  ASSERT_TRUE(eng::KeepCopyAside(file, ".bad", 3));
  EXPECT_EQ(Text(copy(".bad")), "damaged again");
  EXPECT_EQ(Text(copy(".bad.1")), "damaged");
  EXPECT_FALSE(eng::KeepCopyAside(dir / "missing", ".bad", 3));
}

TEST_F(SaveFileTest, LeftoversInTheDigestFolderAreClearedWithTheSaveFolder) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string tail = ".tmp" + std::to_string(ended) + "_0";
  Put(file.parent_path() / ("Save_0.sav.prev" + tail), "x");
  Put(eng::DigestPath(file).parent_path() / ("Save_0.sav.sha256" + tail), "x");
  EXPECT_EQ(eng::RemoveStaleSaveTemps(file.parent_path()), 2);
  EXPECT_EQ(Temporaries(dir), 0);
}

}  // namespace
