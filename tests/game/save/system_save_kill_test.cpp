// The global save under SIGKILL: a game process (system_save_loop.cpp) saves in a loop and is
// killed at seeded random instants, 105 times. After every kill the file reads whole and holds
// the last save that finished, and the next start leaves no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/system_save.hpp"
#include "tests/game/save/save_loop_process.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/support/headless_world.hpp"

namespace {

class SystemSaveKillTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    SystemSave::ResetForTests();
  }
  void TearDown() override {
    SystemSave::ResetForTests();
    HeadlessWorld::TearDown();
  }
};

TEST_F(SystemSaveKillTest, KilledWhileSavingTheFileReadsWholeAndTheNextStartClearsLeftovers) {
  // The first file: slot 0's summary carries the loop's save counter.
  (*SystemSave::body->useDic)[0] = std::make_shared<SystemSave::UseData>();
  ASSERT_TRUE(SystemSave::SaveSystem());
  const auto folder = SystemSave::FilePath().parent_path();
  std::mt19937 rng(20261218);
  constexpr int kKills = 105;
  int counter = 0;
  int killsLeavingTemporaries = 0;
  for (int kill = 0; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    savetest::SaveLoopProcess loop(ASHBLADE_SAVE_LOOP_EXE, tempDir);
    const std::string ready = loop.ReadLine();
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "the save loop did not start: '" << ready << "'";
    // Starting removed what the previous kill left, and found the newest save it had finished.
    ASSERT_EQ(savetest::TempFilesIn(folder), 0);
    ASSERT_EQ(std::stoi(ready.substr(6)), counter);
    if (kill == kKills) break;

    // Killed at a random instant of the loop, after at least one save.
    loop.Go();
    ASSERT_EQ(loop.ReadLine(), "saved");
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 6000));
    loop.Kill();
    killsLeavingTemporaries += savetest::TempFilesIn(folder) > 0;

    eng::nrbf::Repairs repairs;
    auto read = SystemSave::DeserializeWithBinary<SystemSave>(savetest::ReadFile(SystemSave::FilePath()), &repairs);
    ASSERT_TRUE(read && read.Value()) << read.Error();
    ASSERT_TRUE(repairs.empty()) << repairs.front().Text();
    ASSERT_TRUE(read.Value()->useDic && read.Value()->useDic->Find(0));
    const int saved = (*read.Value()->useDic->Find(0))->fusionNum;
    ASSERT_GE(saved, counter) << "a finished save was lost";
    counter = saved;
  }
  EXPECT_GE(counter, kKills);
  RecordProperty("saves", counter);
  RecordProperty("killsLeavingTemporaries", killsLeavingTemporaries);
}

}  // namespace
