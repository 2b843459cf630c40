// Slot files against .NET's own binary formatter (mono): our slot reads there into classes of
// the same names with its sharing, what .NET writes back loads here equal, a slot .NET writes
// loads here, an older .NET slot loads mended, and our digest holds for .NET's bytes of the same
// slot. Skipped without mono.
#include <gtest/gtest.h>

#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/system_save.hpp"
#include "game/save/save_manager.hpp"
#include "game/save/slot_files.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/engine/serial/reads_agree.hpp"
#include "tests/game/save/peer_world.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/game/save/slot_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

class SlotSaveInterop : public savetest::PeerWorld {
 protected:
  // The place the game itself looks for slot 0. Tests that go through SlotFiles or LoadGame put
  // their file here; the others use loose files in tempDir.
  std::filesystem::path File() const { return SaveManager::saveFilePath() / SaveManager::FileName(0); }
};

TEST_F(SlotSaveInterop, DotnetReadsOurSlotToTheSameGraphAndItsRewriteLoadsHereEqual) {
  const auto ours = slottest::Bytes(slottest::MakeSlotSample());
  savetest::WriteFile(tempDir / "ours.sav", ours);
  EXPECT_EQ(Run("checkslot " + Quoted(tempDir / "ours.sav") + " " + Quoted(tempDir / "back.sav")), "OK\n");
  const auto back = savetest::ReadFile(tempDir / "back.sav");
  // FileDump copies arrays that are reached more than once, on both sides alike, so the comparison
  // covers values and shared objects but not which arrays were shared.
  EXPECT_EQ(savetest::FileDump(back), savetest::FileDump(ours));
  eng::nrbf::Repairs repairs;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(back, &repairs);
  ASSERT_TRUE(read) << read.Error();
  // An empty list means the loader took .NET's file as it stood, with no member missing or
  // unknown.
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(slottest::MakeSlotSample()));
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SaveManager>(back)) << ".NET's rewrite takes the direct read";
}

TEST_F(SlotSaveInterop, OurSlotRewrittenByDotnetIsNotTakenForAChangedOne) {
  const auto ours = slottest::Bytes(slottest::MakeSlotSample());
  ASSERT_TRUE(eng::WriteSaveFile(File(), ours, false));
  EXPECT_EQ(Run("checkslot " + Quoted(File()) + " " + Quoted(tempDir / "back.sav")), "OK\n");
  const auto back = savetest::ReadFile(tempDir / "back.sav");
  // A precondition of the test: with equal bytes, the digest check below would prove nothing about
  // a renumbered file.
  ASSERT_NE(back, ours) << ".NET numbers its objects otherwise, so its bytes differ";
  savetest::WriteFile(File(), back);
  const SlotFiles::Read read = SlotFiles::ReadSlot(0);
  // Checked first because the changed flag only says something about a slot that was read.
  ASSERT_EQ(read.outcome, SlotFiles::Read::Outcome::Read) << read.error;
  EXPECT_FALSE(read.changed);
  // The log must be free of this message here, so that finding it at the end can only come from
  // the edited file.
  EXPECT_FALSE(log->HasError("changed outside the game"));

  // A value changed in .NET's bytes is one.
  auto edited = savetest::Edited(back, [](eng::nrbf::Graph& g) {
    // Replaces one member and writes the graph again. The file is still well formed, so it is the
    // digest and not the parser that has to notice.
    g.root.AsObject()->Member("userSaveData")->AsObject()->members[1] = eng::nrbf::Value::Int32(7);
  });
  savetest::WriteFile(File(), edited);
  EXPECT_TRUE(SlotFiles::ReadSlot(0).changed);
  EXPECT_TRUE(log->HasError("changed outside the game"));
}

TEST_F(SlotSaveInterop, ASlotDotnetWroteLoadsHere) {
  // The peer builds this slot from its own sample, with no bytes of ours involved. The dump
  // comparison below holds as long as that sample matches MakeSlotSample.
  Run("writeslot " + Quoted(tempDir / "dotnet.sav"));
  eng::nrbf::Repairs repairs;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(savetest::ReadFile(tempDir / "dotnet.sav"), &repairs);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(slottest::MakeSlotSample()));
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SaveManager>(savetest::ReadFile(tempDir / "dotnet.sav")));
}

TEST_F(SlotSaveInterop, AnOlderDotnetSlotLoadsMended) {
  // The peer writes straight into the slot's place, so the folder has to exist before it runs.
  std::filesystem::create_directories(File().parent_path());
  Run("writeoldslot " + Quoted(File()));
  // Stands in for the scene change and runs the follow-up at once, so the load can finish without
  // a real scene.
  SaveManager::sceneChange = [](const std::string&, const std::function<void()>& then) { then(); };
  SaveManager::LoadGame(false, 0);
  // LoadGame leaves its scene change to the next fixed step, so the loaded state is checked after
  // this call.
  CallBackManager::FixedUpdate();
  // An older slot is mended and not refused: each absent part is logged by name and made new, so
  // all three bodies exist below.
  EXPECT_FALSE(log->HasError("is damaged"));
  EXPECT_TRUE(log->HasError("has no fusionSaveData"));
  EXPECT_TRUE(log->HasError("has no talentTreeSaveData"));
  EXPECT_TRUE(log->HasError("has no runTimeSaveData"));
  ASSERT_TRUE(FusionSaveData::body && TalentTreeSaveData::body && RunTimeSaveData::body);
  EXPECT_EQ(UserSaveData::body->_gameBalance, 0);
  EXPECT_EQ(LevelSaveData::body->secenName, "TestStage");
  // True because the slot was continued; a restart would leave it false.
  EXPECT_TRUE(LevelSaveData::isLoad);
}

}  // namespace
