// What a save means: values the game cannot make in the global save are logged once and mended,
// the file counts as damaged (kept aside before it is saved over), and the mended save reads
// strictly here and, with mono, in .NET.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/paths.hpp"
#include "game/framework/system_save.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/engine/serial/reads_agree.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::KeyCode;

class SaveMeaningTest : public testing_support::GameWorld {
 protected:
  std::filesystem::path Folder() const { return tempDir / "Datas" / "SaveData"; }
  static std::filesystem::path WithBad(std::filesystem::path p) { return p += ".bad"; }

  // `bytes`, a mended save, read strictly: the typed direct read takes them and agrees with the
  // generic one; with mono, .NET's formatter reads them as a `root`, and what it writes back
  // reads here, unmended, to the same objects.
  template <class T>
  void ExpectReadsStrictly(const std::vector<std::uint8_t>& bytes, const std::string& root) {
    EXPECT_TRUE(nrbftest::ExpectReadsAgree<T>(bytes)) << "the direct read refuses the mended save";
    static std::string whyNot;
    static const std::string peer = sample::MonoPeer(whyNot);
    if (peer.empty()) return;
    const auto in = tempDir / "mended.bin", out = tempDir / "dotnet.bin";
    savetest::WriteFile(in, bytes);
    std::string said;
    ASSERT_EQ(sample::RunPeer(peer, "reread '" + eng::Paths::ToUtf8(in) + "' '" + eng::Paths::ToUtf8(out) + "'", said),
              0)
        << said;
    EXPECT_EQ(said, root + "\n");
    eng::nrbf::Repairs repairs;
    auto ours = eng::nrbf::Deserialize<T>(bytes);
    auto back = eng::nrbf::Deserialize<T>(savetest::ReadFile(out), &repairs);
    ASSERT_TRUE(ours && back) << (back ? ours.Error() : back.Error());
    EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
    EXPECT_EQ(eng::nrbf::Serialize(back.Value()).Value(), eng::nrbf::Serialize(ours.Value()).Value());
  }
};

// --- the global save ------------------------------------------------------------------------------

TEST_F(SaveMeaningTest, AGlobalSaveHoldingWhatTheGameCannotMakeIsMendedOnceAndKept) {
  using Edit = std::function<void(SystemSave&)>;
  auto input = [](SystemSave& s) -> SystemSetingSaveData::InputSeting& { return s.systemSetingSaveData->inputSeting; };
  struct Case {
    const char* name;
    Edit damage;
    Edit mended;  // the sample as the load should make it
    const char* line;
  };
  const Case cases[] = {
      // The sample's saveDic holds slots 3 and 0, its useDic summaries 0 and 3, useState slot 3.
      {"slot 0's record under 189: Continue is gone",
       [](SystemSave& s) {
         auto record = *s.saveDic->Find(0);
         s.saveDic->Remove(0);
         s.saveDic->Add(189, record);
       },
       [](SystemSave& s) { s.saveDic->Remove(0); }, "mended saveDic has a record under 189, which is no slot; it is dropped"},
      {"a record's index unlike its slot", [](SystemSave& s) { (*s.saveDic->Find(0))->index = 37; }, [](SystemSave&) {},
       "mended saveDic[0].index 37 -> 0"},
      {"a summary under 245: the title would add an empty one",
       [](SystemSave& s) {
         auto use = *s.useDic->Find(3);
         s.useDic->Remove(3);
         s.useDic->Add(245, use);
       },
       [](SystemSave& s) { s.useDic->Remove(3); }, "mended useDic has a summary under 245, which is no slot; it is dropped"},
      {"a stage-exit mark under no slot",
       [](SystemSave& s) {
         s.useState->Remove(3);
         s.useState->Add(-7, true);
       },
       [](SystemSave& s) { s.useState->Remove(3); }, "mended useState has a mark under -7, which is no slot; it is dropped"},
      {"a summary's negative count", [](SystemSave& s) { (*s.useDic->Find(0))->fusionNum = -3; },
       [](SystemSave& s) { (*s.useDic->Find(0))->fusionNum = 0; }, "mended useDic[0].fusionNum -3 -> 0"},
      {"a key code the game does not know", [&](SystemSave& s) { input(s).moveKey[0] = static_cast<KeyCode>(169); },
       [&](SystemSave& s) { input(s).moveKey[0] = KeyCode::W; }, "mended setting moveKey [169,L,K,J] -> [W,L,K,J]"},
      {"no key", [&](SystemSave& s) { input(s).jumpKey[1] = KeyCode::None; },
       [&](SystemSave& s) { input(s).jumpKey[1] = eng::GamepadButton(0); },
       "mended setting jumpKey [K,None,JoystickButton10] -> [K,JoystickButton0,JoystickButton10]"},
      {"a gamepad button past the last",
       [&](SystemSave& s) { input(s).attackKey[2] = static_cast<KeyCode>(330 + eng::kGamepadButtonCount); },
       [&](SystemSave& s) { input(s).attackKey[2] = eng::GamepadButton(0); },
       "mended setting attackKey [X,JoystickButton2,346] -> [X,JoystickButton2,JoystickButton0]"},
      {"a volume above 1", [](SystemSave& s) { s.systemSetingSaveData->gameSeting.bgmVoice = 7; },
       [](SystemSave& s) { s.systemSetingSaveData->gameSeting.bgmVoice = 1; }, "mended setting bgmVoice 7.000 -> 1.000"},
  };
  const auto file = Folder() / SystemSave::kFileName;
  const std::string where = "SystemSave: " + eng::Paths::ToUtf8(file) + ": ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(tempDir / "Datas");
    SystemSave::ResetForTests();
    log->Clear();
    auto damaged = savetest::MakeSample();
    c.damage(*damaged);
    auto mended = savetest::MakeSample();
    c.mended(*mended);
    const auto bytes = savetest::Bytes(damaged);
    savetest::WriteFile(file, bytes);

    SystemSave::LoadSystem();
    EXPECT_EQ(log->Count(where + c.line), 1);
    EXPECT_TRUE(log->HasError(where.substr(0, where.size() - 2) + " needed repairs"));
    EXPECT_TRUE(SystemSave::IsFileDamaged());
    EXPECT_EQ(savetest::Dump(SystemSave::body), savetest::Dump(mended)) << "only the damage is mended";

    // The player's next save keeps the damaged bytes beside the mended file, which reads strictly
    // and loads clean.
    ASSERT_TRUE(SystemSave::SaveSystem());
    EXPECT_EQ(savetest::ReadFile(WithBad(file)), bytes);
    ExpectReadsStrictly<SystemSave>(savetest::ReadFile(file), "SystemSave");
    log->Clear();
    SystemSave::LoadSystem();
    EXPECT_FALSE(SystemSave::IsFileDamaged());
    EXPECT_FALSE(log->HasError("SystemSave"));
    EXPECT_EQ(savetest::Dump(SystemSave::body), savetest::Dump(mended));
  }
}

}  // namespace
