// The story history from its template in the test stage: the rows and the page beside them,
// unread pages, the selection's limits and scrolling, the key repeat, a tap on a row, the
// scrollbar bound to the list, and a damaged story table.
#include "game/windows/ui_history.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_slide.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

class HistoryTest : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    Start({Player({-4.5f, kFloorY})});
    for (int i = 0; i < 30 && ObjectPool::nameDic.empty(); ++i) Frames(1);
    ASSERT_FALSE(ObjectPool::nameDic.empty());
  }
  UI_History* Open() {
    auto* w = UIManager::AddWindow<UI_History>("UI_History", UILayers::WINDOW_LAYER, true);
    EXPECT_NE(w, nullptr);
    if (w) Frames(1);
    return w;
  }
  static eng::SceneObject* Row(UI_History* w, int i) {
    return w->grid.Get()->children()[static_cast<std::size_t>(i)].get();
  }
  static std::string Text(eng::SceneObject* row, const std::string& child) {
    eng::UiLabel* label = UIProcessing::GetText(&row->transform, child);
    return label ? label->text() : "(no " + child + ")";
  }
  static float ListY(UI_History* w) { return w->grid.Get()->Get<eng::UiRect>()->anchoredPosition().y; }
  static int Marked(UI_History* w) {
    int marked = -1;
    const auto& rows = w->grid.Get()->children();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->transform.Find("Select")->sceneObject()->IsActiveSelf())
        marked = marked == -1 ? static_cast<int>(i) : -2;
    return marked;
  }
};

TEST_F(HistoryTest, EveryStoryRowHasARowUnreadPagesHideTheirTitleAndAReadPageShowsItsText) {
  UI_History* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->grid.Get()->children().size(), 36u) << "a row per story row";
  auto first = Configs::story.Item(110);  // the first row of the table: the Forest at I
  ASSERT_NE(first, nullptr);
  const std::string forest = CFG_Text::GetText(Configs::scenes.Item("Level_1")->sceneNameID);
  EXPECT_EQ(Text(Row(w, 0), "Title"), "? ? ?");
  EXPECT_EQ(Text(Row(w, 0), "Stage"), forest + " I");
  EXPECT_EQ(Text(Row(w, 7), "Stage"), CFG_Text::GetText(Configs::scenes.Item("Level_2")->sceneNameID) + " II");
  EXPECT_EQ(w->titleText.Get()->text(), "? ? ?");
  EXPECT_EQ(w->mainText.Get()->text(), StringTools::Format(CFG_Text::GetText(400001), {forest, "I"}));
  EXPECT_EQ(Marked(w), 0);

  FlagSaveData::SetFlag(first->flagName, 1);
  w->UpView();
  EXPECT_EQ(Text(Row(w, 0), "Title"), CFG_Text::GetText(first->nameID));
  EXPECT_EQ(Text(Row(w, 1), "Title"), "? ? ?");
  EXPECT_EQ(w->titleText.Get()->text(), CFG_Text::GetText(first->nameID));
  EXPECT_EQ(w->mainText.Get()->text(), CFG_Text::GetText(first->strID));

  // The scrollbar is bound to the list: ten rows in view of thirty-six.
  UI_Slide* bar = w->slide.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->maxDeep, 36 * 40 - 400);
  EXPECT_GT(bar->maxL, 0);
  EXPECT_FALSE(log->HasError(""));
}

TEST_F(HistoryTest, SelectHoldsToTheRowsAndScrollsTheRequestedRowToTheViewsFoot) {
  UI_History* w = Open();
  ASSERT_NE(w, nullptr);
  struct Step {
    int request, selected;
    float listY;
  };
  const Step steps[] = {
      {-3, 0, 0},    {9, 9, 0},      {10, 10, 40}, {23, 23, 560}, {40, 35, 560},  // past the last row: stays
      {25, 25, 640}, {35, 35, 1040}, {5, 5, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.request);
    w->Select(s.request);
    Frames(1);
    EXPECT_EQ(w->selectIndex, s.selected);
    EXPECT_EQ(Marked(w), s.selected);
    EXPECT_FLOAT_EQ(ListY(w), s.listY);
  }
  // A tap on a row selects it where it stands.
  w->Select(14);
  UIEventListener::Get(Row(w, 12))->onClick();
  EXPECT_EQ(w->selectIndex, 12);
  EXPECT_EQ(Marked(w), 12);
  EXPECT_FLOAT_EQ(ListY(w), 200) << "the list stays where it was";
}

TEST_F(HistoryTest, HoldingDownMovesAtOnceThenAfterShrinkingPausesAndUpWinsOverDown) {
  UI_History* w = Open();
  ASSERT_NE(w, nullptr);
  const GameInput::KeyArray move = GameInput::moveKey();
  std::vector<float> moves;
  GameInput::SetKeyDown(move[2]);
  for (int frame = 0; frame < 60; ++frame) {
    const int before = w->selectIndex;
    Frames(1);
    if (frame == 0) GameInput::SetKeyHold(move[2], true);
    if (w->selectIndex != before) moves.push_back(static_cast<float>(frame) / 60);
  }
  GameInput::SetKeyUp(move[2], true);
  // At 0, 0.3, 0.5, 0.6 and 0.65 s, then every 0.05 s, within a frame.
  const std::vector<float> expected{0, 0.3f, 0.5f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f};
  ASSERT_EQ(moves.size(), expected.size());
  for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_NEAR(moves[i], expected[i], 1.01f / 60) << i;
  EXPECT_EQ(w->selectIndex, static_cast<int>(expected.size()));

  // Both keys pressed in one frame: up first, then down, so the row stays.
  const int at = w->selectIndex;
  GameInput::SetKeyDown(move[0]);
  GameInput::SetKeyDown(move[2]);
  Frames(1);
  GameInput::SetKeyUp(move[0], true);
  GameInput::SetKeyUp(move[2], true);
  EXPECT_EQ(w->selectIndex, at);
}

// A story table with a damaged row (a level that is no number) and a row whose level is past
// the marks and whose scene has no row: logged, and the list still shows.
TEST_F(HistoryTest, ADamagedStoryRowIsLoggedAndTheOthersStillShow) {
  const std::filesystem::path root = tempDir / "story-content";
  std::filesystem::create_directories(root / "Config");
  std::ofstream(root / "Config" / "Story.json", std::ios::binary | std::ios::trunc)
      << R"({"110": {"id": 110, "sid": 1, "timeLv": 0, "strID": 0, "nameID": 0, "name": "", "str": "", "flagName": "A"},
             "111": {"id": 111, "sid": 1, "timeLv": "high", "strID": 0, "nameID": 0, "name": "", "str": "", "flagName": "B"},
             "112": {"id": 112, "sid": 9, "timeLv": 9, "strID": 0, "nameID": 0, "name": "", "str": "", "flagName": "C"}})";
  auto roots = eng::Assets::Roots();
  roots.insert(roots.begin(), root);
  eng::Assets::SetRoots(roots);
  eng::Assets::ClearCache();
  Configs::Clear();
  UI_History* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(log->HasError("row \"111\""));
  EXPECT_TRUE(log->HasError("Level_9"));
  EXPECT_EQ(Text(Row(w, 1), "Title"), "? ? ?");
  EXPECT_EQ(Text(Row(w, 2), "Stage"), " VI") << "a level past the marks shows the last";
  EXPECT_FALSE(Row(w, 3)->IsActiveSelf()) << "rows past the table are hidden";
  w->Select(30);
  EXPECT_EQ(w->selectIndex, 2);
  w->Select(1);
  EXPECT_EQ(w->mainText.Get()->text(), "");
  UIEventListener::Get(Row(w, 2))->onClick();
  EXPECT_EQ(w->selectIndex, 2);
}

}  // namespace
