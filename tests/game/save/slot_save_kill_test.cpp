// The slot save under SIGKILL: a game process (slot_save_loop.cpp) saves slot 0 in a loop,
// alternating two runs, and is killed at seeded random instants, 250 times. After every kill the
// slot reads whole as the last save that finished or the one being written, and the next start
// leaves no temporary file behind. A program that ends while the writer is still serialising
// its last slot save ends cleanly with that save written whole.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "game/save/save_manager.hpp"
#include "tests/game/save/save_loop_process.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/game/save/slot_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

using SlotSaveKillTest = testing_support::GameWorld;

TEST_F(SlotSaveKillTest, KilledWhileSavingTheSlotReadsWholeAsTheLastOrTheCurrentSave) {
  const auto file = tempDir / "Datas" / "SaveData" / SaveManager::FileName(0);
  // What a save gathers from the scene (its name, the wallet, the stage graph, the characters,
  // chests, pickups, switches and map textures) is left out.
  const auto comparable = [](const std::shared_ptr<SaveManager>& s) {
    LevelSaveData& l = *s->levelSaveData;
    l.gameTime = 0;
    l.secenName.clear();
    l.assetDic = nullptr;
    l.startLink = nullptr;
    l.characterList.clear();
    l.chestList.clear();
    l.treasuresList.clear();
    l.doorSwitchList.clear();
    l.textureSaveDic.Clear();
    return slottest::Dump(s);
  };
  const std::string fullRun = comparable(slottest::MakeSlotSample());
  const std::string freshRun = comparable(std::make_shared<SaveManager>());
  std::mt19937 rng(20261219);
  constexpr int kKills = 250;
  int finished = -1;  // the last save known to have ended
  int insideWrites = 0;
  for (int kill = 0; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    savetest::SaveLoopProcess loop(ASHBLADE_SLOT_LOOP_EXE, tempDir);
    const std::string ready = loop.ReadLine();
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "the save loop did not start: '" << ready << "'";
    ASSERT_EQ(savetest::TempFilesIn(file.parent_path()), 0);
    const int found = std::stoi(ready.substr(6));
    ASSERT_GE(found, finished) << "a finished save was lost";
    if (kill == kKills) break;

    // Killed at a random instant of the loop, after its first save.
    loop.Go();
    ASSERT_EQ(loop.ReadLine(), "start " + std::to_string(found + 1));
    ASSERT_EQ(loop.ReadLine(), "end " + std::to_string(found + 1));
    finished = found + 1;
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 8000));
    loop.Kill();
    // What the loop said before it died: the last save that ended and the one under way.
    int started = finished;
    for (std::string line = loop.ReadLine(0); !line.empty(); line = loop.ReadLine(0)) {
      if (line.rfind("start ", 0) == 0) started = std::stoi(line.substr(6));
      if (line.rfind("end ", 0) == 0) finished = std::stoi(line.substr(4));
    }
    insideWrites += started > finished;

    eng::nrbf::Repairs repairs;
    auto read = SaveManager::DeserializeWithBinary<SaveManager>(savetest::ReadFile(file), &repairs);
    ASSERT_TRUE(read && read.Value()) << read.Error();
    ASSERT_TRUE(repairs.empty()) << repairs.front().Text();
    const int n = static_cast<int>(read.Value()->levelSaveData->gameTime);
    ASSERT_TRUE(n == finished || n == started) << n << " is neither " << finished << " nor " << started;
    ASSERT_EQ(comparable(read.Value()), n % 2 == 0 ? fullRun : freshRun);
  }
  EXPECT_GT(insideWrites, kKills / 10);
  EXPECT_GT(finished, kKills);
  RecordProperty("killsInsideWrites", insideWrites);
  RecordProperty("saves", finished);
}

// The program returns from main while the writer still has the slot save to serialise (it waits
// behind a slow job): the save is written whole, and nothing it reads is destroyed under it as
// the program ends (under ASan a read of a destroyed static fails the exit code).
TEST_F(SlotSaveKillTest, EndingWhileTheWriterSerialisesWritesTheSaveWhole) {
  const auto file = tempDir / "Datas" / "SaveData" / SaveManager::FileName(0);
  savetest::SaveLoopProcess program(ASHBLADE_SLOT_LOOP_EXE, tempDir, "exit");
  EXPECT_EQ(program.ReadLine(), "asked");
  ASSERT_EQ(program.Wait(), 0);
  eng::nrbf::Repairs repairs;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(savetest::ReadFile(file), &repairs);
  ASSERT_TRUE(read && read.Value()) << read.Error();
  EXPECT_TRUE(repairs.empty());
  EXPECT_EQ(read.Value()->levelSaveData->gameTime, 7.0f);
  EXPECT_EQ(savetest::TempFilesIn(file.parent_path()), 0);
}

}  // namespace
