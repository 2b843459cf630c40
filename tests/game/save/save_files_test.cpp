// The files kept around the saves: the digest that tells a changed file, the previous copy a
// refused file falls back to, the copies of damaged files kept at load, and the slot files
// found at start-up against their summaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/assets/assets.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/system_save.hpp"
#include "game/save/save_manager.hpp"
#include "game/save/slot_files.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/game/save/slot_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::seconds;

// 2024-03-05 07:08:59 UTC, and the summary time of it.
constexpr std::chrono::sys_seconds kSaved{seconds(1709622539)};
// The text stops at minutes and drops the 59 seconds. Two saves within one minute therefore look
// alike in a summary, and only the file times can tell them apart.
constexpr const char* kSavedText = "2024/03/05 07:08";

// Works on slot 0 and the global save under tempDir. Tests write or damage the files, load them
// through the game's own code, then check the log, the copies on disk and the summary. playedScene
// tells which save a slot load really used, since the samples differ in their scene.
class SaveFilesTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // Summary times are written as text without a zone, so the zone is pinned for kSavedText to
    // match on every machine. tzset makes the C library take up the new value.
    ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
    tzset();
    // The scenes a loaded slot may play, as test scenes of those names.
    const auto root = tempDir / "scenes-content";
    fs::create_directories(root / "Scenes");
    for (const char* name : {"Level_1", "Level_2"})
      std::ofstream(root / "Scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
    auto roots = eng::Assets::Roots();
    // Placed ahead of the existing roots, which stay available for the rest of the content. The
    // cache is cleared after the change, so nothing loaded under the old roots answers for these
    // scene names.
    roots.insert(roots.begin(), root);
    eng::Assets::SetRoots(roots);
    eng::Assets::ClearCache();
    // The scene change is recorded instead of carried out, and its continuation runs inside the
    // call, so a slot load can go on without a real scene switch.
    SaveManager::sceneChange = [this](const std::string& scene, const std::function<void()>& then) {
      playedScene = scene;
      then();
    };
  }
  fs::path Folder() const { return tempDir / "Datas" / "SaveData"; }
  fs::path Slot(int slot = 0) const { return Folder() / SaveManager::FileName(slot); }
  static fs::path With(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }
  // A fresh folder and a fresh start: nothing read, nothing known of any file.
  void FreshStart() {
    // Table-driven tests call this before each case. Files, remembered file states and log lines
    // all have to go, or one case could satisfy the checks of the next.
    fs::remove_all(tempDir / "Datas");
    SystemSave::ResetForTests();
    SlotFiles::ResetForTests();
    log->Clear();
  }
  static void SetTime(const fs::path& file, std::chrono::sys_seconds at) {
    // File times use the file clock, whose epoch may differ from the system clock's, hence the
    // conversion.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(at));
  }
  static std::shared_ptr<SaveManager> SlotIn(const char* scene, int unlocked) {
    auto save = slottest::MakeSlotSample();
    save->levelSaveData->secenName = scene;
    // This number is what a rebuilt summary shows as maxLevel, so tests give each save a different
    // one to tell which file the summary came from.
    save->userSaveData->unLockGameBalance = unlocked;
    return save;
  }
  // A slot file as the game writes it, dated `at`; its previous file kept when `keepPrevious`.
  void WriteSlot(const std::shared_ptr<SaveManager>& save, std::chrono::sys_seconds at, bool keepPrevious = false) {
    // WriteSaveFile leaves a digest that fits the bytes. Tests that need a file its digest does
    // not fit write over it by other means afterwards.
    ASSERT_TRUE(eng::WriteSaveFile(Slot(), slottest::Bytes(save), keepPrevious));
    // Has to follow the write, which would otherwise leave the current time on the file.
    SetTime(Slot(), at);
  }
  // Null when the dictionary or the slot's entry is missing. The pointer belongs to the current
  // SystemSave::body and must not be kept across a load or a change of body, so tests ask again
  // each time.
  static const SystemSave::UseData* Summary(int slot = 0) {
    const auto* use = SystemSave::body->useDic ? SystemSave::body->useDic->Find(slot) : nullptr;
    return use ? use->get() : nullptr;
  }
  // Slot 0's summary as a save at `playTime` leaves it.
  static void Summarise(const char* playTime, int maxLevel) {
    // Changes memory only; SaveSystem must follow to put it on disk. The slot's save record and
    // its use data sit in two dictionaries, and both get an entry.
    auto record = std::make_shared<SystemSave::SaveData>();
    record->index = 0;
    record->isBattle = true;
    SystemSave::body->saveDic->Set(0, record);
    auto use = std::make_shared<SystemSave::UseData>();
    use->playTime = playTime;
    use->maxLevel = maxLevel;
    use->gameVer = 0.9f;
    SystemSave::body->useDic->Set(0, use);
  }

  std::string playedScene;
};

// Keeps the first half, rounded down, like a file whose writing stopped midway. The caller gets a
// new buffer and decides where to write it.
std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)};
}

// The digest is a warning, not a gate: in each case the file's content is what gets loaded. A
// mismatch adds a log line and a .bad copy, and keeps the file from becoming the previous copy.
TEST_F(SaveFilesTest, TheGlobalSavesDigestTellsAChangeInsideAValueAndNeverBlocksTheLoad) {
  auto saved = savetest::MakeSample();
  // 0.4375 is exact in binary, 0x3EE00000 as a float, so its bytes in the file are known and can
  // be searched for.
  saved->systemSetingSaveData->gameSeting.bgmVoice = 0.4375f;
  auto other = savetest::MakeSample();
  // The sample itself has index 3, so a loaded 5 proves that the replaced file was read.
  other->selectSaveDataIndex = 5;
  // The music volume's low byte, one step up: a value in range, that only the digest tells.
  const std::vector<std::uint8_t> volume = {0x00, 0x00, 0xE0, 0x3E};
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> afterSave;
    // Whether the load finds a mismatch. It drives the expected log line and .bad copy, and its
    // opposite the expected previous copy.
    bool reported;
    std::function<bool(const SystemSave&)> loaded;
  };
  const Case cases[] = {
      {"a byte inside the music volume",
       [&](const fs::path& file) {
         auto bytes = savetest::ReadFile(file);
         auto at = std::search(bytes.begin(), bytes.end(), volume.begin(), volume.end());
         ASSERT_NE(at, bytes.end());
         // The pattern must occur only once; with a second match the edit could land in some other
         // value. The changed low byte makes the float 0x3EE00001, just above 0.4375, which is why
         // the case checks for a greater volume.
         ASSERT_EQ(std::search(at + 1, bytes.end(), volume.begin(), volume.end()), bytes.end());
         at[0] = 0x01;
         savetest::WriteFile(file, bytes);
       },
       true, [](const SystemSave& s) { return s.systemSetingSaveData->gameSeting.bgmVoice > 0.4375f; }},
      // The new file in place and the old digest beside it, as a stop between the two writes of
      // a save leaves them when the writer keeps the old digest (the game's removes it first).
      {"a stale digest", [&](const fs::path& file) { ASSERT_TRUE(eng::WriteFileAtomic(file, savetest::Bytes(other))); },
       true, [](const SystemSave& s) { return s.selectSaveDataIndex == 5; }},
      {"no digest",
       [&](const fs::path& file) {
         // Without a digest there is nothing to compare with, so the replaced file loads with no
         // report.
         fs::remove(eng::DigestPath(file));
         ASSERT_TRUE(eng::WriteFileAtomic(file, savetest::Bytes(other)));
       },
       false, [](const SystemSave& s) { return s.selectSaveDataIndex == 5; }},
      {"unchanged", [](const fs::path&) {}, false, [](const SystemSave& s) { return s.selectSaveDataIndex == 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    SystemSave::body = saved;
    ASSERT_TRUE(SystemSave::SaveSystem());
    const fs::path file = SystemSave::FilePath();
    c.afterSave(file);
    // Taken after the damage and before the load, as the reference for both the .bad copy and the
    // previous copy.
    const auto onDisk = savetest::ReadFile(file);
    log->Clear();
    // An empty body makes sure the values checked below come from the file, not from the save
    // still in memory.
    SystemSave::body = std::make_shared<SystemSave>();
    SystemSave::LoadSystem();
    EXPECT_EQ(log->HasError("SystemSave: " + eng::Paths::ToUtf8(file) + " was changed outside the game or damaged"),
              c.reported);
    EXPECT_TRUE(c.loaded(*SystemSave::body));
    EXPECT_EQ(fs::exists(With(file, ".bad")), c.reported);
    if (c.reported) {
      EXPECT_EQ(savetest::ReadFile(With(file, ".bad")), onDisk);
    }
    // A changed file is not the previous copy a later save keeps.
    ASSERT_TRUE(SystemSave::SaveSystem());
    EXPECT_EQ(fs::exists(eng::PreviousCopyPath(file)), !c.reported);
    if (!c.reported) {
      EXPECT_EQ(savetest::ReadFile(eng::PreviousCopyPath(file)), onDisk);
    }
  }
}

// Two saves are needed before a previous copy exists: the second moves the first one's bytes
// there. Cutting the newer file must then bring back the first save, in memory and on disk.
TEST_F(SaveFilesTest, AGlobalSaveThatCannotBeReadFallsBackToItsPreviousCopy) {
  const fs::path file = SystemSave::FilePath();
  auto first = savetest::MakeSample();
  auto second = savetest::MakeSample();
  second->selectSaveDataIndex = 5;
  SystemSave::body = first;
  ASSERT_TRUE(SystemSave::SaveSystem());
  SystemSave::body = second;
  ASSERT_TRUE(SystemSave::SaveSystem());
  EXPECT_EQ(savetest::ReadFile(eng::PreviousCopyPath(file)), savetest::Bytes(first));
  const auto cut = Cut(savetest::ReadFile(file));
  savetest::WriteFile(file, cut);

  SystemSave::body = std::make_shared<SystemSave>();
  SystemSave::LoadSystem();
  EXPECT_TRUE(log->HasError("SystemSave: " + eng::Paths::ToUtf8(file) + " could not be read ("));
  EXPECT_TRUE(log->HasError("restored from the previous save " + eng::Paths::ToUtf8(eng::PreviousCopyPath(file))));
  EXPECT_EQ(savetest::Dump(SystemSave::body), savetest::Dump(first));
  EXPECT_EQ(savetest::ReadFile(With(file, ".bad")), cut);
  // The restore also rewrites the main file with the previous copy's bytes, so the next start
  // finds a whole file and IsFileDamaged is already false.
  EXPECT_EQ(savetest::ReadFile(file), savetest::Bytes(first));
  EXPECT_FALSE(SystemSave::IsFileDamaged());

  // With the previous copy damaged too, both stay as they are and the live save is kept.
  ASSERT_TRUE(SystemSave::SaveSystem());
  savetest::WriteFile(eng::PreviousCopyPath(file), Cut(savetest::Bytes(first)));
  savetest::WriteFile(file, cut);
  log->Clear();
  SystemSave::body = second;
  SystemSave::LoadSystem();
  EXPECT_TRUE(
      log->HasError("the previous copy " + eng::Paths::ToUtf8(eng::PreviousCopyPath(file)) + " cannot be read either"));
  EXPECT_TRUE(SystemSave::IsFileUnreadable());
  // Compares the pointers, not the contents: a failed load must leave the very object in place,
  // not swap in an equal or an empty one.
  EXPECT_EQ(SystemSave::body, second);
  EXPECT_EQ(savetest::ReadFile(file), cut);
  EXPECT_EQ(savetest::ReadFile(eng::PreviousCopyPath(file)), Cut(savetest::Bytes(first)));
}

TEST_F(SaveFilesTest, ARepairedGlobalSaveIsCopiedAsideAtOnceAndNeverKeptAsThePrevious) {
  ASSERT_TRUE(SystemSave::SaveSystem());
  auto damaged = savetest::MakeSample();
  // 255 names no language, so the file still parses but the load has to repair this value.
  damaged->systemSetingSaveData->languages = static_cast<CFG_Text::Languages>(255);
  const fs::path file = SystemSave::FilePath();
  savetest::WriteFile(file, savetest::Bytes(damaged));
  for (int start = 0; start < 3; ++start) SystemSave::LoadSystem();  // every scene start reads it
  EXPECT_EQ(savetest::ReadFile(With(file, ".bad")), savetest::Bytes(damaged));
  // Repeated loads of the same damaged bytes must share one copy; a second would appear as .bad.1.
  EXPECT_FALSE(fs::exists(With(file, ".bad.1")));
  ASSERT_TRUE(SystemSave::SaveSystem());
  EXPECT_FALSE(fs::exists(eng::PreviousCopyPath(file)));
  EXPECT_FALSE(fs::exists(With(file, ".bad.1")));
}

// The save made an hour later is cut, so the load goes back to the earlier one. Its summary has to
// go back too, from 08:08 and level 4 to 07:08 and level 2, or the menu would describe a save that
// is gone.
TEST_F(SaveFilesTest, ACutSlotContinuesFromItsPreviousSaveShownWithItsOlderTime) {
  WriteSlot(SlotIn("Level_1", 2), kSaved);
  // Keeping the previous file here turns the Level_1 save into the fallback. The 07:08 expected
  // below is that save's own time, not the time of the restore.
  WriteSlot(SlotIn("Level_2", 4), kSaved + hours(1), true);
  Summarise("2024/03/05 08:08", 4);
  ASSERT_TRUE(SystemSave::SaveSystem());
  const auto cut = Cut(savetest::ReadFile(Slot()));
  savetest::WriteFile(Slot(), cut);

  SaveManager::LoadGame(false, 0);
  // Lets the callbacks of the load run before its results are checked.
  CallBackManager::FixedUpdate();
  EXPECT_EQ(playedScene, "Level_1");
  EXPECT_TRUE(log->HasError("SaveManager: " + eng::Paths::ToUtf8(Slot()) + " is damaged ("));
  EXPECT_TRUE(log->HasError("restored from the previous save " + eng::Paths::ToUtf8(eng::PreviousCopyPath(Slot()))));
  EXPECT_EQ(savetest::ReadFile(With(Slot(), ".bad")), cut);
  // The summary tells of the save loaded, and is on disk before anything else is saved.
  SystemSave::body = std::make_shared<SystemSave>();
  SystemSave::LoadSystem();
  ASSERT_NE(Summary(), nullptr);
  EXPECT_EQ(Summary()->playTime, kSavedText);
  EXPECT_EQ(Summary()->maxLevel, 2);
  EXPECT_EQ(SlotFiles::StateOf(0), SlotFiles::State::Whole);
}

TEST_F(SaveFilesTest, ASlotLoadThatRepairsOrFindsAChangeKeepsACopyAsideAtOnce) {
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> damage;  // run after the slot is saved
    const char* logged;
  };
  const Case cases[] = {
      {"parts missing",
       [&] {
         auto edited = savetest::Edited(slottest::Bytes(SlotIn("Level_1", 3)), [](eng::nrbf::Graph& g) {
           savetest::Relayout(g.root.AsObject(), [](eng::nrbf::ClassLayout& layout) {
             // Names, types and member values describe the same list, so all three are cut to five
             // together. The graph stays well formed and is merely short of parts, which the load
             // fills in by repair.
             layout.memberNames.resize(5);
             layout.memberTypes.resize(5);
           });
           g.root.AsObject()->members.resize(5);
         });
         savetest::WriteFile(Slot(), edited);
         return edited;
       },
       "needed repairs"},
      {"a changed difficulty",
       [&] {
         // A readable slot with difficulty 1 in place of 3. Only the digest left from the saved
         // file shows the change.
         auto bytes = slottest::Bytes(SlotIn("Level_1", 1));
         EXPECT_TRUE(eng::WriteFileAtomic(Slot(), bytes));
         return bytes;
       },
       "was changed outside the game or damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    WriteSlot(SlotIn("Level_1", 3), kSaved);
    const auto bytes = c.damage();
    SaveManager::LoadGame(false, 0);
    CallBackManager::FixedUpdate();
    EXPECT_EQ(playedScene, "Level_1");
    EXPECT_TRUE(log->HasError(c.logged));
    EXPECT_EQ(savetest::ReadFile(With(Slot(), ".bad")), bytes);
    // The slot plays, yet its file still counts as damaged until a new save replaces it.
    EXPECT_EQ(SlotFiles::StateOf(0), SlotFiles::State::Damaged);
    // The next save replaces it without keeping it as the previous copy, and copies nothing again.
    SaveManager::SaveGame(0, nullptr);
    // The slot is written in the background. Waiting for the write and then running one update
    // lets the save finish before the files and the state are checked.
    SaveManager::WaitForWrites();
    CallBackManager::FixedUpdate();
    EXPECT_FALSE(fs::exists(eng::PreviousCopyPath(Slot())));
    EXPECT_FALSE(fs::exists(With(Slot(), ".bad.1")));
    EXPECT_EQ(SlotFiles::StateOf(0), SlotFiles::State::Whole);
  }
}

// At the start each slot file is compared with its summary by the minute in the text and by the
// write times of the two files. In the expected results maxLevel 1 marks a summary left alone,
// while 2 or 3 comes from the slot file it was rebuilt from.
TEST_F(SaveFilesTest, SlotFilesFoundAtStartGetTheSummaryTheyLack) {
  struct Case {
    const char* name;
    std::function<void()> arrange;  // the folder, before the start
    const char* logged;             // the line of the start, or null for none
    const char* playTime;           // the summary after the start
    int maxLevel;
  };
  const Case cases[] = {
      {"a slot file without a summary", [&] { WriteSlot(SlotIn("Level_1", 3), kSaved); }, " has no summary", kSavedText,
       3},
      {"a summary of a minute before the file",
       [&] {
         Summarise("2024/03/05 07:07", 1);
         ASSERT_TRUE(SystemSave::SaveSystem());
         // The global save is dated after the slot, so only the summary's text, 07:07 against
         // 07:08, can give the mismatch away.
         SetTime(SystemSave::FilePath(), kSaved + hours(1));
         WriteSlot(SlotIn("Level_1", 3), kSaved);
       },
       " was saved after its summary", kSavedText, 3},
      // The same minute, but the global save was not written after the slot.
      {"a global save older than the file",
       [&] {
         Summarise(kSavedText, 1);
         ASSERT_TRUE(SystemSave::SaveSystem());
         // The texts agree here, but the global save is 20 seconds older than the slot, as when
         // the game stops after writing the slot and before writing its summary.
         SetTime(SystemSave::FilePath(), kSaved - seconds(20));
         WriteSlot(SlotIn("Level_1", 3), kSaved);
       },
       " was saved after its summary", kSavedText, 3},
      {"a current summary",
       [&] {
         Summarise(kSavedText, 1);
         ASSERT_TRUE(SystemSave::SaveSystem());
         // One second after the slot, the order a finished save leaves, so nothing is rebuilt.
         SetTime(SystemSave::FilePath(), kSaved + seconds(1));
         WriteSlot(SlotIn("Level_1", 3), kSaved);
       },
       nullptr, kSavedText, 1},
      {"a damaged file without a previous copy",
       [&] {
         Summarise("2024/03/05 09:00", 1);
         ASSERT_TRUE(SystemSave::SaveSystem());
         // Nothing can be read from this slot and there is no copy to restore, so the summary on
         // disk stays as the only record of it.
         savetest::WriteFile(Slot(), Cut(slottest::Bytes(SlotIn("Level_1", 3))));
       },
       "; slot 0 is left as it is", "2024/03/05 09:00", 1},
      {"a damaged file with a previous copy",
       [&] {
         Summarise("2024/03/05 09:00", 1);
         ASSERT_TRUE(SystemSave::SaveSystem());
         WriteSlot(SlotIn("Level_1", 2), kSaved);
         WriteSlot(SlotIn("Level_2", 5), kSaved + hours(2), true);
         // Cuts the newer save with level 5, which leaves the level 2 save as the one restored.
         // The summary must follow it back to 07:08, although its own text was later.
         savetest::WriteFile(Slot(), Cut(savetest::ReadFile(Slot())));
       },
       " was restored from its previous copy", kSavedText, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    c.arrange();
    const auto globalBefore = savetest::ReadFile(SystemSave::FilePath());
    log->Clear();
    SystemSave::body = std::make_shared<SystemSave>();
    SystemSave::LoadSystem();
    // A case without a line of its own checks that the rebuild message does not appear at all.
    EXPECT_EQ(log->Count(c.logged ? c.logged : "its summary is rebuilt"), c.logged ? 1 : 0);
    ASSERT_NE(Summary(), nullptr);
    EXPECT_EQ(Summary()->playTime, c.playTime);
    EXPECT_EQ(Summary()->maxLevel, c.maxLevel);
    // Summarise leaves fusionNum at 0, so 2 again proves that the numbers were read from the slot
    // file.
    EXPECT_EQ(Summary()->fusionNum, c.maxLevel == 1 ? 0 : 2);  // the sample carries two in its bags
    ASSERT_NE(SystemSave::GetSaveData(0), nullptr);
    EXPECT_TRUE(SystemSave::GetSaveData(0)->isBattle);
    // A rebuilt summary is written at once; otherwise the global save is left alone.
    const bool rebuilt = c.logged && std::string(c.logged) != "; slot 0 is left as it is";
    EXPECT_EQ(savetest::ReadFile(SystemSave::FilePath()) != globalBefore, rebuilt);
    if (rebuilt) {
      // Loading once more into an empty body shows that the rebuilt summary reached the disk and
      // not only memory.
      SystemSave::body = std::make_shared<SystemSave>();
      SystemSave::LoadSystem();
      EXPECT_EQ(Summary()->playTime, c.playTime);
    }
  }
}

// Any trace of an earlier save, even one that cannot be read, must keep the game from treating the
// player as new.
TEST_F(SaveFilesTest, OnlyAFolderWithNoSaveInItIsAFirstStart) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool first;
  };
  const Case cases[] = {
      {"nothing", [] {}, true},
      {"only a slot file", [&] { WriteSlot(SlotIn("Level_1", 3), kSaved); }, false},
      {"only a damaged slot file",
       [&] {
         savetest::WriteFile(Slot(), {1, 2, 3});
       },
       false},
      {"a global save", [] { ASSERT_TRUE(SystemSave::SaveSystem()); }, false},
      {"only a previous copy of the global save",
       [] {
         ASSERT_TRUE(SystemSave::SaveSystem());
         // The second save is what creates the previous copy. With the main file then removed,
         // that copy alone has to count as an earlier save.
         ASSERT_TRUE(SystemSave::SaveSystem());
         fs::remove(SystemSave::FilePath());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshStart();
    c.arrange();
    // Some cases save while they are set up, which leaves state in memory. Resetting it makes the
    // load below judge by the folder alone.
    SystemSave::ResetForTests();
    SystemSave::LoadSystem();
    EXPECT_EQ(SystemSave::IsFirstStart(), c.first);
  }
}

}  // namespace
