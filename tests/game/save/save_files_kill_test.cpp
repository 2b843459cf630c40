// The files beside the saves under SIGKILL: the save loops of the kill tests (system_save_loop.cpp,
// slot_save_loop.cpp) killed at seeded random instants. After every kill the digest is absent or
// fits the file (a stop never leaves a stale one), the previous copy reads whole as an earlier
// save, and the next start leaves no temporary file in the digest folder either.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/file_io.hpp"
#include "game/framework/system_save.hpp"
#include "game/save/save_manager.hpp"
#include "tests/game/save/save_loop_process.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/game/save/slot_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

namespace fs = std::filesystem;

using SaveFilesKillTest = testing_support::GameWorld;

// The save number a file holds; -1 when it does not read whole.
using Counter = std::function<int(const std::vector<std::uint8_t>&)>;

// Kills the loop `exe` at random instants after the line starting `saved` says a save ended.
void KillAndCheck(const char* exe, const fs::path& dataDir, const fs::path& file, const std::string& saved,
                  const Counter& counter, unsigned seed) {
  std::mt19937 rng(seed);
  constexpr int kKills = 40;
  int previousCopies = 0;
  for (int kill = 0; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    savetest::SaveLoopProcess loop(exe, dataDir);
    const std::string ready = loop.ReadLine();
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "the save loop did not start: '" << ready << "'";
    ASSERT_EQ(savetest::TempFilesIn(eng::DigestPath(file).parent_path()), 0);
    if (kill == kKills) break;
    loop.Go();
    std::string line;
    do line = loop.ReadLine();
    while (!line.empty() && line.rfind(saved, 0) != 0);
    ASSERT_FALSE(line.empty()) << "the loop never finished a save";
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 8000));
    loop.Kill();

    const auto bytes = savetest::ReadFile(file);
    const int now = counter(bytes);
    ASSERT_GE(now, 0);
    ASSERT_NE(eng::CheckDigest(file, bytes), eng::DigestCheck::Differs) << "a stale digest";
    const fs::path previous = eng::PreviousCopyPath(file);
    if (!fs::exists(previous)) continue;
    ++previousCopies;
    const auto kept = savetest::ReadFile(previous);
    const int before = counter(kept);
    ASSERT_GE(before, 0) << "the previous copy does not read whole";
    ASSERT_LE(before, now);
    ASSERT_NE(eng::CheckDigest(previous, kept), eng::DigestCheck::Differs) << "a stale digest of the previous copy";
  }
  EXPECT_GT(previousCopies, kKills / 2);
}

TEST_F(SaveFilesKillTest, TheGlobalSavesDigestAndPreviousCopyHoldAtEveryKill) {
  (*SystemSave::body->useDic)[0] = std::make_shared<SystemSave::UseData>();
  ASSERT_TRUE(SystemSave::SaveSystem());
  KillAndCheck(
      ASHBLADE_SAVE_LOOP_EXE, tempDir, SystemSave::FilePath(), "saved",
      [](const std::vector<std::uint8_t>& bytes) {
        eng::nrbf::Repairs repairs;
        auto read = SystemSave::DeserializeWithBinary<SystemSave>(bytes, &repairs);
        if (!read || !read.Value() || !repairs.empty() || !read.Value()->useDic) return -1;
        const auto* use = read.Value()->useDic->Find(0);
        return use && *use ? (*use)->fusionNum : -1;
      },
      20261220);
}

TEST_F(SaveFilesKillTest, TheSlotsDigestAndPreviousCopyHoldAtEveryKill) {
  KillAndCheck(
      ASHBLADE_SLOT_LOOP_EXE, tempDir, tempDir / "Datas" / "SaveData" / SaveManager::FileName(0), "end ",
      [](const std::vector<std::uint8_t>& bytes) {
        eng::nrbf::Repairs repairs;
        auto read = SaveManager::DeserializeWithBinary<SaveManager>(bytes, &repairs);
        if (!read || !read.Value() || !repairs.empty()) return -1;
        return static_cast<int>(read.Value()->levelSaveData->gameTime);
      },
      20261221);
}

}  // namespace
