// The global save: defaults, round trip, damaged files, old files and slot records.
#include "game/framework/save/system_save.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/scene_object.hpp"
#include "engine/platform/paths.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "tests/game/framework/save/save_test_util.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using eng::KeyCode;
using Input = SystemSetingSaveData::InputSeting;

// SystemSave, GameManager, CFG_Text and ObjectPool keep static state that outlives a test, so it
// is reset around each one. The base world is set up first and torn down last, since the resets
// run while it is still there.
class SystemSaveTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    SystemSave::ResetForTests();
    GameManager::ResetForTests();
  }
  void TearDown() override {
    SystemSave::ResetForTests();
    CFG_Text::SetLanguageProvider({});
    GameManager::ResetForTests();
    ObjectPool::ResetForTests();
    HeadlessWorld::TearDown();
  }
  // Spelled out by hand rather than taken from SystemSave::FilePath, so that the round-trip test
  // can compare the two.
  std::filesystem::path File() const { return tempDir / "Datas" / "SaveData" / "SystemSave.data"; }
};

KeyCode Pad(int n) { return eng::GamepadButton(n); }

TEST_F(SystemSaveTest, FreshSaveHoldsTheDefaults) {
  struct Case {
    // A pointer to member lets one loop compare both the binding's field and the key list stored
    // in it.
    std::vector<KeyCode> Input::*field;
    std::vector<KeyCode> codes;
  };
  const Case cases[] = {
      {&Input::moveKey, {KeyCode::W, KeyCode::D, KeyCode::S, KeyCode::A}},
      {&Input::jumpKey, {KeyCode::K, Pad(0), Pad(1)}},
      {&Input::dashKey, {KeyCode::Space, Pad(1), Pad(2)}},
      {&Input::attackKey, {KeyCode::J, Pad(2), Pad(0)}},
      {&Input::shotKey, {KeyCode::L, Pad(3), Pad(3)}},
      {&Input::mujutsuKey, {KeyCode::Q, KeyCode::Q, Pad(6)}},
      {&Input::ninjutshKey, {KeyCode::E, KeyCode::E, Pad(7)}},
      {&Input::acceptKey, {KeyCode::J, Pad(0), Pad(2)}},
      {&Input::interactKey, {KeyCode::F, Pad(5), Pad(5)}},
      {&Input::cancelKey, {KeyCode::K, Pad(1), Pad(1)}},
      {&Input::pauseKey, {KeyCode::Escape, Pad(7), Pad(9)}},
      {&Input::mapKey, {KeyCode::M, Pad(6), Pad(8)}},
      {&Input::extractKey, {KeyCode::C, Pad(4), Pad(4)}},
      {&Input::resetGame, {KeyCode::R, Pad(7), Pad(9)}},
      {&Input::upArrow, {KeyCode::Q, Pad(4), Pad(4)}},
      {&Input::nextArrow, {KeyCode::E, Pad(5), Pad(5)}},
  };
  const SystemSetingSaveData& s = SystemSetingSaveData::body();
  // The loop indexes Bindings() by the row number, so the sizes must agree before it starts.
  ASSERT_EQ(Input::Bindings().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The position in Bindings() is checked as well as the content, so reordering the bindings
    // fails here even when all defaults are right.
    EXPECT_EQ(Input::Bindings()[i].field, cases[i].field) << "binding order at " << i;
    EXPECT_EQ(s.inputSeting.*cases[i].field, cases[i].codes) << Input::Bindings()[i].name;
  }
  EXPECT_FALSE(s.inputSeting.isChangeRTLT);
  EXPECT_EQ(s.viewSeting.viewRate, 0);
  EXPECT_FALSE(s.viewSeting.isFullView);
  EXPECT_FLOAT_EQ(s.gameSeting.bgmVoice, 0.5f);
  EXPECT_FLOAT_EQ(s.gameSeting.eftVoice, 0.5f);
  EXPECT_EQ(s.languages, CFG_Text::Languages::CN);
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 0);
  // Stops the test on a null dictionary, because the next check dereferences all three.
  ASSERT_TRUE(SystemSave::body->saveDic && SystemSave::body->useState && SystemSave::body->useDic);
  EXPECT_TRUE(SystemSave::body->saveDic->empty() && SystemSave::body->useState->empty() &&
              SystemSave::body->useDic->empty());
  // A slot without a record gives null rather than an error.
  EXPECT_EQ(SystemSave::GetSaveData(0), nullptr);
}

TEST_F(SystemSaveTest, WrittenAndReadBackKeepsEveryValue) {
  SystemSave::body = savetest::MakeSample();
  // Taken before the save, since the live object is replaced further down.
  const std::string before = savetest::Dump(SystemSave::body);
  ASSERT_TRUE(SystemSave::SaveSystem());
  EXPECT_EQ(SystemSave::FilePath(), File());
  ASSERT_TRUE(std::filesystem::exists(File()));
  EXPECT_TRUE(log->HasOrdinary(eng::Paths::ToUtf8(File())));

  // A fresh default save goes live first, so the sample's values can come back from the file
  // alone.
  SystemSave::body = std::make_shared<SystemSave>();
  SystemSave::LoadSystem();
  EXPECT_EQ(savetest::Dump(SystemSave::body), before);
  EXPECT_EQ(SystemSetingSaveData::body().inputSeting.moveKey,
            (std::vector<KeyCode>{KeyCode::I, KeyCode::L, KeyCode::K, KeyCode::J}));
  EXPECT_EQ(SystemSetingSaveData::body().inputSeting.jumpKey[2], Pad(10));
  ASSERT_NE(SystemSave::GetSaveData(3), nullptr);
  EXPECT_TRUE(SystemSave::GetSaveData(3)->isBattle);
  EXPECT_FALSE(SystemSave::IsFileUnreadable());
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

// A missing file is an ordinary first start: the live save stays, nothing is logged, and the file
// does not count as unreadable. A damaged file is treated differently, as the next test shows.
TEST_F(SystemSaveTest, NoFileLeavesTheLiveSaveAndLogsNothing) {
  SystemSave::body->selectSaveDataIndex = 4;
  SystemSave::LoadSystem();
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 4);
  EXPECT_FALSE(SystemSave::IsFileUnreadable());
  EXPECT_TRUE(log->Lines().empty());
}

// Each case puts bad bytes on disk and follows them through a load, an automatic save and a save
// by the player. The load must report the error and leave the live save alone, the automatic save
// must refuse to write, and the player's save must move the old bytes aside before replacing them.
TEST_F(SystemSaveTest, DamagedFilesAreLoggedAndKeptUntilThePlayerSaves) {
  const std::vector<std::uint8_t> good = savetest::Bytes(savetest::MakeSample());
  auto other = std::make_shared<eng::Dictionary<std::string, std::string>>();
  other->Add("slime", "Prefabs/Slime");
  std::vector<std::uint8_t> flipped = good;
  flipped[0] = 0x7F;  // no header record
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty", {}, "is damaged"},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
       "is damaged"},
      {"corrupt", flipped, "is damaged"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "is damaged"},
      {"another root type", eng::nrbf::Serialize(other).Value(), "invalid cast"},
      {"null root", savetest::Bytes(nullptr), "no global save in it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    // Clears the previous case's files, including the .bad copy, so that a leftover cannot satisfy
    // the checks below.
    std::filesystem::remove_all(tempDir / "Datas");
    SystemSave::ResetForTests();
    savetest::WriteFile(File(), c.bytes);
    // 4 is neither the default 0 nor the sample's 3, so finding it after the load shows that the
    // live save was not replaced, not even by the readable half of a file.
    SystemSave::body->selectSaveDataIndex = 4;  // what was live before the load

    SystemSave::LoadSystem();
    EXPECT_TRUE(log->HasError("SystemSave: " + eng::Paths::ToUtf8(File())));
    EXPECT_TRUE(log->HasError(c.error));
    // The error is reported, but the game goes on with the save it already had.
    EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 4);
    EXPECT_EQ(SystemSetingSaveData::body().inputSeting.jumpKey, (std::vector<KeyCode>{KeyCode::K, Pad(0), Pad(1)}));
    EXPECT_TRUE(SystemSave::IsFileUnreadable());
    EXPECT_EQ(savetest::ReadFile(File()), c.bytes);

    // A write nobody asked for leaves the file alone.
    EXPECT_FALSE(SystemSave::SaveSystemAuto());
    EXPECT_EQ(savetest::ReadFile(File()), c.bytes);

    // The player's save replaces it, and the old bytes are kept beside it.
    ASSERT_TRUE(SystemSave::SaveSystem());
    auto bad = File();
    // Appends to the full name, giving SystemSave.data.bad; replace_extension would have dropped
    // .data.
    bad += ".bad";
    EXPECT_EQ(savetest::ReadFile(bad), c.bytes);
    // A successful save clears the unreadable mark, which is what held back the automatic save
    // above.
    EXPECT_FALSE(SystemSave::IsFileUnreadable());
    SystemSave::body = std::make_shared<SystemSave>();
    SystemSave::LoadSystem();
    // The new file holds the live save from before the failed load, so the 4 comes back.
    EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 4);
  }
}

// Null settings are filled in on load, because the rest of the game reads them through body(). A
// null useDic stays null, so code that runs after a load must check it before use.
TEST_F(SystemSaveTest, AFileWithoutSettingsGetsDefaultOnes) {
  auto old = savetest::MakeSample();
  old->systemSetingSaveData = nullptr;
  old->useDic = nullptr;  // from before summaries existed: the title adds them
  savetest::WriteFile(File(), savetest::Bytes(old));
  SystemSave::LoadSystem();
  ASSERT_NE(SystemSave::body->systemSetingSaveData, nullptr);
  EXPECT_EQ(SystemSetingSaveData::body().inputSeting.attackKey, (std::vector<KeyCode>{KeyCode::J, Pad(2), Pad(0)}));
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 3);
  EXPECT_EQ(SystemSave::body->useDic, nullptr);
  // Absent parts count as an older file, not as damage, so no error is logged.
  EXPECT_FALSE(log->HasError("SystemSave"));
}

// One bad setting must not cost the player the others: each is mended on its own and the file
// still loads. Short key lists are filled up, long ones cut, and volumes brought back into range.
TEST_F(SystemSaveTest, DamagedSettingsAreMendedAndLogged) {
  auto save = savetest::MakeSample();
  auto& input = save->systemSetingSaveData->inputSeting;
  input.moveKey = {KeyCode::UpArrow, KeyCode::RightArrow};
  input.attackKey = {KeyCode::X, Pad(2), Pad(0), Pad(5), Pad(6)};
  input.mapKey.clear();
  save->systemSetingSaveData->gameSeting.bgmVoice = 7.0f;
  save->systemSetingSaveData->gameSeting.eftVoice = std::numeric_limits<float>::quiet_NaN();
  savetest::WriteFile(File(), savetest::Bytes(save));
  SystemSave::LoadSystem();
  const auto& s = SystemSetingSaveData::body();
  // The two keys present are kept and the missing places come from the defaults at the same
  // positions, here S and A.
  EXPECT_EQ(s.inputSeting.moveKey,
            (std::vector<KeyCode>{KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::S, KeyCode::A}));
  // Five entries are cut to the three that the default list has.
  EXPECT_EQ(s.inputSeting.attackKey, (std::vector<KeyCode>{KeyCode::X, Pad(2), Pad(0)}));
  EXPECT_EQ(s.inputSeting.mapKey, (std::vector<KeyCode>{KeyCode::M, Pad(6), Pad(8)}));
  // 7.0 is above the range and becomes its upper end, 1.0. NaN has no nearest end, so it falls
  // back to the default 0.5.
  EXPECT_FLOAT_EQ(s.gameSeting.bgmVoice, 1.0f);
  EXPECT_FLOAT_EQ(s.gameSeting.eftVoice, 0.5f);
  // The log line carries the list before and after, so a player's lost binding can be traced.
  EXPECT_TRUE(log->HasError("mended setting moveKey [UpArrow,RightArrow] -> [UpArrow,RightArrow,S,A]"));
  EXPECT_TRUE(log->HasError("mended setting attackKey"));
  EXPECT_TRUE(log->HasError("mended setting mapKey [] -> [M,JoystickButton6,JoystickButton8]"));
  EXPECT_TRUE(log->HasError("mended setting bgmVoice"));
  EXPECT_TRUE(log->HasError("mended setting eftVoice NaN -> 0.500"));
  // Unknown key numbers are kept: the player may have bound a key a later build knows.
  EXPECT_EQ(s.inputSeting.jumpKey[2], Pad(10));
}

// Follows SaveGame through its effects: the summary, the slot record, the file on disk and the
// callback. The clock, level and fusion count come from replaceable functions, which makes the
// expected values fixed.
TEST_F(SystemSaveTest, SlotSaveRecordsTheSummaryAndWritesTheFile) {
  // playTime is written in local time, so the zone is fixed first; tzset makes the C library read
  // the changed variable.
  ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
  tzset();
  // 2024-03-05 07:08:59 UTC
  SystemSave::clockSource = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1709622539)); };
  SystemSave::maxLevelSource = [] { return 3; };
  SystemSave::fusionNumSource = [] { return 2; };
  int ran = 0;
  // No summary for slot 1: the save makes one rather than fail.
  SystemSave::SaveGame(1, 0, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  const auto* use = SystemSave::body->useDic->Find(1);
  // Find returns a pointer to the stored shared_ptr, so both the entry and the object in it need a
  // check.
  ASSERT_TRUE(use && *use);
  // The 59 seconds are dropped, not rounded up to 07:09.
  EXPECT_EQ((*use)->playTime, "2024/03/05 07:08");
  EXPECT_EQ((*use)->maxLevel, 3);
  EXPECT_EQ((*use)->fusionNum, 2);
  EXPECT_FLOAT_EQ((*use)->gameVer, 0.97f);
  ASSERT_NE(SystemSave::GetSaveData(1), nullptr);
  EXPECT_EQ(SystemSave::GetSaveData(1)->index, 1);
  EXPECT_FALSE(SystemSave::GetSaveData(1)->isBattle);  // no game manager: not a battle scene

  // This replaces the dictionary that use points into, so the checks from here on look the summary
  // up again.
  SystemSave::body = std::make_shared<SystemSave>();
  SystemSave::LoadSystem();
  ASSERT_NE(SystemSave::GetSaveData(1), nullptr);
  EXPECT_EQ((*SystemSave::body->useDic->Find(1))->playTime, "2024/03/05 07:08");

  // In a battle scene the record says so; a later save replaces the record in its place.
  auto* gm = eng::SceneObject::Create("GameManager")->Add<GameManager>();
  ASSERT_EQ(GameManager::instance(), gm);
  // Slot 0 is added after slot 1, which sets up the order check at the end of this block.
  SystemSave::SaveGame(0, 0, nullptr);
  SystemSave::SaveGame(1, 0, nullptr);
  EXPECT_TRUE(SystemSave::GetSaveData(1)->isBattle);
  // Changing the manager type is enough to turn the next record of slot 1 from battle to not
  // battle, so the type is read at each save.
  gm->managerType = GameManager::ManagerType::login;
  SystemSave::SaveGame(1, 1, nullptr);
  EXPECT_FALSE(SystemSave::GetSaveData(1)->isBattle);
  // Slot 1 was saved again after slot 0 and is still first: its entry was overwritten in place,
  // not removed and added at the end.
  EXPECT_EQ(SystemSave::body->saveDic->begin()->first, 1);

  // Without the run's sources the summary keeps what it had.
  SystemSave::maxLevelSource = nullptr;
  SystemSave::fusionNumSource = nullptr;
  SystemSave::SaveGame(1, 0, nullptr);
  // With no source the save leaves the 3 recorded earlier rather than writing a zero.
  EXPECT_EQ((*SystemSave::body->useDic->Find(1))->maxLevel, 3);
}

TEST_F(SystemSaveTest, AFailedWriteIsReportedAndTheFollowUpStillRuns) {
  // A file where the save folder should be.
  savetest::WriteFile(tempDir / "Datas", {'x'});
  EXPECT_FALSE(SystemSave::SaveSystem());
  EXPECT_FALSE(log->Lines().empty());
  int ran = 0;
  // The callback runs even though the save fails, so whatever waits on it is not left hanging; it
  // must not take its call as proof that the file was written.
  SystemSave::SaveGame(0, 0, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
}

// The language is looked up at each call through the live save. A copy of the value would miss the
// change made in place, and a kept pointer to the old settings would miss the replaced save.
TEST_F(SystemSaveTest, TextsFollowTheLanguageOfTheLiveSave) {
  SystemSave::LoadSystem();
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::CN);
  SystemSetingSaveData::body().languages = CFG_Text::Languages::EN;
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::EN);
  SystemSave::body = savetest::MakeSample();
  // The sample is already set to EN, the language just checked, so it is changed to JP to tell the
  // new save from the old one.
  SystemSave::body->systemSetingSaveData->languages = CFG_Text::Languages::JP;
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::JP);
}

}  // namespace
