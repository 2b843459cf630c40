// The global save: defaults, round trip, damaged and repaired files and the copies kept of them,
// leftover temporary files, old files and slot records.
#include "game/framework/system_save.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

#include "engine/core/assert.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/platform/paths.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/save_library.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::KeyCode;
using Input = SystemSetingSaveData::InputSeting;

// Fixture for the tests of the global save. The paths are spelled out here instead of being asked
// of SystemSave, so that the round trip test can check SystemSave::FilePath() against them.
class SystemSaveTest : public testing_support::GameWorld {
 protected:
  std::filesystem::path File() const { return tempDir / "Datas" / "SaveData" / "SystemSave.data"; }
  // The suffix is joined to the whole file name without a separator: ".bad" gives
  // SystemSave.data.bad in the same folder. Replacing the extension would lose the ".data".
  std::filesystem::path Copy(const char* suffix) const {
    auto p = File();
    p += suffix;
    return p;
  }
  // The start of each repair line in the log. A test that searches for this and the repair text as
  // one string also checks that the line names the right file.
  std::string Where() const { return "SystemSave: " + eng::Paths::ToUtf8(File()) + ": "; }
};

KeyCode Pad(int n) { return eng::GamepadButton(n); }

TEST_F(SystemSaveTest, FreshSaveHoldsTheDefaults) {
  // The field is a pointer to member, so one table row can look up the same binding in the live
  // settings and compare its identity with the entry of Bindings().
  struct Case {
    std::vector<KeyCode> Input::*field;
    std::vector<KeyCode> codes;
  };
  // The rows stand in the order of Input::Bindings(), because the loop below pairs the two lists
  // by index. A new binding needs its row at the same place.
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
  // This stops the test on a mismatch, since the loop indexes Bindings() with the row numbers of
  // the table.
  ASSERT_EQ(Input::Bindings().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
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
  // The dictionaries must exist but be empty. This is an ASSERT because the next check
  // dereferences all three pointers.
  ASSERT_TRUE(SystemSave::body->saveDic && SystemSave::body->useState && SystemSave::body->useDic);
  EXPECT_TRUE(SystemSave::body->saveDic->empty() && SystemSave::body->useState->empty() &&
              SystemSave::body->useDic->empty());
  EXPECT_EQ(SystemSave::GetSaveData(0), nullptr);
}

TEST_F(SystemSaveTest, WrittenAndReadBackKeepsEveryValue) {
  SystemSave::body = savetest::MakeSample();
  // The whole save is turned into text before it is written, so one comparison after the load
  // covers the values without naming each of them.
  const std::string before = savetest::Dump(SystemSave::body);
  ASSERT_TRUE(SystemSave::SaveSystem());
  EXPECT_EQ(SystemSave::FilePath(), File());
  ASSERT_TRUE(std::filesystem::exists(File()));
  EXPECT_TRUE(log->HasOrdinary(eng::Paths::ToUtf8(File())));

  // An empty save replaces the sample first. Without this the comparison would hold even if the
  // load did nothing.
  SystemSave::body = std::make_shared<SystemSave>();
  SystemSave::LoadSystem();
  EXPECT_EQ(savetest::Dump(SystemSave::body), before);
  // Known values of the sample are checked directly as well. A field that the dump left out would
  // be absent from both texts and so would not show up there.
  EXPECT_EQ(SystemSetingSaveData::body().inputSeting.moveKey,
            (std::vector<KeyCode>{KeyCode::I, KeyCode::L, KeyCode::K, KeyCode::J}));
  EXPECT_EQ(SystemSetingSaveData::body().inputSeting.jumpKey[2], Pad(10));
  ASSERT_NE(SystemSave::GetSaveData(3), nullptr);
  EXPECT_TRUE(SystemSave::GetSaveData(3)->isBattle);
  EXPECT_FALSE(SystemSave::IsFileUnreadable());
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

TEST_F(SystemSaveTest, AFreshSaveLoadsWithoutRepairs) {
  // Its dictionaries never held an entry, so they carry no pairs, as .NET writes them too.
  ASSERT_TRUE(SystemSave::SaveSystem());
  // Drops the lines of the save, so that the checks below see only what the load logged.
  log->Clear();
  SystemSave::LoadSystem();
  EXPECT_FALSE(SystemSave::IsFileDamaged());
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
  // An unasked write goes through when the loaded file needed no repair. The tests of damaged
  // files below expect false from the same call.
  EXPECT_TRUE(SystemSave::SaveSystemAuto());
}

TEST_F(SystemSaveTest, NoFileLeavesTheLiveSaveAndLogsNothing) {
  // Any value other than the default 0 will do: a load that put a new save in place of the live
  // one would turn it back to 0.
  SystemSave::body->selectSaveDataIndex = 4;
  SystemSave::LoadSystem();
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 4);
  EXPECT_FALSE(SystemSave::IsFileUnreadable());
  EXPECT_TRUE(log->Lines().empty());
}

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
  // A file that cannot be parsed, one that parses to another type and one that holds a null root
  // fail at different steps, so the expected error text differs. All of them must end in the same
  // state below.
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
    std::filesystem::remove_all(tempDir / "Datas");
    // The state left by the previous case, such as its mark of an unreadable file, must go before
    // the next file is loaded. The live value is set after this, so the reset cannot undo it.
    SystemSave::ResetForTests();
    savetest::WriteFile(File(), c.bytes);
    // 4 is neither the default 0 nor the 3 of the sample, so a load that reset the live save or
    // took over part of the truncated one would show.
    SystemSave::body->selectSaveDataIndex = 4;  // what was live before the load

    SystemSave::LoadSystem();
    EXPECT_TRUE(log->HasError("SystemSave: " + eng::Paths::ToUtf8(File())));
    EXPECT_TRUE(log->HasError(c.error));
    EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 4);
    // The sample binds the third jump button to Pad(10). Finding Pad(1) here shows that no setting
    // of the failed file reached the live save.
    EXPECT_EQ(SystemSetingSaveData::body().inputSeting.jumpKey, (std::vector<KeyCode>{KeyCode::K, Pad(0), Pad(1)}));
    EXPECT_TRUE(SystemSave::IsFileUnreadable());
    // Loading alone must not touch the file, whatever is wrong with it.
    EXPECT_EQ(savetest::ReadFile(File()), c.bytes);

    // A write nobody asked for leaves the file alone.
    EXPECT_FALSE(SystemSave::SaveSystemAuto());
    EXPECT_EQ(savetest::ReadFile(File()), c.bytes);

    // The player's save replaces it, and the old bytes are kept beside it.
    ASSERT_TRUE(SystemSave::SaveSystem());
    auto bad = File();
    bad += ".bad";
    EXPECT_EQ(savetest::ReadFile(bad), c.bytes);
    EXPECT_FALSE(SystemSave::IsFileUnreadable());
    // The live save is emptied before the reload, so the 4 checked below can only come from the
    // file just written.
    SystemSave::body = std::make_shared<SystemSave>();
    SystemSave::LoadSystem();
    EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 4);
  }
}

// A member stored as null is a valid file, unlike a member whose name is missing from it. Settings
// are filled with defaults, the summaries stay null, and neither counts as a repair, so no error
// is logged.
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
  EXPECT_FALSE(log->HasError("SystemSave"));
}

TEST_F(SystemSaveTest, DamagedSettingsAreMendedAndLogged) {
  auto save = savetest::MakeSample();
  auto& input = save->systemSetingSaveData->inputSeting;
  // Two of four codes: the ones present are kept and the missing places are filled from the
  // defaults at the same index, here S and A.
  input.moveKey = {KeyCode::UpArrow, KeyCode::RightArrow};
  // Five codes where three belong: the first three stay and the rest are cut off.
  input.attackKey = {KeyCode::X, Pad(2), Pad(0), Pad(5), Pad(6)};
  // With nothing to keep, the whole default binding comes back.
  input.mapKey.clear();
  save->systemSetingSaveData->gameSeting.bgmVoice = 7.0f;
  // A number out of range goes to the nearest bound, as 7.0 becomes 1.0. NaN has no nearest bound,
  // so it becomes the default 0.5.
  save->systemSetingSaveData->gameSeting.eftVoice = std::numeric_limits<float>::quiet_NaN();
  savetest::WriteFile(File(), savetest::Bytes(save));
  SystemSave::LoadSystem();
  const auto& s = SystemSetingSaveData::body();
  EXPECT_EQ(s.inputSeting.moveKey,
            (std::vector<KeyCode>{KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::S, KeyCode::A}));
  EXPECT_EQ(s.inputSeting.attackKey, (std::vector<KeyCode>{KeyCode::X, Pad(2), Pad(0)}));
  EXPECT_EQ(s.inputSeting.mapKey, (std::vector<KeyCode>{KeyCode::M, Pad(6), Pad(8)}));
  EXPECT_FLOAT_EQ(s.gameSeting.bgmVoice, 1.0f);
  EXPECT_FLOAT_EQ(s.gameSeting.eftVoice, 0.5f);
  EXPECT_TRUE(log->HasError("mended setting moveKey [UpArrow,RightArrow] -> [UpArrow,RightArrow,S,A]"));
  EXPECT_TRUE(log->HasError("mended setting attackKey"));
  EXPECT_TRUE(log->HasError("mended setting mapKey [] -> [M,JoystickButton6,JoystickButton8]"));
  EXPECT_TRUE(log->HasError("mended setting bgmVoice"));
  EXPECT_TRUE(log->HasError("mended setting eftVoice NaN -> 0.500"));
  // A gamepad button the engine knows is kept as bound.
  EXPECT_EQ(s.inputSeting.jumpKey[2], Pad(10));
}

TEST_F(SystemSaveTest, SlotSaveRecordsTheSummaryAndWritesTheFile) {
  // The play time is expected in UTC below, so the zone is fixed first; tzset makes the C library
  // read the changed variable. The time used has 59 seconds, and the expected "07:08" shows that
  // they are dropped, not rounded up.
  ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
  tzset();
  // 2024-03-05 07:08:59 UTC
  SystemSave::clockSource = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1709622539)); };
  UserSaveData::body->unLockGameBalance = 3;
  // These bags give the fusion count of 2 expected below: one from bag 0, whose null entry does
  // not count, one from bag 2, and none from bag 6.
  FusionSaveData::body->treasureBagDic[0] = {std::make_shared<TreasuresData>(1, 0), nullptr};
  FusionSaveData::body->treasureBagDic[6] = {std::make_shared<TreasuresData>(1, 0)};  // beyond the counted bags
  FusionSaveData::body->treasureBagDic[2] = {std::make_shared<TreasuresData>(1, 0)};
  int ran = 0;
  // No summary for slot 1: the save makes one rather than fail.
  SystemSave::SaveGame(1, 0, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  const auto* use = SystemSave::body->useDic->Find(1);
  ASSERT_TRUE(use && *use);
  EXPECT_EQ((*use)->playTime, "2024/03/05 07:08");
  // Taken from unLockGameBalance, set to 3 above.
  EXPECT_EQ((*use)->maxLevel, 3);
  EXPECT_EQ((*use)->fusionNum, 2);
  EXPECT_FLOAT_EQ((*use)->gameVer, 0.97f);
  ASSERT_NE(SystemSave::GetSaveData(1), nullptr);
  EXPECT_EQ(SystemSave::GetSaveData(1)->index, 1);
  EXPECT_FALSE(SystemSave::GetSaveData(1)->isBattle);  // no game manager: not a battle scene

  // Reading into an empty save proves that SaveGame wrote the file itself, as no SaveSystem call
  // was made here.
  SystemSave::body = std::make_shared<SystemSave>();
  SystemSave::LoadSystem();
  ASSERT_NE(SystemSave::GetSaveData(1), nullptr);
  EXPECT_EQ((*SystemSave::body->useDic->Find(1))->playTime, "2024/03/05 07:08");

  // In a battle scene the record says so; a later save replaces the record in its place.
  auto* gm = eng::SceneObject::Create("GameManager")->Add<GameManager>();
  ASSERT_EQ(GameManager::instance(), gm);
  // Slot 0 is added after slot 1, so the dictionary order is now 1, 0. The last check of this test
  // depends on that order. A null follow-up is allowed.
  SystemSave::SaveGame(0, 0, nullptr);
  SystemSave::SaveGame(1, 0, nullptr);
  EXPECT_TRUE(SystemSave::GetSaveData(1)->isBattle);
  // The manager still exists, but its type is now login, so the record must follow the type and
  // not merely the presence of a manager.
  gm->managerType = GameManager::ManagerType::login;
  SystemSave::SaveGame(1, 1, nullptr);
  EXPECT_FALSE(SystemSave::GetSaveData(1)->isBattle);
  // Slot 1 is still first although it was saved again after slot 0. Removing and adding its record
  // would have moved it behind slot 0 and given 0 here.
  EXPECT_EQ(SystemSave::body->saveDic->begin()->first, 1);
}

TEST_F(SystemSaveTest, AFailedWriteIsReportedAndTheFollowUpStillRuns) {
  // A file where the save folder should be.
  savetest::WriteFile(tempDir / "Datas", {'x'});
  EXPECT_FALSE(SystemSave::SaveSystem());
  EXPECT_FALSE(log->Lines().empty());
  int ran = 0;
  // SaveGame must call the follow-up even when the write fails, or whatever waits for it would
  // never go on.
  SystemSave::SaveGame(0, 0, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
}

TEST_F(SystemSaveTest, TextsFollowTheLanguageOfTheLiveSave) {
  SystemSave::LoadSystem();
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::CN);
  // The language is changed in place, without a load or a save, and the texts must follow at once.
  SystemSetingSaveData::body().languages = CFG_Text::Languages::EN;
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::EN);
  // Here the whole save object is exchanged. A reference kept to the earlier settings would still
  // answer EN.
  SystemSave::body = savetest::MakeSample();
  SystemSave::body->systemSetingSaveData->languages = CFG_Text::Languages::JP;
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::JP);
}

// A sample with a record in every slot, as a save of a player who used them all.
std::shared_ptr<SystemSave> SampleWithEverySlot() {
  auto save = savetest::MakeSample();
  for (int slot = 0; slot < SystemSave::kSlotCount; ++slot) {
    auto record = std::make_shared<SystemSave::SaveData>();
    record->index = slot;
    // Even slots are battle saves and odd ones are not, so slot 5, the last, must read back as
    // false. Set also replaces the record that the sample already holds in slot 3.
    record->isBattle = slot % 2 == 0;
    save->saveDic->Set(slot, record);
  }
  return save;
}

// Renames a member of the root class in the layout and leaves its value as it was. The file can
// still be parsed, so the damage only appears when the names are matched with the class. The old
// name must be a member of the root.
std::vector<std::uint8_t> WithRootMemberRenamed(const std::string& from, const std::string& to) {
  return savetest::Edited(savetest::Bytes(SampleWithEverySlot()), [&](eng::nrbf::Graph& g) {
    savetest::Relayout(g.root.AsObject(), [&](eng::nrbf::ClassLayout& layout) {
      layout.memberNames[static_cast<std::size_t>(layout.MemberIndex(from))] = to;
    });
  });
}

// The change is made to the object before it is written, so the file is well formed and only the
// value in it is out of range.
std::vector<std::uint8_t> WithSettings(const std::function<void(SystemSetingSaveData&)>& change) {
  auto save = SampleWithEverySlot();
  change(*save->systemSetingSaveData);
  return savetest::Bytes(save);
}

TEST_F(SystemSaveTest, RepairedFilesAreLoggedAndCopiedAsideAtTheNextSave) {
  using Check = std::function<bool(const SystemSave&)>;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> lines;  // each logged as an error after Where()
    // Run twice per case: after the load of the damaged file and again after the repaired save was
    // written and reloaded.
    Check repaired;                  // what the load made of the damaged part
  };
  // The inner function captures the slot by value because it is called from the table long after
  // this one has returned.
  auto selectIs = [](int slot) -> Check {
    return [slot](const SystemSave& s) { return s.selectSaveDataIndex == slot; };
  };
  const Case cases[] = {
      // A member name of each top-level part changed by one bit.
      {"settings renamed",
       WithRootMemberRenamed("systemSetingSaveData", "systemSetingSaveDat`"),
       {"SystemSave.systemSetingSaveData is missing from the file (left unset)",
        "SystemSave.systemSetingSaveDat` is in the file but not a member of SystemSave (skipped)"},
       [](const SystemSave& s) {
         // Settings that the load left unset are replaced by defaults, whereas the dictionaries in
         // the cases below stay null.
         return s.systemSetingSaveData && s.systemSetingSaveData->viewSeting.viewRate == 0 &&
                s.systemSetingSaveData->languages == CFG_Text::Languages::CN;
       }},
      {"selected slot renamed",
       WithRootMemberRenamed("selectSaveDataIndex", "selectSaveDataIndey"),
       {"SystemSave.selectSaveDataIndex is missing from the file (left unset)"},
       selectIs(0)},
      {"slot records renamed",
       WithRootMemberRenamed("saveDic", "sbveDic"),
       {"SystemSave.saveDic is missing from the file (left unset)",
        "SystemSave.sbveDic is in the file but not a member of SystemSave (skipped)"},
       [](const SystemSave& s) { return s.saveDic == nullptr && SystemSave::GetSaveData(3) == nullptr; }},
      {"stage exits renamed",
       WithRootMemberRenamed("useState", "useStatd"),
       {"SystemSave.useState is missing from the file (left unset)"},
       [](const SystemSave& s) { return s.useState == nullptr; }},
      {"summaries renamed",
       WithRootMemberRenamed("useDic", "usdDic"),
       {"SystemSave.useDic is missing from the file (left unset)"},
       [](const SystemSave& s) { return s.useDic == nullptr; }},
      // The resolution index written as a Single rather than an Int32.
      {"member of the wrong kind",
       savetest::Edited(savetest::Bytes(SampleWithEverySlot()),
                        [](eng::nrbf::Graph& g) {
                          // The settings are reached by walking the parsed graph from the root,
                          // because an object of the real class could not hold a Single in this
                          // member.
                          auto* settings = g.root.AsObject()->Member("systemSetingSaveData")->AsObject();
                          auto* view = settings->Member("viewSeting")->AsObject();
                          savetest::Relayout(view, [](eng::nrbf::ClassLayout& layout) {
                            // The declared type and the value must be changed together, since the
                            // layout tells how the bytes of a primitive member are read.
                            layout.memberTypes[0] = eng::nrbf::TypeInfo::Primitive(eng::nrbf::PrimitiveType::Single);
                          });
                          // 2 would be a valid index, so the reset to 0 comes from the wrong type
                          // and not from the range check.
                          view->members[0] = eng::nrbf::Value::Single(2.0f);
                        }),
       {"SystemSetingSaveData+ViewSeting.viewRate is a Single in the file, not Int32 (left unset)"},
       [](const SystemSave& s) { return s.systemSetingSaveData->viewSeting.viewRate == 0; }},
      // Each value with a range, out of it.
      {"resolution index far below",
       WithSettings([](SystemSetingSaveData& s) { s.viewSeting.viewRate = -16777216; }),
       {"mended setting viewRate -16777216 -> 0"},
       [](const SystemSave& s) { return s.systemSetingSaveData->viewSeting.viewRate == 0; }},
      {"resolution index one past the list",
       WithSettings([](SystemSetingSaveData& s) { s.viewSeting.viewRate = SystemSetingSaveData::kViewRateCount; }),
       {"mended setting viewRate 5 -> 0"},
       [](const SystemSave& s) { return s.systemSetingSaveData->viewSeting.viewRate == 0; }},
      {"language 255",
       WithSettings([](SystemSetingSaveData& s) { s.languages = static_cast<CFG_Text::Languages>(255); }),
       {"mended setting languages 255 -> 0"},
       [](const SystemSave& s) { return s.systemSetingSaveData->languages == CFG_Text::Languages::CN; }},
      {"language -1",
       WithSettings([](SystemSetingSaveData& s) { s.languages = static_cast<CFG_Text::Languages>(-1); }),
       {"mended setting languages -1 -> 0"},
       [](const SystemSave& s) { return s.systemSetingSaveData->languages == CFG_Text::Languages::CN; }},
      {"music volume above 1",
       WithSettings([](SystemSetingSaveData& s) { s.gameSeting.bgmVoice = 7.0f; }),
       {"mended setting bgmVoice 7.000 -> 1.000"},
       [](const SystemSave& s) { return s.systemSetingSaveData->gameSeting.bgmVoice == 1.0f; }},
      {"effect volume NaN",
       WithSettings([](SystemSetingSaveData& s) { s.gameSeting.eftVoice = std::numeric_limits<float>::quiet_NaN(); }),
       {"mended setting eftVoice NaN -> 0.500"},
       [](const SystemSave& s) { return s.systemSetingSaveData->gameSeting.eftVoice == 0.5f; }},
      {"effect volume below 0",
       WithSettings([](SystemSetingSaveData& s) { s.gameSeting.eftVoice = -0.25f; }),
       {"mended setting eftVoice -0.250 -> 0.000"},
       [](const SystemSave& s) { return s.systemSetingSaveData->gameSeting.eftVoice == 0.0f; }},
      {"a binding array too short",
       WithSettings([](SystemSetingSaveData& s) {
         s.inputSeting.moveKey = {KeyCode::UpArrow, KeyCode::RightArrow};
       }),
       {"mended setting moveKey [UpArrow,RightArrow] -> [UpArrow,RightArrow,S,A]"},
       [](const SystemSave& s) { return s.systemSetingSaveData->inputSeting.moveKey.size() == 4; }},
      {"selected slot one past the last",
       [] {
         // The selected slot lies outside the settings, so WithSettings cannot change it; the
         // lambda builds the bytes on the spot. With 6 slots the valid range is 0 to 5.
         auto save = SampleWithEverySlot();
         save->selectSaveDataIndex = SystemSave::kSlotCount;
         return savetest::Bytes(save);
       }(),
       {"mended selectSaveDataIndex 6 -> 0"},
       selectIs(0)},
      {"selected slot -1",
       [] {
         auto save = SampleWithEverySlot();
         save->selectSaveDataIndex = -1;
         return savetest::Bytes(save);
       }(),
       {"mended selectSaveDataIndex -1 -> 0"},
       selectIs(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty file counts as unreadable, not as repaired. If building a case had yielded no
    // bytes, the checks below would fail for a misleading reason.
    ASSERT_FALSE(c.bytes.empty());
    log->Clear();
    std::filesystem::remove_all(tempDir / "Datas");
    SystemSave::ResetForTests();
    savetest::WriteFile(File(), c.bytes);

    SystemSave::LoadSystem();
    for (const std::string& line : c.lines) EXPECT_TRUE(log->HasError(Where() + line)) << line;
    EXPECT_TRUE(log->HasError("SystemSave: " + eng::Paths::ToUtf8(File()) +
                              " needed repairs; it is kept and copied aside before the next save"));
    EXPECT_TRUE(c.repaired(*SystemSave::body));
    // The parts the damage did not touch are as saved.
    if (SystemSave::body->useDic) {
      // The summary of slot 0 comes from the sample. The guard above is for the case in which the
      // summaries themselves were lost.
      EXPECT_EQ((*SystemSave::body->useDic->Find(0))->playTime, "2024/01/02 03:04");
    }
    if (SystemSave::body->saveDic) {
      EXPECT_TRUE(SystemSave::GetSaveData(5) && !SystemSave::GetSaveData(5)->isBattle);
    }
    // A repaired file is damaged but not unreadable: its content is in use, yet the file still
    // differs from what is live.
    EXPECT_TRUE(SystemSave::IsFileDamaged());
    EXPECT_FALSE(SystemSave::IsFileUnreadable());

    // A write nobody asked for leaves the file alone; the player's save keeps its bytes aside.
    EXPECT_FALSE(SystemSave::SaveSystemAuto());
    EXPECT_EQ(savetest::ReadFile(File()), c.bytes);
    ASSERT_TRUE(SystemSave::SaveSystem());
    // The copy must hold the bytes from before the repair, as they are the only trace of what the
    // load dropped or reset.
    EXPECT_EQ(savetest::ReadFile(Copy(".bad")), c.bytes);
    EXPECT_TRUE(log->HasOrdinary("CopyAside: kept a copy of " + eng::Paths::ToUtf8(File()) + " as " +
                                 eng::Paths::ToUtf8(Copy(".bad"))));
    EXPECT_FALSE(SystemSave::IsFileDamaged());

    // What was saved over it loads clean.
    log->Clear();
    SystemSave::LoadSystem();
    EXPECT_FALSE(SystemSave::IsFileDamaged());
    EXPECT_FALSE(log->HasError("SystemSave"));
    // The repaired values were written as they stood, so they come back without a new repair. A
    // dictionary left unset is saved as null and loads as null.
    EXPECT_TRUE(c.repaired(*SystemSave::body));
  }
}

TEST_F(SystemSaveTest, ThreeDamagedFilesInARowKeepThreeCopies) {
  std::vector<std::vector<std::uint8_t>> damaged;
  // Four languages out of range make four files with different bytes, so each copy can be told
  // apart. Four is one more than the number of copies kept, which forces one removal.
  for (int language : {250, 251, 252, 253})
    damaged.push_back(WithSettings(
        [language](SystemSetingSaveData& s) { s.languages = static_cast<CFG_Text::Languages>(language); }));
  for (std::size_t n = 0; n < damaged.size(); ++n) {
    savetest::WriteFile(File(), damaged[n]);
    // The load is what marks the file as damaged. Saving without it would give the save no reason
    // to copy the file aside.
    SystemSave::LoadSystem();
    ASSERT_TRUE(SystemSave::IsFileDamaged());
    ASSERT_TRUE(SystemSave::SaveSystem());
  }
  // The newest at ".bad", the two before it after; the first is gone, and the log says so.
  EXPECT_EQ(savetest::ReadFile(Copy(".bad")), damaged[3]);
  // Each save moves the older copies one place on. After the fourth, 253 is at ".bad", 252 at
  // ".bad.1" and 251 at ".bad.2", while 250 was dropped.
  EXPECT_EQ(savetest::ReadFile(Copy(".bad.1")), damaged[2]);
  EXPECT_EQ(savetest::ReadFile(Copy(".bad.2")), damaged[1]);
  EXPECT_FALSE(std::filesystem::exists(Copy(".bad.3")));
  EXPECT_EQ(log->Count("CopyAside: kept a copy of"), 4);
  EXPECT_EQ(log->Count("CopyAside: removed the oldest copy " + eng::Paths::ToUtf8(Copy(".bad.2"))), 1);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) files += entry.is_regular_file();
  // The save itself and its three copies; a temporary file left behind would make it five.
  EXPECT_EQ(files, 4);
}

TEST_F(SystemSaveTest, EverySingleByteChangeFailsIsRepairedOrLoadsWhatTheFileSays) {
  // One bit of each byte in turn. A load that reports nothing must hold exactly what the damaged
  // file says (a value changed within its range is all that can pass); a member dropped, a
  // setting reset or a value out of range must be a logged repair or a failed load.
  const auto good = savetest::Bytes(SampleWithEverySlot());
  int failed = 0, repaired = 0;
  for (std::size_t i = 0; i < good.size(); ++i) {
    auto bad = good;
    // The bit moves along with the byte, so that high and low bits are both tried: byte 10 has bit
    // 2 flipped, that is, its value changed by 4.
    bad[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
    SystemSave::ResetForTests();
    log->Clear();
    savetest::WriteFile(File(), bad);
    SystemSave::LoadSystem();
    // The unreadable state is asked for first, so the second branch counts only files that loaded
    // with repairs.
    if (SystemSave::IsFileUnreadable()) {
      ++failed;
      EXPECT_TRUE(log->HasError("is damaged")) << "byte " << i;
    } else if (SystemSave::IsFileDamaged()) {
      ++repaired;
      EXPECT_TRUE(log->HasError("needed repairs")) << "byte " << i;
    } else {
      // Compares the live save with a dump made from the damaged bytes, not from the good ones. A
      // changed value may load, but it must be the value that the file now holds.
      ASSERT_EQ(savetest::Dump(SystemSave::body), savetest::FileDump(bad)) << "byte " << i << " changed silently";
      for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
    }
  }
  // Both outcomes must occur at least once, or the checks in their branches would never have run.
  EXPECT_GT(failed, 0);
  EXPECT_GT(repaired, 0);
}

TEST_F(SystemSaveTest, LeftoverTemporaryFilesAreRemovedWhenTheFolderIsFirstOpened) {
  // A process that has ended: its temporary files are leftovers.
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  // _exit ends the child at once. A normal exit would run the exit handlers and flush the buffers
  // inherited from the test process a second time.
  if (gone == 0) _exit(0);
  // Reaping the child matters: until then it remains as a zombie and its process id still looks
  // alive.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const auto folder = File().parent_path();
  auto other = savetest::MakeSample();
  // A value that no fresh save has, so a temporary file mistaken for the save would show up as 5
  // instead of 0.
  other->selectSaveDataIndex = 5;
  // The names have the form ".tmp", process id, "_" and a number. The id decides whether a file is
  // a leftover: the ended child's files go, those of this running process stay.
  const std::string dead = ".tmp" + std::to_string(gone) + "_";
  const std::string mine = ".tmp" + std::to_string(getpid()) + "_7";
  // The second name belongs to another save file, as the clearing covers the folder and not just
  // the temporary files of the global save.
  for (const std::string& name : {"SystemSave.data" + dead + "0", "Save_2.sav" + dead + "3"})
    savetest::WriteFile(folder / name, savetest::Bytes(other));
  savetest::WriteFile(folder / ("SystemSave.data" + mine), {1});  // this process may be writing it
  savetest::WriteFile(folder / "SystemSave.data.tmp", {2});       // not a name the writer makes

  SystemSave::LoadSystem();
  // No save was there, and a temporary file is never taken for one.
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 0);
  EXPECT_FALSE(SystemSave::IsFileDamaged());
  EXPECT_FALSE(std::filesystem::exists(folder / ("SystemSave.data" + dead + "0")));
  EXPECT_FALSE(std::filesystem::exists(folder / ("Save_2.sav" + dead + "3")));
  EXPECT_TRUE(log->HasOrdinary("WriteFileAtomic: removed " + eng::Paths::ToUtf8(folder / ("Save_2.sav" + dead + "3")) +
                               ", left by a write that did not finish"));
  EXPECT_EQ(log->Count("WriteFileAtomic: removed"), 2);
  EXPECT_TRUE(std::filesystem::exists(folder / ("SystemSave.data" + mine)));
  EXPECT_TRUE(std::filesystem::exists(folder / "SystemSave.data.tmp"));

  // Only the first opening looks.
  savetest::WriteFile(folder / ("SystemSave.data" + dead + "9"), {3});
  SystemSave::LoadSystem();
  // This name would have been removed by the first load, so its survival shows that the second
  // load did not search the folder again.
  EXPECT_TRUE(std::filesystem::exists(folder / ("SystemSave.data" + dead + "9")));
}

TEST_F(SystemSaveTest, RegisteringTheSaveClassesAgainIsHarmless) {
  // Turns a failed assertion into an exception, which the checks below can observe instead of the
  // process ending.
  eng::ScopedThrowingAsserts asserts;
  EXPECT_NO_THROW(SystemSave::RegisterTypes());
  EXPECT_NO_THROW(SystemSave::RegisterTypes());
  // Registering the class directly a second time does trip an assertion. The calls above are
  // harmless because RegisterTypes itself copes with being repeated, not because the registry
  // accepts duplicates.
  EXPECT_THROW(eng::nrbf::RegisterClass<SystemSave>("SystemSave", kGameLibrary), eng::AssertionFailure);
}

}  // namespace
