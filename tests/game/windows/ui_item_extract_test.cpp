// The extraction window over a treasure lying in the test stage: the lines it offers, storing an
// attribute, an extra skill or a dash effect through the message box, the list at its cap and the
// choice of the extract to replace, and closing without storing.
#include "game/windows/ui_item_extract.hpp"

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/windows/item_windows_fixture.hpp"

namespace item_windows_test {
namespace {

constexpr int kDash = 8;  // a dash effect row

class ItemExtractTest : public ItemWindowsWorld {
 protected:
  void SetUp() override {
    ItemWindowsWorld::SetUp();
    FlagSaveData::SetFlag("Priests_ON", 1);
    LevelSaveData::body->extractList.clear();
  }
  /// Opens extraction the way a player does: the tips of the test's pickup, then the extract key.
  UI_ItemExtract* OpenOn(const std::shared_ptr<TreasuresData>& t) {
    ShowTips(t);
    Press(GameInput::extractKey());
    const WindowTable::Entry* e = UIManager::windows.Find("UI_ItemExtract");
    auto* w = e ? dynamic_cast<UI_ItemExtract*>(e->window.Get()) : nullptr;
    EXPECT_NE(w, nullptr);
    Frames(1);
    return w;
  }
  static void Click(UI_ItemExtract* w, const std::string& path) {
    eng::Transform* t = w->sceneObject()->transform.Find(path);
    ASSERT_NE(t, nullptr) << path;
    UIEventListener::Get(t)->onClick();
  }
  /// Answers the message box with its apply action.
  void Apply() {
    ASSERT_TRUE(UI_TipsWindow::isShow);
    Frames(3);
    Press(GameInput::acceptKey());
    Frames(1);
  }
  static std::string TargetText(UI_ItemExtract* w, const std::string& path) {
    eng::Transform* t = w->sceneObject()->transform.Find("Target/" + path);
    return t ? t->sceneObject()->Get<eng::UiLabel>()->text() : "(none)";
  }
  static std::size_t Stored() { return LevelSaveData::body->extractList.Count(); }
  static const LevelSaveData::ExtractData& StoredAt(std::size_t i) { return *LevelSaveData::body->extractList[i]; }
};

TEST_F(ItemExtractTest, TheExtractKeyPausesAndOffersTheSkillAndEveryAttributeButNotAShurikensSkill) {
  auto blade = Plain(1001, 1, {{5, 0.1f}, {13, -0.05f}});
  blade->hitActionDataList.Add(std::make_shared<HitActionData>(5003, 1, blade));
  UI_ItemExtract* w = OpenOn(blade);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(eng::Clock::timeScale, 0);
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_FALSE(tips->isActive()) << "the floating tips make way";
  ASSERT_EQ(w->itemList.size(), 3u) << "one extra skill and two attribute lines";
  EXPECT_EQ(w->extractData->hitAction, blade->hitActionDataList[0]) << "the first line is chosen";

  // The down key chooses the cursed attribute line: its name and the suffix, no number.
  Press({GameInput::moveKey()[2]});
  Press({GameInput::moveKey()[2]});
  EXPECT_EQ(w->selectIndex, 2);
  ASSERT_NE(w->extractData->attr, nullptr);
  EXPECT_FLOAT_EQ(w->extractData->attr->GetAttr(13), -0.05f);
  EXPECT_EQ(TargetText(w, "Attrs/Line_0"), CFG_Text::GetText(1013) + CFG_Text::GetText(65));

  // Closing stores nothing and leaves the treasure lying; the game runs on.
  Press(GameInput::cancelKey());
  Frames(1);
  EXPECT_FALSE(UIManager::windows.Contains("UI_ItemExtract"));
  EXPECT_EQ(Stored(), 0u);
  EXPECT_TRUE(PickupLies());
  EXPECT_EQ(eng::Clock::timeScale, 1);

  auto star = Plain(2001, 0, {{8, 0.2f}});
  star->hitActionDataList.Add(std::make_shared<HitActionData>(2001, 0, star));
  w = OpenOn(star);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->itemList.size(), 1u) << "a shuriken's own skill is never offered";
}

TEST_F(ItemExtractTest, ConfirmingStoresTheAttributeConsumesTheTreasureAndCloses) {
  UI_ItemExtract* w = OpenOn(Plain(6001, 0, {{8, 0.25f}}));
  ASSERT_NE(w, nullptr);
  Click(w, "Target/BackBtn");
  Apply();
  ASSERT_EQ(Stored(), 1u);
  ASSERT_NE(StoredAt(0).attr, nullptr);
  EXPECT_FLOAT_EQ(StoredAt(0).attr->GetAttr(8), 0.25f);
  EXPECT_EQ(StoredAt(0).hitAction, nullptr);
  EXPECT_FALSE(PickupLies());
  EXPECT_FALSE(UIManager::windows.Contains("UI_ItemExtract"));
  EXPECT_EQ(eng::Clock::timeScale, 1);
  EXPECT_EQ(GameManager::gameState, GameState::Run);
}

TEST_F(ItemExtractTest, AtTheCapTheStoredListOpensAndTheChosenOneIsReplaced) {
  auto old = std::make_shared<LevelSaveData::ExtractData>();
  old->attr = std::make_shared<TreasuresAttr>();
  old->attr->SetAttr(5, 0.1f);
  LevelSaveData::body->extractList.Add(old);  // the cap is 1 without talent 112

  auto dashTreasure = Plain(4001, 0);
  dashTreasure->dashList.Add(std::make_shared<TreasuresDashData>(kDash, 0));
  UI_ItemExtract* w = OpenOn(dashTreasure);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->extractData->dashData, dashTreasure->dashList[0]);
  Click(w, "Target/BackBtn");
  EXPECT_TRUE(w->isShowOverlapUI) << "full: choose the one to replace";
  EXPECT_FALSE(UI_TipsWindow::isShow);
  EXPECT_EQ(w->selectExtractIndex, 0);
  // Closing the list goes back to choosing a line; the window stays.
  Press(GameInput::cancelKey());
  EXPECT_FALSE(w->isShowOverlapUI);
  EXPECT_TRUE(UIManager::windows.Contains("UI_ItemExtract"));

  Click(w, "Target/BackBtn");
  Frames(1);
  Press(GameInput::acceptKey());
  Apply();
  ASSERT_EQ(Stored(), 1u);
  EXPECT_EQ(StoredAt(0).dashData, dashTreasure->dashList[0]) << "the single stored extract was replaced";
  EXPECT_FALSE(PickupLies());
}

TEST_F(ItemExtractTest, ATreasureWithNothingToTakeStoresNothing) {
  UI_ItemExtract* w = OpenOn(Plain(6001, 0));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->itemList.empty());
  Click(w, "Target/BackBtn");
  EXPECT_FALSE(UI_TipsWindow::isShow);
  EXPECT_EQ(Stored(), 0u);
  EXPECT_TRUE(PickupLies());
}

// The pause window lists the stored extracts: none, then one (its title red even below a higher
// cap), shown in its row.
TEST_F(ItemExtractTest, ThePauseWindowListsTheStoredExtractsWithTheCountAndTheCap) {
  auto open = [] {
    auto* w = UIManager::AddWindow<UI_ItemContrast>("UI_ItemContrast", UILayers::WINDOW_LAYER, true);
    if (w) w->init(nullptr, -1, false);
    return w;
  };
  auto at = [](UI_ItemContrast* w, const std::string& path) {
    eng::Transform* t = w->sceneObject()->transform.Find("UI_ItemExtractTips/" + path);
    return t ? t->sceneObject() : nullptr;
  };
  UI_ItemContrast* w = open();
  ASSERT_NE(w, nullptr);
  Frames(2);
  const std::string none = StringTools::Format(CFG_Text::GetText(3009), {"0/1"});
  EXPECT_EQ(at(w, "Title")->Get<eng::UiLabel>()->text(), none);
  EXPECT_TRUE(at(w, "ErroTips")->IsActiveSelf());
  EXPECT_FALSE(at(w, "Grid/Row_0")->IsActiveSelf());
  w->Destroy();
  Frames(1);

  auto extract = std::make_shared<LevelSaveData::ExtractData>();
  extract->attr = std::make_shared<TreasuresAttr>();
  extract->attr->SetAttr(8, 0.2f);
  LevelSaveData::body->extractList.Add(extract);
  TalentTreeSaveData::Acquire(112, true);  // the cap becomes 2
  w = open();
  ASSERT_NE(w, nullptr);
  Frames(2);
  EXPECT_EQ(at(w, "Title")->Get<eng::UiLabel>()->text(),
            StringTools::SetColor(StringTools::Format(CFG_Text::GetText(3009), {"1/2"}), "FF0000"));
  EXPECT_FALSE(at(w, "ErroTips")->IsActiveSelf());
  EXPECT_TRUE(at(w, "Grid/Row_0/Attrs")->IsActiveSelf());
  EXPECT_FALSE(at(w, "Grid/Row_0/Skill")->IsActiveSelf());
  EXPECT_EQ(at(w, "Grid/Row_0/Attrs/Line_0")->Get<eng::UiLabel>()->text(),
            CFG_Text::GetText(1008) + CFG_Text::GetText(65));
  EXPECT_FALSE(at(w, "Grid/Row_1")->IsActiveSelf());
}

}  // namespace
}  // namespace item_windows_test
