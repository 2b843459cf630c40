// The fusion bag: moving through the cells, equipping and unequipping, holding to dismantle, the
// cells for a large bag, and bad bag entries.
#include "game/windows/ui_select_fusion_item.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/ui/loop_list_view.hpp"
#include "tests/game/windows/fusion_fixture.hpp"

namespace fusion_test {
namespace {

// Drives the fusion bag window through simulated device keys and checks the outcome in the
// window's selection fields, the saved bag and equip data, and the soul count. Each test fills the
// bag first, because Open builds the window from the data already there, then moves, taps or holds
// accept. The cells form rows of five, so up and down change the index by 5 and left and right by
// 1. How long accept stays down decides between equipping and dismantling.
class FusionBagTest : public FusionWorld {
 protected:
  // Returns null when the window can't be added, so callers assert on it before use. Otherwise
  // half a second of frames passes first.
  UI_SelectFusionItem* Open() {
    auto* w = UIManager::AddWindow<UI_SelectFusionItem>("UI_SelectFusionItem", UILayers::WINDOW_LAYER, true);
    if (w) Frames(30);
    return w;
  }
  /// `n` carried weapons of rank `lv`.
  static void Fill(int n, int lv = 2, int id = 1001) {
    for (int i = 0; i < n; ++i) FusionSaveData::Add(Lined(id, lv, {{0, 0}}));
  }
  // The key change is stored as a callback and not applied here, so frames must run before it
  // shows. Call this before queuedRelease, which uses the queue without installing it.
  void queuedPress(eng::KeyCode k) {
    InstallQueuedInput();
    queued->next.push_back([k] { eng::Keys::Press(k); });
  }
  void queuedRelease(eng::KeyCode k) {
    queued->next.push_back([k] { eng::Keys::Release(k); });
  }
  // The bar is hidden through its parent object, so the parent's active flag is read, not the fill
  // image's.
  static bool BarShown(UI_SelectFusionItem* w) {
    return w->pctBar->sceneObject()->transform.parent()->sceneObject()->IsActiveSelf();
  }
  void Move(int dir) { DeviceKey(GameInput::moveKey()[static_cast<std::size_t>(dir)]); }
  // Three frames at 60 per second are 0.05 s, well under the 0.2 s at which a press starts to
  // count as a hold.
  void Accept(int frames) { DeviceHold(GameInput::acceptKey()[0], frames); }
};

TEST_F(FusionBagTest, MovesStayInsideTheCells) {
  Fill(3);
  UI_SelectFusionItem* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->maxIndex, 35);
  w->selectIndex = 33;
  // selectIndex was written directly, so the view has to be refreshed to match it.
  w->UpView();
  Move(2);  // down: 38 would pass 34
  EXPECT_EQ(w->selectIndex, 33);
  Move(1);
  EXPECT_EQ(w->selectIndex, 34);
  Move(1);
  EXPECT_EQ(w->selectIndex, 34) << "clamped";
  Move(0);
  EXPECT_EQ(w->selectIndex, 29);
  EXPECT_EQ(w->treasuresData, nullptr) << "an empty cell";
}

TEST_F(FusionBagTest, APressEquipsAndUnequipsAndEmptyCellsEquipNothing) {
  Fill(2);
  UI_SelectFusionItem* w = Open();
  ASSERT_NE(w, nullptr);
  const auto first = FusionSaveData::GetBagList(0)[0];
  Accept(3);
  EXPECT_EQ(FusionSaveData::GetEquip(0), first);
  EXPECT_EQ(TreasuresManager::treasureFusionDic().Count(), 1) << "applied at once";
  Accept(3);
  EXPECT_EQ(FusionSaveData::GetEquip(0), nullptr);
  Move(1);
  Move(1);  // an empty cell
  Accept(3);
  EXPECT_EQ(FusionSaveData::GetEquip(0), nullptr);
}

TEST_F(FusionBagTest, HoldingDismantlesOneTreasureForItsSouls) {
  Fill(3, 3);
  // Equips the third treasure while the first gets dismantled, to show that removing one leaves
  // another's equipping alone.
  FusionSaveData::SetEquip(FusionSaveData::GetBagList(0)[2], -1);
  UI_SelectFusionItem* w = Open();
  ASSERT_NE(w, nullptr);
  w->selectIndex = 0;
  w->UpView();
  AssetManager::Clear(AssetType::soul);

  // A tap under 0.2 s never shows the bar.
  const eng::KeyCode j = GameInput::acceptKey()[0];
  queuedPress(j);
  // Ten frames are about 0.17 s.
  Frames(10);
  EXPECT_FALSE(BarShown(w));
  queuedRelease(j);
  Frames(2);
  EXPECT_EQ(FusionSaveData::GetEquip(0), FusionSaveData::GetBagList(0)[0]) << "the tap equipped";
  // The tap replaced the equipped treasure, so the third is put back before the hold.
  FusionSaveData::SetEquip(FusionSaveData::GetBagList(0)[2], -1);
  w->UpView();

  queuedPress(j);
  Frames(31);
  EXPECT_TRUE(BarShown(w));
  EXPECT_NEAR(w->pctBar->fillAmount(), 0.5f, 0.05f) << "half full";
  // The key is never released here, so a repeating hold would empty more of the bag than 3 to 2.
  Frames(60 * 3);  // three seconds: only one goes
  EXPECT_EQ(FusionSaveData::GetBagList(0).size(), 2u);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 80) << "rank 3: 3 x 20 + 20";
  queuedRelease(j);
  Frames(2);
  // The release after a dismantle equips nothing, and the other equipped one stays.
  EXPECT_EQ(FusionSaveData::GetEquip(0), FusionSaveData::GetBagList(0)[1]);
}

TEST_F(FusionBagTest, ALargeBagGetsCellsForEveryTreasure) {
  Fill(40);
  UI_SelectFusionItem* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->maxIndex, 40);
  // Seven rows down reach 35, and four steps right reach 39, the last of the 40.
  for (int i = 0; i < 7; ++i) Move(2);
  for (int i = 0; i < 4; ++i) Move(1);
  EXPECT_EQ(w->selectIndex, 39);
  EXPECT_EQ(w->treasuresData, FusionSaveData::GetBagList(0)[39]);
  // The list scrolled the selection into view.
  EXPECT_GT(w->loopList->content->anchoredPosition().y, 0);
}

TEST_F(FusionBagTest, TypesAreSteppedAndBadEntriesLeftOut) {
  Fill(2);
  Fill(1, 1, 3001);
  // Both bad entries go straight into the bag dictionary, under keys chosen here.
  auto broken = std::make_shared<TreasuresData>(999999, 1);
  FusionSaveData::body->treasureBagDic[0].Add(broken);
  FusionSaveData::body->treasureBagDic[9].Add(Lined(1001, 1, {}));
  // Capturing has to start before Open, which logs the errors.
  eng::LogCapture log;
  UI_SelectFusionItem* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(log.HasError("the carried treasure 999999 in the bag of type 0 has no Treasures row"));
  EXPECT_TRUE(log.HasError("the bag of unknown type 9 is not listed"));
  EXPECT_EQ(w->equipIndex, 0);
  DeviceKey(GameInput::nextArrow()[0]);
  // Type 1 has no bag, so one step goes from 0 to 2.
  EXPECT_EQ(w->equipIndex, 2);
  EXPECT_EQ(w->treasuresData, FusionSaveData::GetBagList(2)[0]);
  DeviceKey(GameInput::nextArrow()[0]);
  EXPECT_EQ(w->equipIndex, 2) << "no wrap";
}

TEST_F(FusionBagTest, RemovingAnotherTreasureKeepsTheEquippedOne) {
  Fill(2);
  // A copy of the list, so bag[0] and bag[1] keep their meaning after the removals.
  const auto bag = FusionSaveData::GetBagList(0);
  FusionSaveData::SetEquip(bag[0], -1);
  FusionSaveData::Remove(bag[1]);
  EXPECT_EQ(FusionSaveData::GetEquip(0), bag[0]);
  FusionSaveData::Remove(bag[0]);
  EXPECT_EQ(FusionSaveData::GetEquip(0), nullptr);
}

TEST_F(FusionBagTest, AnEmptyBagShowsNoTreasure) {
  UI_SelectFusionItem* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->treasuresData, nullptr);
  EXPECT_FALSE(w->itemTips->sceneObject()->IsActiveSelf());
  Accept(3);
  // Accept on an empty cell must not even leave a null entry behind.
  EXPECT_TRUE(FusionSaveData::body->treasureEquipDic.empty());
}

}  // namespace
}  // namespace fusion_test
