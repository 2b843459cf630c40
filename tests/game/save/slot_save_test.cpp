// The slot save: the catalogue's round trip with its sharing, nulls, damaged files, and the
// save and load flow through the writer thread and the completion.
#include "game/save/save_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>

#include "engine/assets/assets.hpp"
#include "engine/core/clock.hpp"
#include "engine/platform/paths.hpp"
#include "engine/serial/nrbf_writer.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/level_manager.hpp"
#include "game/save/save_writer.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/engine/serial/reads_agree.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/game/save/slot_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

using slottest::MakeSlotSample;

class SlotSaveTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // The scenes a loaded slot may play, as test scenes of those names.
    const auto root = tempDir / "scenes-content";
    std::filesystem::create_directories(root / "Scenes");
    for (const char* name : {"Level_1", "Level_Chaos_ResetArea"})
      std::ofstream(root / "Scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
    auto roots = eng::Assets::Roots();
    roots.insert(roots.begin(), root);
    eng::Assets::SetRoots(roots);
    eng::Assets::ClearCache();
  }
  std::filesystem::path File(int slot = 0) const {
    return tempDir / "Datas" / "SaveData" / SaveManager::FileName(slot);
  }
  std::filesystem::path Bad(int slot = 0) const {
    auto p = File(slot);
    p += ".bad";
    return p;
  }
  // Lets a save finish: the writer, then the fixed step that hands it back.
  static void Finish() {
    SaveManager::WaitForWrites();
    CallBackManager::FixedUpdate();
  }
};

TEST_F(SlotSaveTest, AFullSlotRoundTripsWithItsSharingAndCycles) {
  auto sample = MakeSlotSample();
  const auto bytes = slottest::Bytes(sample);
  eng::nrbf::Repairs repairs;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(bytes, &repairs);
  ASSERT_TRUE(read) << read.Error();
  const auto& back = read.Value();
  EXPECT_TRUE(repairs.empty()) << repairs.front().Text();
  EXPECT_EQ(slottest::Dump(back), slottest::Dump(sample));
  // The direct writer writes what the generic graph of the same objects writes.
  auto graph = eng::nrbf::ToGraph(sample);
  ASSERT_TRUE(graph) << graph.Error();
  EXPECT_EQ(bytes, eng::nrbf::WriteGraph(graph.Value()));
  // The direct read takes it and gives what the generic read gives.
  EXPECT_TRUE(nrbftest::ExpectReadsAgree<SaveManager>(bytes));

  // What the live graph shares stays one object.
  const LevelSaveData& l = *back->levelSaveData;
  EXPECT_EQ(back->playerData->buffList, l.characterList[0]->entityData->buffList);
  auto carried = back->fusionSaveData->treasureBagDic.Find(0)->front();
  EXPECT_EQ(*back->fusionSaveData->treasureEquipDic.Find(0), carried);
  const auto& weapon = *back->treasuresSaveData->treasureDic.Find(0);
  EXPECT_EQ(back->treasuresSaveData->hitActList[0], weapon->hitActionDataList[0]);
  EXPECT_EQ(weapon->hitActionDataList[0]->treasuresData.lock(), weapon);
  EXPECT_EQ(l.extractList[0]->dashData, weapon->dashList[0]);
  auto a = l.startLink;
  auto b = a->front.get();
  auto c = b->top.get();
  ASSERT_TRUE(b && c);
  EXPECT_EQ(b->back.get(), a);
  EXPECT_EQ(c->down.get(), b);
  EXPECT_EQ(a->tileData, b->tileData);
  EXPECT_FALSE(a->top || a->down || a->back);
  // A skill holds its own copy of its row; a skill without rows keeps both null.
  EXPECT_EQ(l.characterList[1]->entityData->skillList[0]->monsterSkill->name, "火球");
  EXPECT_EQ(l.characterList[1]->entityData->skillList[1]->monsterSkill, nullptr);
  EXPECT_EQ(l.characterList[1]->entityData->skillList[1]->treasuresSkill, nullptr);
  // Absent row arrays stay absent, present ones keep their values.
  const auto& row = *back->playerData->_skillDic.Find(0)->get()->treasuresSkill;
  EXPECT_FALSE(row.typeA.has_value());
  EXPECT_EQ(row.typeB, (std::vector<int>{8, 13}));
  EXPECT_EQ(l.relifeTreasures, nullptr);
  EXPECT_EQ(l.characterList[1]->entityData->battleDatas.hp, -3);
  EXPECT_EQ(back->flagSaveData->flags.Find("见过师父") ? *back->flagSaveData->flags.Find("见过师父") : 0, 1);
}

// A small slot's bytes stay what they were: a treasure with its hit action pointing back, two
// linked rooms, a Chinese flag, an enum and the nulls. ASHBLADE_WRITE_GOLDEN=1 writes the file
// anew after a deliberate format change.
TEST_F(SlotSaveTest, TheBytesOfASmallSlotAreTheGoldenOnes) {
  auto s = std::make_shared<SaveManager>();
  auto t = std::make_shared<TreasuresData>(2001, 3);
  auto hit = std::make_shared<HitActionData>();
  hit->treasuresData = t;
  hit->id = 7;
  t->hitActionDataList.Add(hit);
  s->treasuresSaveData->treasureDic.Add(0, t);
  s->treasuresSaveData->hitActList.Add(hit);
  auto a = std::make_shared<LevelLinkData>();
  auto b = std::make_shared<LevelLinkData>();
  b->pos = POINT(1, 0);
  LevelLinkData::Link(a, LevelDirEnums::FRONT, b);
  s->levelSaveData->startLink = a;
  s->flagSaveData->flags.Add("见过师父", 1);
  s->runTimeSaveData->gameMode = RunTimeSaveData::GameMode::speedRun;
  const auto bytes = slottest::Bytes(s);
  const std::filesystem::path golden = ASHBLADE_SLOT_FIXTURES "/small_slot.sav";
  if (std::getenv("ASHBLADE_WRITE_GOLDEN")) savetest::WriteFile(golden, bytes);
  EXPECT_EQ(bytes, savetest::ReadFile(golden));
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(savetest::ReadFile(golden));
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(s));
}

TEST_F(SlotSaveTest, NullsTheFormatAllowsStayNullAndMissingValuesReadAsZero) {
  auto sample = std::make_shared<SaveManager>();
  sample->levelSaveData->startLink = nullptr;
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(slottest::Bytes(sample));
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value()->levelSaveData->startLink, nullptr);
  EXPECT_EQ(read.Value()->levelSaveData->relifeTreasures, nullptr);
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(sample));

  // A file whose level record lacks its value-type member reads it as all zero, mended.
  auto full = MakeSlotSample();
  full->levelSaveData->playerBattleData.atk = 5;
  auto edited = savetest::Edited(slottest::Bytes(full), [](eng::nrbf::Graph& g) {
    eng::nrbf::Object* level = g.root.AsObject()->Member("levelSaveData")->AsObject();
    savetest::Relayout(level, [](eng::nrbf::ClassLayout& layout) { layout.memberNames[6] = "playerBattleDataOld"; });
  });
  eng::nrbf::Repairs repairs;
  auto mended = SaveManager::DeserializeWithBinary<SaveManager>(edited, &repairs);
  ASSERT_TRUE(mended) << mended.Error();
  EXPECT_EQ(mended.Value()->levelSaveData->playerBattleData.atk, 0);
  EXPECT_FALSE(mended.Value()->levelSaveData->playerBattleData.name.has_value());
  EXPECT_EQ(repairs.size(), 2u);  // the member missing and the unknown one
}

TEST_F(SlotSaveTest, AReplacedOrLoadedGraphIsFreedWhole) {
  std::weak_ptr<LevelLinkData> link;
  std::weak_ptr<TreasuresData> treasure;
  std::weak_ptr<SaveManager> root;
  {
    auto read = SaveManager::DeserializeWithBinary<SaveManager>(slottest::Bytes(MakeSlotSample()));
    ASSERT_TRUE(read);
    root = read.Value();
    link = read.Value()->levelSaveData->startLink->front.get()->top.get();
    treasure = *read.Value()->treasuresSaveData->treasureDic.Find(0);
    SaveManager::body = read.Value();
  }
  EXPECT_FALSE(link.expired());
  SaveManager::body = std::make_shared<SaveManager>();
  EXPECT_TRUE(root.expired());
  EXPECT_TRUE(link.expired());
  EXPECT_TRUE(treasure.expired());
}

TEST_F(SlotSaveTest, SavingWritesTheSlotAndItsSummaryThenRunsTheFollowUp) {
  SystemSave::body->selectSaveDataIndex = 2;
  SaveManager::body = MakeSlotSample();
  AssetManager::asset = std::make_shared<eng::Dictionary<int, int>>();
  AssetManager::asset->Add(0, 77);
  eng::Clock::time = 50;
  int ran = 0;
  SaveManager::SaveGame(0, [&] { ++ran; });
  EXPECT_FLOAT_EQ(SaveManager::lastSaveTime, 50);
  EXPECT_TRUE(log->HasOrdinary("---SaveStart---"));
  EXPECT_EQ(ran, 0);
  Finish();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log->HasOrdinary("---SaveEnd---"));
  ASSERT_NE(SystemSave::GetSaveData(2), nullptr);
  EXPECT_EQ((*SystemSave::body->useDic->Find(2))->maxLevel, 3);
  EXPECT_EQ((*SystemSave::body->useDic->Find(2))->fusionNum, 2);
  // The wallet went in as the level record's own dictionary.
  EXPECT_EQ(SaveManager::body->levelSaveData->assetDic, AssetManager::asset);
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(savetest::ReadFile(File(2)));
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(SaveManager::body));
  EXPECT_FALSE(log->HasError("SaveManager"));
}

// Each save writes over the buffer the last one used: a smaller slot after a bigger one is its
// own bytes exactly, with nothing of the bigger one left at the end.
TEST_F(SlotSaveTest, ASmallerSaveAfterABiggerOneHoldsOnlyItsOwnBytes) {
  SaveManager::body = MakeSlotSample();
  SaveManager::SaveGame(0, nullptr);
  Finish();
  const std::size_t bigger = savetest::ReadFile(File()).size();
  SaveManager::body = std::make_shared<SaveManager>();
  SaveManager::SaveGame(0, nullptr);
  Finish();
  const auto written = savetest::ReadFile(File());
  EXPECT_LT(written.size(), bigger);
  EXPECT_EQ(written, eng::nrbf::Serialize(SaveManager::body).Value());
  auto read = SaveManager::DeserializeWithBinary<SaveManager>(written);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(slottest::Dump(read.Value()), slottest::Dump(SaveManager::body));
}

// The writer serialises what the game held when the save was asked: changes made right after
// SaveGame returns, while the writer is still busy, stay out of that file, a save asked
// meanwhile writes the state of its own moment, and the whole state can go (every object, string
// and list of it freed) before the writer reaches either save.
TEST_F(SlotSaveTest, ChangesAfterSaveGameReturnsStayOutOfThatSave) {
  std::promise<void> gate;  // holds the writer on a job of its own until the saves are asked
  SaveWriter::Job hold;
  hold.file = tempDir / "held.bin";
  hold.bytes = {1};
  hold.done = [open = gate.get_future().share()](bool) { open.wait(); };
  SaveWriter::Write(std::move(hold));

  SaveManager::body = MakeSlotSample();
  SaveManager::SaveGame(0, nullptr);
  const auto first = eng::nrbf::Serialize(SaveManager::body).Value();
  auto carried = SaveManager::body->fusionSaveData->treasureBagDic.Find(0)->front();
  carried->lv += 1;
  carried->attrIDList.push_back(77);
  SaveManager::body->fusionSaveData->treasureBagDic[0].Add(slottest::Treasure(2100, 1));
  SaveManager::body->userSaveData->_gameBalance += 1;
  SystemSave::body->selectSaveDataIndex = 1;
  SaveManager::SaveGame(0, nullptr);
  const auto second = eng::nrbf::Serialize(SaveManager::body).Value();
  carried->lv += 1;  // never saved
  SaveManager::body->levelSaveData->characterList.clear();
  carried.reset();
  SaveManager::body = std::make_shared<SaveManager>();
  gate.set_value();
  Finish();

  EXPECT_NE(first, second);
  EXPECT_EQ(savetest::ReadFile(File(0)), first);
  EXPECT_EQ(savetest::ReadFile(File(1)), second);
  EXPECT_FALSE(log->HasError("SaveManager"));
}

// Saves asked back to back while the game goes on changing and dropping what it saved: the
// writer serialises each while the next is gathered, and the file holds the last one's moment.
TEST_F(SlotSaveTest, SavesAskedWhileTheStateChangesAndGoesWriteTheirOwnMoment) {
  std::vector<std::uint8_t> last;
  for (int i = 0; i < 40; ++i) {
    SaveManager::body = i % 3 == 2 ? std::make_shared<SaveManager>() : MakeSlotSample();
    SaveManager::body->levelSaveData->gameTime = static_cast<float>(i);
    SaveManager::SaveGame(0, nullptr);
    last = eng::nrbf::Serialize(SaveManager::body).Value();
    for (auto& [bag, treasures] : SaveManager::body->fusionSaveData->treasureBagDic)
      for (auto& t : treasures) {
        t->lv += 1;
        t->attrIDList.clear();
      }
    SaveManager::body->fusionSaveData->treasureBagDic.Clear();
    SaveManager::body->levelSaveData->characterList.clear();
  }
  SaveManager::body = std::make_shared<SaveManager>();
  Finish();
  EXPECT_EQ(savetest::ReadFile(File(0)), last);
  EXPECT_FALSE(log->HasError("SaveManager"));
}

TEST_F(SlotSaveTest, RefusedSavesWriteNothing) {
  int ran = 0;
  auto ask = [&] { SaveManager::SaveGame(0, [&] { ++ran; }); };
  LevelSaveData::body->nowScenenName = "Level_0";
  ask();
  EXPECT_EQ(ran, 1);  // the tutorial runs the follow-up at once
  LevelSaveData::body->nowScenenName = "TestStage";
  SaveManager::isLoad = true;
  ask();
  SaveManager::isLoad = false;
  SaveManager::normalSceneChangeInProgress = [] { return true; };
  ask();
  SaveManager::normalSceneChangeInProgress = nullptr;
  Finish();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_FALSE(log->HasOrdinary("---SaveStart---"));
  EXPECT_FLOAT_EQ(SaveManager::lastSaveTime, 0);

  // The automatic save waits 30 s of game time after the last save that started.
  eng::Clock::time = 100;
  SaveManager::AutoSaveData(false);
  Finish();
  EXPECT_EQ(log->Count("---SaveStart---"), 1);
  eng::Clock::time = 129.5f;
  SaveManager::AutoSaveData(false);
  EXPECT_EQ(log->Count("---SaveStart---"), 1);
  SaveManager::AutoSaveData(true);
  eng::Clock::time = 159.5f;
  SaveManager::AutoSaveData(false);
  Finish();
  EXPECT_EQ(log->Count("---SaveStart---"), 3);
}

TEST_F(SlotSaveTest, AFailedWriteKeepsTheOldFileAndSummaryAndStillRunsTheFollowUp) {
  std::filesystem::create_directories(File());  // a folder in the file's place
  int ran = 0;
  SaveManager::SaveGame(0, [&] { ++ran; });
  Finish();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log->HasError("SaveManager: slot 0 was not saved"));
  EXPECT_EQ(SystemSave::GetSaveData(0), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(SlotSaveTest, ContinuingALoadedSlotGoesToItsSceneWithItsGraph) {
  struct Case {
    const char* saved;
    bool restart;
    bool bag;
    const char* scene;
  };
  const Case cases[] = {
      {"TestStage", false, true, "TestStage"},
      {"Level_Chaos", false, true, "Level_Chaos_ResetArea"},
      {"TestStage", true, true, "Level_Chaos_ResetArea"},  // one bag, even an empty one
      {"TestStage", true, false, "Level_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saved) + (c.restart ? " restart" : " continue"));
    std::string scene;
    std::function<void()> then;
    SaveManager::sceneChange = [&](const std::string& s, std::function<void()> t) {
      scene = s;
      then = std::move(t);
    };
    auto sample = MakeSlotSample();
    sample->levelSaveData->secenName = c.saved;
    sample->fusionSaveData->treasureBagDic.Clear();
    sample->fusionSaveData->treasureEquipDic.Clear();
    if (c.bag) sample->fusionSaveData->treasureBagDic[4] = {};
    savetest::WriteFile(File(), slottest::Bytes(sample));
    LevelSaveData::isLoad = false;
    SaveManager::LoadGame(c.restart, 1);
    EXPECT_TRUE(SaveManager::isLoad);
    EXPECT_EQ(GameManager::gameState, GameState::Load);
    EXPECT_EQ(slottest::Dump(SaveManager::body), slottest::Dump(sample));
    CallBackManager::FixedUpdate();
    EXPECT_EQ(scene, c.scene);
    EXPECT_EQ(LevelSaveData::isLoad, !c.restart);
    if (c.restart) {
      EXPECT_EQ(RunTimeSaveData::body->gameMode, RunTimeSaveData::GameMode::endlees);
      EXPECT_EQ(LevelSaveData::body->gameTime, 0);  // the level record was cleared
    }
    ASSERT_TRUE(then);
    then();
    EXPECT_FALSE(SaveManager::isLoad);
    EXPECT_EQ(GameManager::gameState, GameState::Run);
    EXPECT_FALSE(log->HasError("SaveManager"));
  }
}

TEST_F(SlotSaveTest, AnOlderFileLoadsWithItsMissingPartsMade) {
  auto sample = MakeSlotSample();
  sample->userSaveData->_gameBalance = -1;
  auto edited = savetest::Edited(slottest::Bytes(sample), [](eng::nrbf::Graph& g) {
    savetest::Relayout(g.root.AsObject(), [](eng::nrbf::ClassLayout& layout) {
      layout.memberNames.resize(5);
      layout.memberTypes.resize(5);
    });
    g.root.AsObject()->members.resize(5);
  });
  savetest::WriteFile(File(), edited);
  SaveManager::sceneChange = [](const std::string&, const std::function<void()>& then) { then(); };
  SaveManager::LoadGame(false, 0);
  CallBackManager::FixedUpdate();
  EXPECT_NE(FusionSaveData::body.get(), nullptr);
  EXPECT_NE(TalentTreeSaveData::body.get(), nullptr);
  EXPECT_NE(RunTimeSaveData::body.get(), nullptr);
  EXPECT_EQ(RunTimeSaveData::body->layerCount, 0);
  EXPECT_EQ(UserSaveData::body->_gameBalance, 0);
  EXPECT_EQ(UserSaveData::body->unLockGameBalance, 3);
  EXPECT_TRUE(log->HasError("has no fusionSaveData"));
  EXPECT_TRUE(log->HasError("has the difficulty -1"));
  EXPECT_FALSE(SaveManager::isLoad);
  // A mended file is kept aside at the next save.
  SaveManager::SaveGame(0, nullptr);
  Finish();
  EXPECT_EQ(savetest::ReadFile(Bad()), edited);
}

TEST_F(SlotSaveTest, BadFilesShowTheTipAndChangeNothing) {
  const std::vector<std::uint8_t> good = slottest::Bytes(MakeSlotSample());
  auto rewrite = [&](const std::function<void(eng::nrbf::Graph&)>& edit) { return savetest::Edited(good, edit); };
  std::vector<std::uint8_t> dangling = good;
  // The last MemberReference (record 9) names an id nothing defines.
  for (std::size_t i = dangling.size() - 5; i-- > 0;)
    if (dangling[i] == 9) {
      dangling[i + 1] = 0x7F;
      dangling[i + 2] = 0x7F;
      dangling[i + 3] = 0x7F;
      break;
    }
  std::vector<std::uint8_t> huge = good;
  // The map texture's byte array (length 6, Byte, then its first bytes) claims two billion.
  const std::uint8_t texture[] = {6, 0, 0, 0, 2, 0x89, 'P', 'N', 'G'};
  auto at = std::search(huge.begin(), huge.end(), std::begin(texture), std::end(texture));
  EXPECT_NE(at, huge.end());
  if (at != huge.end()) {
    at[0] = 0xFF;
    at[1] = 0xFF;
    at[2] = 0xFF;
    at[3] = 0x7F;
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool folder;
    const char* error;
  };
  const Case cases[] = {
      {"empty", {}, false, "is damaged"},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), false,
       "is damaged"},
      {"wrong root", savetest::Bytes(savetest::MakeSample()), false, "invalid cast"},
      {"unknown class", rewrite([](eng::nrbf::Graph& g) {
         eng::nrbf::Object* p = g.root.AsObject()->Member("playerData")->AsObject();
         savetest::Relayout(p, [](eng::nrbf::ClassLayout& layout) { layout.name = "HackedPlayer"; });
       }),
       false, "HackedPlayer"},
      {"dangling reference", dangling, false, "is damaged"},
      {"wrong member kind", rewrite([](eng::nrbf::Graph& g) {
         g.root.AsObject()->Member("levelSaveData")->AsObject()->members[0] = eng::nrbf::Value::Int32(5);
       }),
       false, "is damaged"},
      {"huge length", huge, false, "is damaged"},
      {"a folder in the file's place", {}, true, "is not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    std::filesystem::remove_all(tempDir / "Datas");
    if (c.folder)
      std::filesystem::create_directories(File());
    else
      savetest::WriteFile(File(), c.bytes);
    UIManager::tipsList.clear();
    const auto before = SaveManager::body;
    const std::string dumpBefore = slottest::Dump(before);
    SaveManager::LoadGame(false, 0);
    CallBackManager::FixedUpdate();
    EXPECT_EQ(std::vector<std::string>(UIManager::tipsList.begin(), UIManager::tipsList.end()),
              std::vector<std::string>{"存档文件损坏，读取失败"});
    EXPECT_TRUE(log->HasError(c.error)) << (log->Lines().empty() ? "" : log->Lines().back().text);
    EXPECT_EQ(SaveManager::body, before);
    EXPECT_EQ(slottest::Dump(SaveManager::body), dumpBefore);
    EXPECT_FALSE(SaveManager::isLoad);
    EXPECT_EQ(GameManager::gameState, GameState::Run);
    if (c.folder) continue;
    EXPECT_FALSE(nrbftest::ExpectReadsAgree<SaveManager>(c.bytes)) << "damaged files are the generic read's";
    EXPECT_EQ(savetest::ReadFile(File()), c.bytes);
    // The next save keeps the damaged file aside.
    SaveManager::SaveGame(0, nullptr);
    Finish();
    EXPECT_EQ(savetest::ReadFile(Bad()), c.bytes);
    auto read = SaveManager::DeserializeWithBinary<SaveManager>(savetest::ReadFile(File()));
    EXPECT_TRUE(read) << read.Error();
  }
}

TEST_F(SlotSaveTest, AMissingSlotLeavesTheTitleAndLaterSavesWork) {
  SaveManager::LoadGame(false, 0);
  EXPECT_TRUE(log->HasError("没有存档文件"));
  EXPECT_FALSE(SaveManager::isLoad);
  EXPECT_EQ(UIManager::tipsList.size(), 1u);
  SaveManager::SaveGame(0, nullptr);
  Finish();
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_FALSE(std::filesystem::exists(Bad()));
}

TEST_F(SlotSaveTest, ALoadOfAMissingSceneIsRefusedBeforeAnythingChanges) {
  auto sample = MakeSlotSample();
  sample->levelSaveData->secenName = "NoSuchScene";
  savetest::WriteFile(File(), slottest::Bytes(sample));
  const auto before = SaveManager::body;
  SaveManager::LoadGame(false, 0);
  EXPECT_TRUE(log->HasError("\"NoSuchScene\", which does not exist"));
  EXPECT_EQ(SaveManager::body, before);
  EXPECT_FALSE(SaveManager::isLoad);
}

}  // namespace
