// Slot files against .NET's own binary formatter (mono): our slot reads there into classes of
// the same names with its sharing, what .NET writes back loads here equal, a slot .NET writes
// loads here, and an older .NET slot loads mended. Skipped without mono.
#include <gtest/gtest.h>

#include "engine/platform/paths.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/system_save.hpp"
#include "game/save/save_manager.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/engine/serial/reads_agree.hpp"
#include "tests/game/save/peer_world.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/game/save/slot_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

class SlotSaveInterop : public savetest::PeerWorld {
 protected:
  std::filesystem::path File() const { return SaveManager::saveFilePath() / SaveManager::FileName(0); }
};

TEST_F(SlotSaveInterop, DotnetReadsOurSlotToTheSameGraphAndItsRewriteLoadsHereEqual) {
  const auto ours = slottest::Bytes(slottest::MakeSlotSample());
  savetest::WriteFile(tempDir / "ours.sav", ours);
  EXPECT_EQ(Run("checkslot " + Quoted(tempDir / "ours.sav") + " " + Quoted(tempDir / "back.sav")), "OK\n");
  const auto back = savetest::ReadFile(tempDir / "back.sav");
  EXPECT_EQ(savetest::FileDump(back), savetest::FileDump(ours));
  eng::nrbf::Repairs repairs;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(back, &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(slottest::MakeSlotSample()));
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SaveManager>(back)) << ".NET's rewrite takes the direct read";
}

TEST_F(SlotSaveInterop, ASlotDotnetWroteLoadsHere) {
  Run("writeslot " + Quoted(tempDir / "dotnet.sav"));
  eng::nrbf::Repairs repairs;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(savetest::ReadFile(tempDir / "dotnet.sav"), &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(slottest::MakeSlotSample()));
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SaveManager>(savetest::ReadFile(tempDir / "dotnet.sav")));
}

TEST_F(SlotSaveInterop, AnOlderDotnetSlotLoadsMended) {
  std::filesystem::create_directories(File().parent_path());
  Run("writeoldslot " + Quoted(File()));
  SaveManager::sceneChange = [](const std::string&, const std::function<void()>& then) { then(); };
  SaveManager::LoadGame(false, 0);
  CallBackManager::FixedUpdate();
  EXPECT_FALSE(log->HasError("is damaged"));
  EXPECT_TRUE(log->HasError("has no fusionSaveData"));
  EXPECT_TRUE(log->HasError("has no talentTreeSaveData"));
  EXPECT_TRUE(log->HasError("has no runTimeSaveData"));
  ASSERT_TRUE(FusionSaveData::body && TalentTreeSaveData::body && RunTimeSaveData::body);
  EXPECT_EQ(UserSaveData::body->_gameBalance, 0);
  EXPECT_EQ(LevelSaveData::body->secenName, "TestStage");
  EXPECT_TRUE(LevelSaveData::isLoad);
}

}  // namespace
