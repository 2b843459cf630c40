// The fusion window and the end of a cycle: the carried copy cut down to the played difficulty,
// stepping and confirming, the clear sequence with its unlock and the clear screen.
#include "game/windows/ui_fusion_item.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/windows/ui_canvas_claer_game.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/windows/fusion_fixture.hpp"

namespace fusion_test {
namespace {

// Builds on the shared fusion world and adds a snapshot of record levels, which the copying test
// uses to prove that cutting down a copy leaves the worn treasure's own records alone.
class FusionItemTest : public FusionWorld {
 protected:
  // Hit actions come first, then dashes, each in list order. The records sit behind pointers, so
  // equal list sizes would not reveal a copy that shared a record and lowered its level; comparing
  // this list before and after the call does.
  static std::vector<int> Levels(const TreasuresData& t) {
    std::vector<int> out;
    for (const auto& h : t.hitActionDataList) out.push_back(h->lv);
    for (const auto& d : t.dashList) out.push_back(d->lv);
    return out;
  }
};

// Each case runs GetNewTreasuresData on one source and checks the copy, then the source. The
// resulting rank is the lower of the source's rank and the played difficulty: rank 5 at 0 gives 0,
// while rank 1 at 2 stays 1.
TEST_F(FusionItemTest, TheCarriedCopyIsCutToThePlayedDifficultyAndTheSourceStaysWhole) {
  struct Case {
    const char* what;
    std::shared_ptr<TreasuresData> source;
    int balance;
    int rank;
    std::vector<int> ids;   // kept attribute lines
    std::vector<int> hits;  // kept extra skills
    std::size_t dashes;
    int damnationIndex;
  };
  // The first number of each pair is the attribute id that the expectations list. Lines are kept
  // from the front: one at rank 0, two at ranks 1 and 2 where the source has that many.
  auto weapon = Lined(1001, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}});
  weapon->hitActionDataList.Add(std::make_shared<HitActionData>(5003, 5, weapon));
  auto dash = Lined(4001, 5, {{0, 0}, {1, 2}});
  for (int id : {1, 2, 3, 4}) dash->dashList.Add(std::make_shared<TreasuresDashData>(id, 5));
  auto skill5 = Lined(5101, 5, {{0, 0}, {1, 2}});
  for (int id : {5004, 5010}) skill5->hitActionDataList.Add(std::make_shared<HitActionData>(id, 5, skill5));
  // Same id and extra skills as the rank 5 source above, but cut only to 2. There both skills
  // remain, while the cut to 0 keeps 5004 and drops 5010.
  auto skill4 = Lined(5101, 4, {{0, 0}, {1, 2}, {2, 2}, {3, 2}});
  for (int id : {5004, 5010}) skill4->hitActionDataList.Add(std::make_shared<HitActionData>(id, 4, skill4));
  auto other4 = Lined(6001, 4, {{0, 0}, {1, 2}, {2, 2}, {3, 2}});
  other4->hitActionDataList.Add(std::make_shared<HitActionData>(5010, 4, other4));
  auto rank1 = Lined(3001, 1, {{0, 0}, {1, 2}});
  rank1->hitActionDataList.Add(std::make_shared<HitActionData>(5012, 1, rank1));
  auto shuriken = Lined(2001, 5, {{0, 0}});
  for (int id : {2001, 5007}) shuriken->hitActionDataList.Add(std::make_shared<HitActionData>(id, 5, shuriken));
  auto cursed = Lined(1002, 5, {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 1}});
  cursed->isDamnation = true;
  // The cursed line is the fourth, which a cut to rank 1 drops. The index must then move from 3 to
  // 1, the last line left.
  cursed->damnationIndex = 3;

  const std::vector<Case> cases = {
      {"rank 5 weapon at 0", weapon, 0, 0, {0}, {}, 0, 0},
      {"rank 5 dash at 0", dash, 0, 0, {0}, {}, 1, 0},
      {"rank 5 skill at 0", skill5, 0, 0, {0}, {5004}, 0, 0},
      {"rank 4 skill at 2", skill4, 2, 2, {0, 1}, {5004, 5010}, 0, 0},
      {"rank 4 other at 2", other4, 2, 2, {0, 1}, {5010}, 0, 0},
      {"rank 1 at 2, unchanged", rank1, 2, 1, {0, 1}, {5012}, 0, 0},
      {"shuriken at 1", shuriken, 1, 1, {0}, {2001, 5007}, 0, 0},
      {"cursed at 1", cursed, 1, 1, {0, 1}, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TreasuresData& s = *c.source;
    const int lv = s.lv;
    // Taken by value before the call, so the later comparisons see any change made to the source
    // through the copy.
    const auto ids = s.attrIDList;
    const auto values = s.attr->attrDic;
    const std::vector<int> levels = Levels(s);
    const std::size_t hitCount = s.hitActionDataList.size();
    const std::size_t dashCount = s.dashList.size();

    const auto b = UI_FusionItem::GetNewTreasuresData(s, c.balance);
    EXPECT_EQ(b->lv, c.rank);
    EXPECT_EQ(std::vector<int>(b->attrIDList.begin(), b->attrIDList.end()), c.ids);
    EXPECT_EQ(b->attrStateList.size(), c.ids.size());
    std::vector<int> hits;
    for (const auto& h : b->hitActionDataList) {
      hits.push_back(h->id);
      // A source already at or below the played difficulty keeps its records' levels: rank 1 at 2
      // still has a level 1 skill, so comparing with the balance would fail there.
      if (c.rank != lv) {
        EXPECT_EQ(h->lv, c.balance);
      }
    }
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(b->dashList.size(), c.dashes);
    for (const auto& d : b->dashList) EXPECT_EQ(d->lv, c.balance);
    if (c.rank != lv) {
      // Kept lines are valued at the new rank; dropped ones read 0.
      for (std::size_t i = 0; i < ids.size(); ++i) {
        int state = 0;
        // Kept lines form a prefix of the source's list, so the position alone tells whether a
        // line survived.
        const bool kept = i < c.ids.size();
        const float expected = kept ? TreasuresData::GetAttr(ids[i], static_cast<int>(i), *b, state) : 0.0f;
        EXPECT_EQ(b->attr->GetAttr(ids[i]), expected) << "attribute " << ids[i];
      }
    }
    if (s.isDamnation) {
      EXPECT_EQ(b->damnationIndex, c.damnationIndex);
      EXPECT_LT(b->attr->GetAttr(b->attrIDList[1]), 0) << "the curse moved onto the last kept line";
    }
    // The source and its records are as they were.
    EXPECT_EQ(s.lv, lv);
    EXPECT_EQ(s.attrIDList, ids);
    EXPECT_EQ(s.attr->attrDic, values);
    EXPECT_EQ(s.hitActionDataList.size(), hitCount);
    EXPECT_EQ(s.dashList.size(), dashCount);
    EXPECT_EQ(Levels(s), levels);
  }
}

// The three treasures land in slots 0, 2 and 4, leaving 1 and 3 empty. Stepping has to skip the
// gaps: 0 to 2, back to 0 where the second press changes nothing, then 2 and 4.
TEST_F(FusionItemTest, StepsBetweenWornSlotsAndConfirmsIntoTheBag) {
  Wear(Lined(1001, 3, {{0, 0}}));
  Wear(Lined(3001, 2, {{0, 0}}));
  Wear(Lined(5101, 4, {{0, 0}}));
  UserSaveData::body->gameBalance(1);
  auto* w = UIManager::AddWindow<UI_FusionItem>("UI_FusionItem", UILayers::WINDOW_LAYER, true);
  ASSERT_NE(w, nullptr);
  Frames(30);
  EXPECT_EQ(w->treasuresDataA, TreasuresManager::GetTreasuresData(0));
  PressCode(GameInput::nextArrow()[0]);
  EXPECT_EQ(w->treasuresDataA, TreasuresManager::GetTreasuresData(2));
  PressCode(GameInput::upArrow()[0]);
  PressCode(GameInput::upArrow()[0]);  // no wrap past the first worn slot
  EXPECT_EQ(w->treasuresDataA, TreasuresManager::GetTreasuresData(0));
  PressCode(GameInput::nextArrow()[0]);
  PressCode(GameInput::nextArrow()[0]);
  EXPECT_EQ(w->treasuresDataA, TreasuresManager::GetTreasuresData(4));

  // Accepting in the window only opens the question box. The cycle count stays 0 until the box
  // itself is confirmed, so one long press cannot end the run.
  Hold(GameInput::acceptKey(), 10);
  ASSERT_TRUE(UI_TipsWindow::isShow);
  EXPECT_EQ(UI_FusionItem::gameClearCount, 0);
  Frames(30);
  Hold(GameInput::acceptKey(), 2);  // the box's confirmation
  EXPECT_FALSE(UI_TipsWindow::isShow);
  EXPECT_EQ(UI_FusionItem::gameClearCount, 1);
  const auto bag = FusionSaveData::GetBagList(4);
  ASSERT_EQ(bag.size(), 1u);
  EXPECT_EQ(bag[0]->id, 5101);
  // The worn treasure has rank 4 and the played difficulty is 1, so the bag receives the cut copy.
  // The pointer check below makes sure the worn object itself was not stored.
  EXPECT_EQ(bag[0]->lv, 1);
  EXPECT_NE(bag[0], TreasuresManager::GetTreasuresData(4));
}

TEST_F(FusionItemTest, TheClearSequenceUnlocksShowsTheClearScreenAndEndsTheRun) {
  struct Case {
    int played, unlocked, after;
  };
  // Clearing 2 while 2 is the highest unlocked opens 3; clearing 5 leaves the limit at 5.
  for (const Case c : {Case{2, 2, 3}, Case{5, 5, 5}}) {
    SCOPED_TRACE(c.played);
    UserSaveData::body->gameBalance(c.played);
    UserSaveData::body->unLockGameBalance = c.unlocked;
    // The previous pass leaves 20 souls behind, so the count is emptied first to start from
    // exactly 41. Half of 41 is rounded down to 20.
    AssetManager::Clear(AssetType::soul);
    AssetManager::AddAsset(AssetType::soul, 41);
    eng::LogCapture log;
    UI_FusionItem::GameClear();
    EXPECT_FALSE(UIManager::canvas()->sceneObject()->IsActiveSelf()) << "every window hidden";
    EXPECT_EQ(GameManager::gameState, GameState::gameOver);
    EXPECT_FALSE(player()->rigidbodyCtrl->isCanCtrl);
    // The pause key does nothing now: no invisible pause window stops the wait.
    PressCode(GameInput::pauseKey()[0]);
    EXPECT_FALSE(UI_ItemContrast::isShow);
    // At 60 frames a second this is 4 s, short of the 4.25 s mark. The 20 frames further down
    // bring it to about 4.33 s, just past it.
    Frames(60 * 4);
    EXPECT_EQ(UserSaveData::body->unLockGameBalance, c.unlocked) << "not before 4.25 s";
    EXPECT_EQ(eng::Scene::FindFirst<UI_CanvasClaerGame>(), nullptr);
    Frames(20);
    EXPECT_EQ(UserSaveData::body->unLockGameBalance, c.after);
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 20) << "half the souls kept";
    UI_CanvasClaerGame* screen = eng::Scene::FindFirst<UI_CanvasClaerGame>();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(UIProcessing::GetText(&screen->sceneObject()->transform, "Text")
                  ->text()
                  .find(TreasuresData::LV_NAME[static_cast<std::size_t>(c.played)]),
              std::string::npos);
    // Presses in the first second are ignored; then one asks for the hub.
    DeviceKey(eng::KeyCode::J);
    // The clear screen is only a few frames old here, so this press falls inside its first second.
    // Another 60 frames carry it past that limit.
    EXPECT_FALSE(screen->isGo);
    Frames(60);
    DeviceKey(eng::KeyCode::J);
    EXPECT_TRUE(screen->isGo);
    EXPECT_TRUE(log.HasOrdinary("the next cycle starts in Level_Chaos_ResetArea"));
    // The second pass needs a clean start: a leftover screen would be found before the new one is
    // due, and the hidden canvas and the game-over state would otherwise carry over.
    eng::DestroyNow(screen->sceneObject());
    UIManager::canvas()->sceneObject()->SetActive(true);
    GameManager::gameState = GameState::Run;
  }
}

// No key is pressed and no frame is run between adding the window and the checks, so the cycle
// must end while the window is being added. A valid window pointer is still returned.
TEST_F(FusionItemTest, WithNothingWornTheCycleEndsAtOnce) {
  auto* w = UIManager::AddWindow<UI_FusionItem>("UI_FusionItem", UILayers::WINDOW_LAYER, true);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(UI_FusionItem::gameClearCount, 1);
  EXPECT_EQ(GameManager::gameState, GameState::gameOver);
}

}  // namespace
}  // namespace fusion_test
