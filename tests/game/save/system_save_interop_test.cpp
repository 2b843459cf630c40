// "SystemSave.data" against .NET's own binary formatter (mono): a file we write reads there into
// classes of the same names and members, and a file it writes loads here. Skipped without mono.
#include <gtest/gtest.h>

#include "engine/platform/paths.hpp"
#include "game/framework/system_save.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/game/save/peer_world.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

using SystemSaveInterop = savetest::PeerWorld;

TEST_F(SystemSaveInterop, DotnetReadsOurFileAndWhatItWritesLoadsHere) {
  SystemSave::body = savetest::MakeSample();
  ASSERT_TRUE(SystemSave::SaveSystem());
  const auto back = tempDir / "back.data";
  EXPECT_EQ(Run("check " + Quoted(SystemSave::FilePath()) + " " + Quoted(back)), "OK\n");

  // What .NET wrote again replaces our file and loads to the same graph.
  savetest::WriteFile(SystemSave::FilePath(), savetest::ReadFile(back));
  SystemSave::body = std::make_shared<SystemSave>();
  SystemSave::LoadSystem();
  EXPECT_EQ(savetest::Dump(SystemSave::body), savetest::Dump(savetest::MakeSample()));
  EXPECT_FALSE(log->HasError("SystemSave"));
}

TEST_F(SystemSaveInterop, AFileDotnetWroteLoadsHere) {
  Run("write " + Quoted(tempDir / "dotnet.data"));
  savetest::WriteFile(SystemSave::FilePath(), savetest::ReadFile(tempDir / "dotnet.data"));
  SystemSave::LoadSystem();
  EXPECT_FALSE(log->HasError("SystemSave"));
  EXPECT_EQ(savetest::Dump(SystemSave::body), savetest::Dump(savetest::MakeSample()));
}

TEST_F(SystemSaveInterop, OurDefaultsAreTheDefaultsDotnetBuilds) {
  ASSERT_TRUE(SystemSave::SaveSystem());
  EXPECT_EQ(Run("checkdefault " + Quoted(SystemSave::FilePath())), "OK\n");
}

}  // namespace
