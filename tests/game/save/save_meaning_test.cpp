// What a save means: values and names the game cannot make, in the global save and in a slot, are
// logged once and mended, the file counts as damaged (kept aside before it is saved over), and the
// mended save reads strictly here and, with mono, in .NET.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/platform/paths.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/serialize_helper.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/save/slot_meaning.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/engine/serial/reads_agree.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/game/save/slot_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

using eng::KeyCode;

// Works on files under the test's own temp folder and on the captured log. The global-save test
// uses it directly and the slot tests derive from it, so both judge a mended file by the same
// strict read.
class SaveMeaningTest : public testing_support::GameWorld {
 protected:
  std::filesystem::path Folder() const { return tempDir / "Datas" / "SaveData"; }
  // Takes the path by value and appends with +=, which adds text to the file name itself;
  // operator/ would make ".bad" a child of the file instead.
  static std::filesystem::path WithBad(std::filesystem::path p) { return p += ".bad"; }

  // `bytes`, a mended save, read strictly: the typed direct read takes them and agrees with the
  // generic one; with mono, .NET's formatter reads them as a `root`, and what it writes back
  // reads here, unmended, to the same objects.
  template <class T>
  void ExpectReadsStrictly(const std::vector<std::uint8_t>& bytes, const std::string& root) {
    // EXPECT rather than ASSERT, so a refusal here still lets the .NET half below run and report
    // its own result.
    EXPECT_TRUE(nrbftest::ExpectReadsAgree<T>(bytes)) << "the direct read refuses the mended save";
    // Function statics in a template exist once per T, so the peer is looked up once for each save
    // type and not again for each case. whyNot has to come first because the initializer of peer
    // writes to it.
    static std::string whyNot;
    static const std::string peer = sample::MonoPeer(whyNot);
    // Without a peer the .NET half is skipped and the test can still pass, having proved only the
    // direct read above.
    if (peer.empty()) return;
    const auto in = tempDir / "mended.bin", out = tempDir / "dotnet.bin";
    savetest::WriteFile(in, bytes);
    std::string said;
    // A failing ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_EQ(sample::RunPeer(peer, "reread '" + eng::Paths::ToUtf8(in) + "' '" + eng::Paths::ToUtf8(out) + "'", said),
              0)
        << said;
    EXPECT_EQ(said, root + "\n");
    // Handed only to the read of the peer's output. A repair noted there would mean .NET wrote
    // something this reader had to mend, which the equality below could otherwise hide.
    eng::nrbf::Repairs repairs;
    auto ours = eng::nrbf::Deserialize<T>(bytes);
    auto back = eng::nrbf::Deserialize<T>(savetest::ReadFile(out), &repairs);
    ASSERT_TRUE(ours && back) << (back ? ours.Error() : back.Error());
    EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
    // Both graphs are written again by our own serializer and those bytes compared, so a
    // difference in how .NET lays out the stream does not count, only a difference in what was
    // read.
    EXPECT_EQ(eng::nrbf::Serialize(back.Value()).Value(), eng::nrbf::Serialize(ours.Value()).Value());
  }
};

// --- the global save ------------------------------------------------------------------------------

TEST_F(SaveMeaningTest, AGlobalSaveHoldingWhatTheGameCannotMakeIsMendedOnceAndKept) {
  using Edit = std::function<void(SystemSave&)>;
  // The reference return type is spelled out because a lambda with a deduced type would return a
  // copy, and the edits to the keys would never reach the save.
  auto input = [](SystemSave& s) -> SystemSetingSaveData::InputSeting& { return s.systemSetingSaveData->inputSeting; };
  // damage and mended are each applied to a fresh sample of their own. line is only the part of
  // the log text after the file's prefix, which the loop adds.
  struct Case {
    const char* name;
    Edit damage;
    Edit mended;  // the sample as the load should make it
    const char* line;
  };
  // Only the bad entry of a key array changes, its neighbours stay. The button case lies one past
  // the end: buttons start at 330 and the expected text shows 346, so there are 16 and the last is
  // 345.
  const Case cases[] = {
      // The sample's saveDic holds slots 3 and 0, its useDic summaries 0 and 3, useState slot 3.
      {"slot 0's record under 189: Continue is gone",
       [](SystemSave& s) {
         // The record is copied out before Remove, since Find returns a pointer into the
         // dictionary. The load does not guess that 189 was slot 0: it drops the entry, so the
         // expected save simply lacks slot 0.
         auto record = *s.saveDic->Find(0);
         s.saveDic->Remove(0);
         s.saveDic->Add(189, record);
       },
       [](SystemSave& s) { s.saveDic->Remove(0); },
       "mended saveDic has a record under 189, which is no slot; it is dropped"},
      {"a record's index unlike its slot", [](SystemSave& s) { (*s.saveDic->Find(0))->index = 37; }, [](SystemSave&) {},
       "mended saveDic[0].index 37 -> 0"},
      {"a summary under 245: the title would add an empty one",
       [](SystemSave& s) {
         auto use = *s.useDic->Find(3);
         s.useDic->Remove(3);
         s.useDic->Add(245, use);
       },
       [](SystemSave& s) { s.useDic->Remove(3); },
       "mended useDic has a summary under 245, which is no slot; it is dropped"},
      {"a stage-exit mark under no slot",
       [](SystemSave& s) {
         // The mark moves from slot 3 to -7. Dropping -7 does not bring 3 back, hence the expected
         // save has no mark for 3 either.
         s.useState->Remove(3);
         s.useState->Add(-7, true);
       },
       [](SystemSave& s) { s.useState->Remove(3); },
       "mended useState has a mark under -7, which is no slot; it is dropped"},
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
       [](SystemSave& s) { s.systemSetingSaveData->gameSeting.bgmVoice = 1; },
       "mended setting bgmVoice 7.000 -> 1.000"},
  };
  const auto file = Folder() / SystemSave::kFileName;
  // Start of each line logged for this file. The "needed repairs" check below cuts the last two
  // characters, the ": ", because that message runs straight on from the path.
  const std::string where = "SystemSave: " + eng::Paths::ToUtf8(file) + ": ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file and the ".bad" copy of the case before, so the copy checked later can only
    // come from this case. The reset and the cleared log do the same for the loaded state and the
    // line counts.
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
    // Compares the whole graph, not just the damaged field, so a mend that also altered something
    // healthy fails here.
    EXPECT_EQ(savetest::Dump(SystemSave::body), savetest::Dump(mended)) << "only the damage is mended";

    // The player's next save keeps the damaged bytes beside the mended file, which reads strictly
    // and loads clean.
    ASSERT_TRUE(SystemSave::SaveSystem());
    // The copy has to match the damaged file byte for byte; a re-serialized or half-mended graph
    // would not do.
    EXPECT_EQ(savetest::ReadFile(WithBad(file)), bytes);
    ExpectReadsStrictly<SystemSave>(savetest::ReadFile(file), "SystemSave");
    // The first load's errors also contain "SystemSave", so without this the check for a clean
    // second load would find them.
    log->Clear();
    SystemSave::LoadSystem();
    EXPECT_FALSE(SystemSave::IsFileDamaged());
    EXPECT_FALSE(log->HasError("SystemSave"));
    EXPECT_EQ(savetest::Dump(SystemSave::body), savetest::Dump(mended));
  }
}

// --- a slot -----------------------------------------------------------------------------------------

EntityData& Player(SaveManager& s) { return *s.levelSaveData->characterList[0]->entityData; }
// Relies on the content slot's order, player at 0 and monster at 1. Like Player it returns a
// reference into the save, so assigning through it changes the graph that gets written.
EntityData& Slime(SaveManager& s) { return *s.levelSaveData->characterList[1]->entityData; }

// A saved row copy with one name changed.
template <class Row>
void Rename(std::shared_ptr<const Row>& row, std::string Row::*field, const char* name) {
  // The row is shared and const, so the name is changed in a copy and only this one pointer is
  // turned to it. Other holders of the old row keep the right name.
  auto copy = std::make_shared<Row>(*row);
  (*copy).*field = name;
  row = std::move(copy);
}

// Drives the slot path through slot 0: Write puts a file in place, LoadGame reads and mends it,
// and CallBackManager::FixedUpdate runs the load's completion, which changes the scene. Tests look
// at the state between these steps, so the order of calls matters.
class SlotMeaningTest : public SaveMeaningTest {
 protected:
  // Names are judged only once the template-name map is loaded; without it the name cases would
  // find nothing to mend.
  void SetUp() override {
    SaveMeaningTest::SetUp();
    combat_test::LoadTemplateMap();
  }
  std::filesystem::path File() const { return Folder() / SaveManager::FileName(0); }
  std::string Where() const { return "SaveManager: " + eng::Paths::ToUtf8(File()) + ": "; }
  // Writes `save` as slot 0 for a fresh load; returns its bytes.
  std::vector<std::uint8_t> Write(const std::shared_ptr<SaveManager>& save) {
    SaveManager::ResetForTests();
    // Replaces the real scene change: it notes the scene asked for and runs the continuation at
    // once, so a load finishes within a single update.
    SaveManager::sceneChange = [this](const std::string& scene, const std::function<void()>& then) {
      played = scene;
      then();
    };
    // Clears what the case before left behind: its slot file and ".bad" copy, its log lines and
    // the scene it played.
    std::filesystem::remove_all(tempDir / "Datas");
    log->Clear();
    played.clear();
    auto bytes = slottest::Bytes(save);
    savetest::WriteFile(File(), bytes);
    return bytes;
  }
  // Writes `save` and loads it as the title's Load (or Start) does, up to the graph the load read
  // and mended, before its completion runs.
  std::vector<std::uint8_t> WriteAndLoad(const std::shared_ptr<SaveManager>& save, bool restart) {
    auto bytes = Write(save);
    SaveManager::LoadGame(restart, 0);
    return bytes;
  }
  // Ends a SaveGame: the write must be done before the test reads the ".bad" file, and the update
  // afterwards runs the callbacks that are due.
  static void Finish() {
    SaveManager::WaitForWrites();
    CallBackManager::FixedUpdate();
  }
  // The scene last asked for, empty when none was since the last Write.
  std::string played;
};

// The baseline for the tests below: as the undamaged content slot needs no mending, whatever they
// find logged or changed comes from their own damage.
TEST_F(SlotMeaningTest, ASlotOverTheContentLoadsWithNothingToMend) {
  auto save = slottest::MakeContentSlot();
  WriteAndLoad(save, false);
  CallBackManager::FixedUpdate();
  EXPECT_EQ(played, "TestStage");
  EXPECT_FALSE(log->HasError("SaveManager"));
  EXPECT_EQ(SlotMeaning::Check(*slottest::MakeContentSlot(), "fresh"), 0);
}

TEST_F(SlotMeaningTest, NamesThatNameNothingAndNumbersOutOfRangeAreMendedOnceAndKept) {
  using Edit = std::function<void(SaveManager&)>;
  // restart is set only where the saved scene is gone, because a plain load of such a slot is
  // refused and would leave no mended graph to compare.
  struct Case {
    const char* name;
    Edit damage;
    Edit mended;  // the content slot as the load should make it
    std::string line;
    bool restart = false;
  };
  // NaN compares false with every number, so a bare "below 0" or "above the maximum" test would
  // let it through; it needs a case of its own.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Where mended is empty, the load must restore the very value that was damaged, such as the
  // template name from its row. Elsewhere the value is lost: HP of 1000000 becomes the maximum,
  // 150. A character with an unknown row id is dropped, unless its record holds the run's buffs,
  // which marks it as the player with id -1.
  const Case cases[] = {
      {"a skill template",
       [](SaveManager& s) {
         Rename(s.playerData->_skillDic.Find(0)->get()->treasuresSkill, &CFGName::TreasuresSkill::template_,
                "Skill_Nowhere");
       },
       [](SaveManager&) {},
       "playerData._skillDic[0].treasuresSkill.template \"Skill_Nowhere\" names no template; it becomes the "
       "TreasuresSkill row's \"Skill_CrescentSlash\""},
      {"a monster skill's file name",
       [](SaveManager& s) {
         Rename(Slime(s).skillList[0]->monsterSkill, &CFGName::MonsterSkills::fileName, "MSkill_Nowhere");
       },
       [](SaveManager&) {},
       "levelSaveData.characterList[1].entityData.skillList[0].monsterSkill.fileName \"MSkill_Nowhere\" names no "
       "template; it becomes the MonsterSkills row's \"MSkill_SlimeSpit\""},
      {"a buff's effect template", [](SaveManager& s) { (*s.playerData->buffList)[0]->eft = "EFT_Nowhere"; },
       [](SaveManager&) {},
       "playerData.buffList[0].eft \"EFT_Nowhere\" names no template; it becomes the Buffs row's \"EFT_Buff_Exposed\""},
      {"a scene that does not exist, restarted", [](SaveManager& s) { s.levelSaveData->secenName = "Level_Nowhere"; },
       [](SaveManager& s) { s.levelSaveData->secenName.clear(); },
       "levelSaveData.secenName \"Level_Nowhere\" names no scene; it is cleared, so the stage cannot be continued",
       true},
      {"a monster's row id", [](SaveManager& s) { Slime(s).eid = 9999; },
       [](SaveManager& s) { s.levelSaveData->characterList.pop_back(); },
       "levelSaveData.characterList[1].entityData.eid 9999 names no EnemyData row; the character is dropped"},
      {"the player's row id", [](SaveManager& s) { Player(s).eid = -257; }, [](SaveManager&) {},
       "levelSaveData.characterList[0].entityData.eid -257 names no EnemyData row; the record holds the run's buffs, "
       "so it is the player's (-1)"},
      {"a worn treasure's row id: its hit action goes too",
       [](SaveManager& s) { s.treasuresSaveData->treasureDic.Find(0)->get()->id = 1999; },
       [](SaveManager& s) {
         // The treasure's hit action is also listed in hitActList, so dropping the treasure has to
         // empty both or the action would outlive its owner.
         s.treasuresSaveData->treasureDic.Clear();
         s.treasuresSaveData->hitActList.clear();
       },
       "treasuresSaveData.treasureDic[0].id 1999 names no Treasures row; the treasure is dropped"},
      {"a hit action's row id", [](SaveManager& s) { s.treasuresSaveData->hitActList[0]->id = 5999; },
       [](SaveManager& s) {
         // The damage goes in through hitActList, yet the log names the action under its treasure:
         // both lists hold the same object. It must therefore vanish from both.
         s.treasuresSaveData->treasureDic.Find(0)->get()->hitActionDataList.clear();
         s.treasuresSaveData->hitActList.clear();
       },
       "treasuresSaveData.treasureDic[0].hitActionDataList[0].id 5999 names no HitAction row; the hit action is "
       "dropped"},
      {"a treasure worn under another slot",
       [](SaveManager& s) {
         // Copied out before Clear, which would leave the pointer from Find with nothing to point
         // to. Type 0 decides the place, so the treasure returns from 4 to 0 and the slot equals
         // the undamaged one.
         auto weapon = *s.treasuresSaveData->treasureDic.Find(0);
         s.treasuresSaveData->treasureDic.Clear();
         s.treasuresSaveData->treasureDic.Add(4, weapon);
       },
       [](SaveManager&) {}, "treasuresSaveData.treasureDic[4] holds treasure 1001 of type 0; it moves to 0"},
      {"HP above the maximum", [](SaveManager& s) { Player(s).battleDatas.hp = 1e6f; },
       [](SaveManager& s) { Player(s).battleDatas.hp = 150; },
       "levelSaveData.characterList[0].entityData.battleDatas.hp 1000000.000 -> 150.000"},
      {"HP that is no number", [nan](SaveManager& s) { Slime(s).battleDatas.hp = nan; },
       [](SaveManager& s) { Slime(s).battleDatas.hp = 40; },
       "levelSaveData.characterList[1].entityData.battleDatas.hp NaN -> 40.000"},
      {"a negative speed", [](SaveManager& s) { Slime(s).battleDatas.spd = -5; },
       [](SaveManager& s) { Slime(s).battleDatas.spd = 0; },
       "levelSaveData.characterList[1].entityData.battleDatas.spd -5.000 -> 0.000"},
      {"a negative wallet", [](SaveManager& s) { s.levelSaveData->assetDic->Set(0, -5); },
       [](SaveManager& s) { s.levelSaveData->assetDic->Set(0, 0); }, "levelSaveData.assetDic[0] -5 -> 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto damaged = slottest::MakeContentSlot();
    c.damage(*damaged);
    auto mended = slottest::MakeContentSlot();
    c.mended(*mended);
    const auto bytes = WriteAndLoad(damaged, c.restart);
    // ASSERT, because after a refused load the body would not be this slot and the comparisons
    // below would mean nothing.
    ASSERT_TRUE(SaveManager::isLoad) << "the load went on";
    // Compared before the update, while the graph is just as the load mended it and the completion
    // has not yet worked on it.
    EXPECT_EQ(slottest::Dump(SaveManager::body), slottest::Dump(mended)) << "only the damage is mended";
    EXPECT_TRUE(log->HasError(Where() + c.line));
    EXPECT_TRUE(log->HasError("needed repairs; a copy of it is kept aside"));
    CallBackManager::FixedUpdate();
    // A restart begins at Level_1 whatever scene was saved; a plain load continues in the saved
    // one.
    EXPECT_EQ(played, c.restart ? "Level_1" : "TestStage");
    EXPECT_EQ(log->Count(c.line), 1) << "the completion's mending finds nothing more";

    // Written again, the mended slot reads strictly and needs nothing more.
    const auto again = slottest::Bytes(SaveManager::body);
    // Takes the bytes serialized before SaveGame below, so this checks the mended graph itself,
    // apart from the file handling.
    ExpectReadsStrictly<SaveManager>(again, "SaveManager");
    auto read = SaveManager::DeserializeWithBinary<SaveManager>(again);
    ASSERT_TRUE(read && read.Value());
    EXPECT_EQ(SlotMeaning::Check(*read.Value(), "again"), 0);
    // The player's next save keeps the damaged file aside.
    SaveManager::SaveGame(0, nullptr);
    // Without this wait the ".bad" file might not be there yet when it is read.
    Finish();
    EXPECT_EQ(savetest::ReadFile(WithBad(File())), bytes);
  }
}

// The same damage as the restarted case above, loaded without restart: there is no scene to go on
// in, so the load is given up, the player gets one tip and the running state stays. The file still
// counts as damaged, so a later save sets it aside.
TEST_F(SlotMeaningTest, ASavedStageWhoseSceneIsGoneIsNotContinuedAndItsFileIsKept) {
  auto save = slottest::MakeContentSlot();
  save->levelSaveData->secenName = "Level_Nowhere";
  // Write alone, not WriteAndLoad, since it resets SaveManager: the body to compare with has to be
  // taken after that reset and before the load.
  const auto bytes = Write(save);
  UIManager::tipsList.clear();
  const auto before = SaveManager::body;
  SaveManager::LoadGame(false, 0);
  EXPECT_TRUE(log->HasError("\"Level_Nowhere\" names no scene"));
  // Compares the pointers, so even an equal but newly read save in its place would fail.
  EXPECT_EQ(SaveManager::body, before);
  EXPECT_FALSE(SaveManager::isLoad);
  EXPECT_EQ(UIManager::tipsList.size(), 1u);
  SaveManager::SaveGame(0, nullptr);
  Finish();
  EXPECT_EQ(savetest::ReadFile(WithBad(File())), bytes);
}

TEST_F(SlotMeaningTest, OnlyContentThatNamesSomethingJudgesTheSave) {
  auto save = slottest::MakeContentSlot();
  Rename(save->playerData->_skillDic.Find(0)->get()->treasuresSkill, &CFGName::TreasuresSkill::template_,
         "Skill_Nowhere");
  // Taken after the damage, so the comparison below shows that the bad name is left standing.
  const std::string dump = slottest::Dump(save);
  // The row's own template is gone from the pack: the content is broken, not the save.
  ObjectPool::nameDic.Remove("skill_crescentslash");
  // Neither "Skill_Nowhere" nor the row's own "Skill_CrescentSlash" names a template now, so there
  // is nothing valid to put in and the check counts no mend.
  EXPECT_EQ(SlotMeaning::Check(*save, "no row name"), 0);
  EXPECT_EQ(slottest::Dump(save), dump);
  // Before the template-name map is loaded no name is judged; the numbers still are.
  ObjectPool::nameDic.Clear();
  // One damage of each kind: the row id is left alone while the map is empty, but the HP is still
  // cut to 150, which makes the count 1 and not 2.
  Slime(*save).eid = 9999;
  Player(*save).battleDatas.hp = 1e6f;
  EXPECT_EQ(SlotMeaning::Check(*save, "no map"), 1);
  EXPECT_TRUE(log->HasOrdinary("SaveManager: no map: the template-name map is not loaded"));
  EXPECT_EQ(Slime(*save).eid, 9999);
  EXPECT_EQ(Player(*save).battleDatas.hp, 150);
}

// A player saved dying keeps its HP below 0: the restore staggers and ends it. Any graph the reader
// can make, null entries and all, is checked without harm.
TEST_F(SlotMeaningTest, NegativeHpNullsAndSharedObjectsAreLeftAsTheGameMadeThem) {
  // HP is the exception among the battle numbers: -5 stays here, while a speed of -5 becomes 0 in
  // the cases above.
  auto save = slottest::MakeContentSlot();
  Player(*save).battleDatas.hp = -5;
  save->levelSaveData->characterList.Add(nullptr);
  save->levelSaveData->chestList.Add(nullptr);
  save->levelSaveData->treasuresList.Add(nullptr);
  save->levelSaveData->extractList.Add(nullptr);
  save->treasuresSaveData->hitActList.Add(nullptr);
  save->playerData->_skillDic.Add(1, nullptr);
  Slime(*save).skillList.Add(std::make_shared<SkillBase>());  // a skill a broken table left without a row
  const std::string dump = slottest::Dump(save);
  // Null entries are skipped, neither counted as mends nor removed; the unchanged dump shows the
  // lists keep their length and order.
  EXPECT_EQ(SlotMeaning::Check(*save, "nulls"), 0);
  EXPECT_EQ(slottest::Dump(save), dump);
  auto empty = std::make_shared<SaveManager>();
  EXPECT_EQ(SlotMeaning::Check(*empty, "new"), 0);
  // The catalogue's sample over made-up rows: each shared treasure and hit action judged once.
  auto sample = slottest::MakeSlotSample();
  // The return value is ignored, as the made-up rows give many mends; what matters is how often
  // each line appears. An object reached by two paths must be logged under one of them only.
  SlotMeaning::Check(*sample, "sample");
  EXPECT_EQ(log->Count("treasureDic[0].hitActionDataList[0].id 2301 names no HitAction row"), 1);
  EXPECT_EQ(log->Count("id 2302 names no HitAction row"), 1)
      << "one hit action of a treasure in a bag and the equipment";
  // A second pass finds nothing, so one pass mends completely and no mend creates a value that the
  // check would object to.
  EXPECT_EQ(SlotMeaning::Check(*sample, "sample again"), 0);
}

}  // namespace
