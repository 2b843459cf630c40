// What the player wears: merged hit actions and their cooldowns across re-equips, the capped
// attribute sums, merged dash effects, and the treasure a new one of its slot drops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/combat/character_entity.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/save/save_manager.hpp"
#include "tests/game/treasures/worn_treasures.hpp"

namespace treasures_test {
namespace {

using EquipmentTest = WornTreasuresWorld;

// UpExSkill gathers hit actions from worn and fused treasures into one entry per id. The merged
// level is the highest one found plus one for each further copy: 2 and 4 give 5, and three copies
// at level 1 give 3.
TEST_F(EquipmentTest, TheSameHitActionOnSeveralTreasuresMergesAboveTheHighest) {
  Wear(Carrying(1001, 2, {{5003, 2}}));
  Carry(Carrying(3001, 4, {{5003, 4}}));
  TreasuresManager::UpExSkill();
  ASSERT_EQ(TreasuresManager::hitActList().size(), 1u);
  const auto merged = Entry(5003);
  EXPECT_EQ(merged->lv, 5);
  EXPECT_TRUE(merged->isNewLv);
  // Merging raises a separate record. If it wrote to the treasure's own, the level would climb
  // with each rebuild.
  EXPECT_EQ(TreasuresManager::GetTreasuresData(0)->hitActionDataList[0]->lv, 2);  // a record of its own

  // Dropping the fused copy leaves just the three worn ones, with 1001 put on again at level 1 in
  // place of the level 2 one.
  TreasuresManager::treasureFusionDic().Clear();
  Wear(Carrying(1001, 1, {{5003, 1}}));
  Wear(Carrying(3001, 1, {{5003, 1}}));
  Wear(Carrying(5101, 1, {{5003, 1}}));
  TreasuresManager::UpExSkill();
  ASSERT_EQ(TreasuresManager::hitActList().size(), 1u);
  EXPECT_EQ(Entry(5003)->lv, 3);
}

TEST_F(EquipmentTest, ACooldownSurvivesAReequipLeavesWithItsLastCarrierAndComesBackReady) {
  auto sword = Carrying(1001, 0, {{5003, 0}});
  Wear(sword);
  TreasuresManager::UpExSkill();
  const auto cooling = Entry(5003);
  ASSERT_NE(cooling, nullptr);
  // Values a new entry would not have, so they show whether the entry was kept or made anew.
  cooling->cd = 3;
  cooling->maxCD = 4;
  cooling->count = 2;
  TreasuresManager::Add(TreasuresData::Create(3002, 0), false);  // another slot
  // Compares the pointers: it must be the same object, as code holding the entry would otherwise
  // see a stale cooldown.
  EXPECT_EQ(Entry(5003), cooling);
  EXPECT_EQ(cooling->cd, 3);
  EXPECT_EQ(cooling->count, 2);

  // The sword was the only carrier of 5003, so the entry goes and its cooldown and count go with
  // it.
  TreasuresManager::UnLoadTreasures(sword);
  EXPECT_EQ(Entry(5003), nullptr);
  Wear(sword);
  TreasuresManager::UpExSkill();
  ASSERT_NE(Entry(5003), nullptr);
  // Putting the same sword back on creates a fresh entry, ready at once, with maxCD at its
  // starting value of 1.
  EXPECT_EQ(Entry(5003)->cd, 0);
  EXPECT_EQ(Entry(5003)->maxCD, 1);
}

// UpAttr adds up worn and fused attributes first and caps the sums afterwards. Id 13 reaches 0.3 +
// 0.2 = 0.5 and is cut to 0.35, id 7 is cut from 0.61 to 0.6, and id 14 at 0.6 passes unchanged.
TEST_F(EquipmentTest, TheSumsAreCapped) {
  auto sword = Carrying(1001, 0);
  sword->attr->SetAttr(13, 0.3f);
  sword->attr->SetAttr(14, 0.6f);
  sword->attr->SetAttr(7, 0.61f);
  sword->attr->SetAttr(5, 0.25f);
  auto scroll = Carrying(3001, 0);
  scroll->attr->SetAttr(13, 0.2f);
  scroll->attr->SetAttr(5, 0.5f);
  Wear(sword);
  Carry(scroll);
  const TreasuresAttr* before = &TreasuresManager::treasuresAttr();
  TreasuresManager::UpAttr();
  const TreasuresAttr& sums = TreasuresManager::treasuresAttr();
  EXPECT_NE(&sums, before);  // a new set each time
  EXPECT_FLOAT_EQ(sums.GetAttr(13), 0.35f);
  EXPECT_FLOAT_EQ(sums.GetAttr(14), 0.6f);
  EXPECT_FLOAT_EQ(sums.GetAttr(7), 0.6f);
  EXPECT_FLOAT_EQ(sums.GetAttr(5), 0.75f);  // no cap
  // The cap applies to the sums alone, and the treasure keeps its own value.
  EXPECT_FLOAT_EQ(sword->attr->GetAttr(13), 0.3f);
}

TEST_F(EquipmentTest, DashEffectsOfBothDashTreasuresMerge) {
  EXPECT_TRUE(TreasuresManager::GetDashDataList().empty());
  auto worn = Carrying(4001, 2);
  // Effect 5 is on both treasures at levels 2 and 3, so it merges to 3 + 1 = 4. Effect 0 is a real
  // id here and must not be taken for an empty one.
  worn->dashList = {std::make_shared<TreasuresDashData>(5, 2), std::make_shared<TreasuresDashData>(0, 2)};
  auto carried = Carrying(4002, 3);
  carried->dashList = {std::make_shared<TreasuresDashData>(7, 1), std::make_shared<TreasuresDashData>(5, 3)};
  Wear(worn);
  Carry(carried);
  const auto& list = TreasuresManager::GetDashDataList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->id(), 5);
  EXPECT_EQ(list[0]->lv, 4);
  // The merged effect is a new object, so raising its level leaves the worn treasure's at 2.
  // Effects found only once are shared with their treasure instead of copied.
  EXPECT_NE(list[0], worn->dashList[0]);
  EXPECT_EQ(worn->dashList[0]->lv, 2);
  EXPECT_EQ(list[1], worn->dashList[1]);
  EXPECT_EQ(list[2], carried->dashList[0]);
  std::shared_ptr<TreasuresDashData> found;
  EXPECT_TRUE(TreasuresManager::GetDashData(7, found));
  EXPECT_EQ(found, carried->dashList[0]);
}

TEST_F(EquipmentTest, ASecondWeaponDropsTheFirstAboveThePlayer) {
  auto first = TreasuresData::Create(1001, 0);
  auto second = TreasuresData::Create(1002, 1);
  TreasuresManager::Add(first, false);
  // The treasure in the slot is the one being added, so there is nothing to replace. Without that
  // check it would be dropped while still worn.
  TreasuresManager::Add(first, true);  // wearing it again drops nothing
  EXPECT_TRUE(Pickups().empty());
  TreasuresManager::Add(second, false);
  ASSERT_EQ(Pickups().size(), 1u);
  EXPECT_EQ(Pickups()[0]->treasuresData, first);
  EXPECT_EQ(Pickups()[0]->transform().position(), (Pos(player()) + eng::Vec3{0, 1, 0}));
  EXPECT_EQ(TreasuresManager::GetTreasuresData(0), second);
  EXPECT_EQ(TreasuresManager::treasureDic().Count(), 1);
  // Attribute sums are not current right after Add, so the frames must pass before they are read.
  Frames(2);  // the rebuild a frame later
  // The sum equals the second weapon's value alone, so nothing of the dropped one is left in it.
  EXPECT_FLOAT_EQ(TreasuresManager::treasuresAttr().GetAttr(5), second->attr->GetAttr(5));
}

TEST_F(EquipmentTest, ASavedAndContinuedSlotKeepsCooldownsAndCountersAndItsDashEffects) {
  Wear(Carrying(1001, 0, {{5003, 0}}));
  auto boots = Carrying(4001, 1);
  boots->dashList = {std::make_shared<TreasuresDashData>(0, 1)};
  Wear(boots);
  TreasuresManager::UpExSkill();
  Entry(5003)->cd = 2.5f;
  Entry(5003)->maxCD = 3;
  Entry(5003)->count = 4;
  bool saved = false;
  SaveManager::SaveGame(0, [&saved] { saved = true; });
  // Saving finishes in two steps: the write has to end, and then FixedUpdate delivers the callback
  // that sets the flag.
  SaveManager::WaitForWrites();
  CallBackManager::FixedUpdate();
  ASSERT_TRUE(saved);

  // Zeroed after saving, so the 2.5 found later can only come from the save.
  Entry(5003)->cd = 0;
  TreasuresManager::dashList.clear();  // a fresh process starts with none
  // Replaces the scene change with a direct call of its continuation, so loading goes on without a
  // real scene switch. The hook is static and is reset afterwards.
  SaveManager::sceneChange = [](const std::string&, const std::function<void()>& then) { then(); };
  SaveManager::LoadGame(false, 0);
  CallBackManager::FixedUpdate();
  SaveManager::sceneChange = nullptr;
  // Looked up again because loading may replace the entries held before.
  const auto loaded = Entry(5003);
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->cd, 2.5f);
  EXPECT_FLOAT_EQ(loaded->maxCD, 3);
  EXPECT_EQ(loaded->count, 4);
  ASSERT_EQ(TreasuresManager::dashList.size(), 1u);
  EXPECT_EQ(TreasuresManager::dashList[0]->id(), 0);
  // The active list and the loaded boots must share one object, so a change made through either is
  // seen by both.
  EXPECT_EQ(TreasuresManager::dashList[0], TreasuresManager::GetTreasuresData(3)->dashList[0]);
}

}  // namespace
}  // namespace treasures_test
