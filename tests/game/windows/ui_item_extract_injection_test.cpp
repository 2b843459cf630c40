// The injection window over the worn treasures: why an extract cannot go in, what an injected
// attribute, dash effect or extra skill becomes at the receiver's rank (and the curse a negative
// one brings), and injecting through the totals and the message box.
#include "game/windows/ui_item_extract_injection.hpp"

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_extract.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/windows/item_windows_fixture.hpp"

namespace item_windows_test {
namespace {

// Runs the injection window against worn treasures and the stored extracts, a list kept in the
// static level save data. The builders below make an extract holding one part, and a test normally
// wears treasures and stores extracts before Open, which returns the panel inside the window once
// a frame has run. The checks move from refusals, to the writer called directly on copies, to the
// full path through line, totals and message box into the worn treasure.
constexpr int kDash = 8, kOtherDash = 9;  // dash effect rows

// Just one of the three parts is set and the others stay null, which is what tells the kinds of
// extract apart.
std::shared_ptr<LevelSaveData::ExtractData> AttrExtract(int id, float v) {
  auto e = std::make_shared<LevelSaveData::ExtractData>();
  e->attr = std::make_shared<TreasuresAttr>();
  e->attr->SetAttr(id, v);
  return e;
}
std::shared_ptr<LevelSaveData::ExtractData> HitExtract(int id) {
  auto e = std::make_shared<LevelSaveData::ExtractData>();
  // Level 0 and no owning treasure: the level stored here is not the one the receiver gets.
  e->hitAction = std::make_shared<HitActionData>(id, 0, std::weak_ptr<TreasuresData>());
  return e;
}
std::shared_ptr<LevelSaveData::ExtractData> DashExtract(int id) {
  auto e = std::make_shared<LevelSaveData::ExtractData>();
  e->dashData = std::make_shared<TreasuresDashData>(id, 0);
  return e;
}

class InjectionTest : public ItemWindowsWorld {
 protected:
  void SetUp() override {
    ItemWindowsWorld::SetUp();
    // Starts each test with nothing stored, since the list is static.
    LevelSaveData::body->extractList.clear();
  }
  static void Store(std::shared_ptr<LevelSaveData::ExtractData> e) { LevelSaveData::body->extractList.Add(e); }
  // Keeps the window for closing and returns its inner panel, or null when the window could not be
  // made. EXPECT is used because ASSERT needs a function returning void, so callers assert on the
  // result.
  UI_ItemExtract* Open() {
    auto* w = UIManager::AddWindow<UI_ItemExtract_Injection>("UI_ItemExtract_Injection", UILayers::WINDOW_LAYER, true);
    EXPECT_NE(w, nullptr);
    window = w;
    Frames(1);
    return w ? w->itemExtract.Get() : nullptr;
  }
  // Gives "(none)" when the reason's background is missing or switched off, so a leftover text in
  // the label does not count.
  static std::string Reason(UI_ItemExtract* p) {
    eng::Transform* back = p->sceneObject()->transform.Find("ErroTipsBack");
    if (!back || !back->sceneObject()->IsActiveSelf()) return "(none)";
    return back->Find("ErroTips")->sceneObject()->Get<eng::UiLabel>()->text();
  }
  static void Equip(const std::shared_ptr<TreasuresData>& t) {
    Wear(t);
    TreasuresManager::UpExSkill();
    TreasuresManager::UpAttr();
  }
  UI_ItemExtract_Injection* window = nullptr;
};

TEST_F(InjectionTest, EachRefusalShowsItsReasonInOrder) {
  // Four receivers: a weapon with an extra skill and an attribute, a shuriken, a treasure with a
  // dash effect, and one with an attribute but no extra skill.
  auto blade = Plain(1001, 1, {{5, 0.1f}});
  blade->hitActionDataList.Add(std::make_shared<HitActionData>(5003, 1, blade));
  auto star = Plain(2001, 0, {{8, 0.2f}});
  auto dasher = Plain(4001, 0);
  dasher->dashList.Add(std::make_shared<TreasuresDashData>(kDash, 0));
  auto bare = Plain(6001, 0, {{9, 0.1f}});
  struct Case {
    const char* what;
    std::shared_ptr<TreasuresData> worn;
    std::shared_ptr<LevelSaveData::ExtractData> extract;
    int reason;  // -1: none, lines offered
  };
  // Pairs of rows differ in one point. Skill 5003 is refused by the blade that carries it,
  // attribute 5 is refused although 0.2 differs from the blade's 0.1, so the id decides, and the
  // dasher refuses its own dash row but accepts another.
  const Case cases[] = {
      {"nothing stored", blade, nullptr, 3005},
      {"the same extra skill", blade, HitExtract(5003), 3007},
      {"the same attribute", blade, AttrExtract(5, 0.2f), 3007},
      {"the same dash", dasher, DashExtract(kDash), 3007},
      {"an extra skill into a shuriken", star, HitExtract(5004), 3001},
      {"an extra skill where no box shows", bare, HitExtract(5004), 3003},
      {"an attribute into a dash treasure", dasher, AttrExtract(5, 0.2f), 3004},
      {"a dash into another kind", blade, DashExtract(kOtherDash), 3002},
      {"an attribute into the blade", blade, AttrExtract(8, 0.2f), -1},
      {"another dash into the dasher", dasher, DashExtract(kOtherDash), -1},
  };
  for (const Case& c : cases) {
    // The cases use different slots, so a treasure left from the previous case could be the one
    // the window picks.
    for (int i = 0; i < 6; ++i) TreasuresManager::treasureDic().Remove(i);
    Equip(c.worn);
    LevelSaveData::body->extractList.clear();
    // A null extract leaves the list empty, which is the first case.
    if (c.extract) Store(c.extract);
    UI_ItemExtract* p = Open();
    ASSERT_NE(p, nullptr) << c.what;
    if (c.reason < 0) {
      EXPECT_FALSE(p->isErro) << c.what;
      EXPECT_FALSE(p->itemList.empty()) << c.what;
      EXPECT_EQ(Reason(p), "(none)") << c.what;
    } else {
      EXPECT_TRUE(p->isErro) << c.what;
      EXPECT_TRUE(p->itemList.empty()) << c.what;
      EXPECT_EQ(Reason(p), CFG_Text::GetText(c.reason)) << c.what;
    }
    // The next case opens a window under the same name, so this one is closed and given a frame
    // first.
    window->Destroy();
    Frames(1);
  }
}

TEST_F(InjectionTest, AnInjectedPartIsRebuiltAtTheReceiversRankAndANegativeAttributeCursesIt) {
  UI_ItemExtract* p = Open();  // nothing worn: the panel is only used for its writer here
  ASSERT_NE(p, nullptr);
  // Stored after opening: the writer looks the extract up in the list when it is called, by the
  // index set below.
  Store(AttrExtract(8, 0.01f));
  auto high = Plain(1001, 4, {{5, 0.3f}, {13, 0.2f}});
  p->selectExtractIndex = 0;
  auto done = p->UpTreasuresData(high->Copy(), 1);
  int state = 0;
  EXPECT_EQ(done->attrIDList[1], 8);
  // The stored 0.01 is dropped: the id is kept and the amount is worked out again for the
  // receiver.
  EXPECT_FLOAT_EQ(done->attr->GetAttr(8), TreasuresData::GetAttr(8, 1, *done, state)) << "the rank's value";
  EXPECT_NE(done->attr->GetAttr(8), 0.01f);
  EXPECT_EQ(done->attr->GetAttr(13), 0) << "the replaced attribute is gone";
  EXPECT_FALSE(done->isDamnation);
  EXPECT_EQ(high->attrIDList[1], 13) << "the source is untouched";

  LevelSaveData::body->extractList.clear();
  Store(AttrExtract(8, -0.05f));
  done = p->UpTreasuresData(high->Copy(), 1);
  EXPECT_TRUE(done->isDamnation);
  EXPECT_EQ(done->damnationIndex, 1);
  EXPECT_LT(done->attr->GetAttr(8), 0) << "the cursed slot turns negative";
  EXPECT_GT(done->attr->GetAttr(5), 0);
  EXPECT_EQ(done->attrStateList[1], 3);

  LevelSaveData::body->extractList.clear();
  Store(HitExtract(5004));
  high->hitActionDataList.Add(std::make_shared<HitActionData>(5003, 4, high));
  // For an extra skill the index counts in the skill list. The extract was built at level 0 and
  // comes out at 4, the receiver's rank.
  done = p->UpTreasuresData(high->Copy(), 0);
  EXPECT_EQ(done->hitActionDataList[0]->id, 5004);
  EXPECT_EQ(done->hitActionDataList[0]->lv, 4);
  // The copy has its own skill list, so replacing an entry there leaves the source alone.
  EXPECT_EQ(high->hitActionDataList[0]->id, 5003);
}

TEST_F(InjectionTest, InjectingTheSecondExtractWritesItAndSelectsTheFirstAgainWithoutPausing) {
  auto blade = Plain(1001, 2, {{5, 0.1f}, {13, 0.05f}});
  Equip(blade);
  auto scroll = Plain(3001, 0, {{9, 0.1f}});
  Equip(scroll);
  // Attribute 14 is stored extract 0 and attribute 8 is extract 1, the one to be injected.
  Store(AttrExtract(14, 0.02f));
  Store(AttrExtract(8, 0.02f));
  UI_ItemExtract* p = Open();
  ASSERT_NE(p, nullptr);
  // Unlike the extraction window, this one leaves time running.
  EXPECT_EQ(eng::Clock::timeScale, 1);
  EXPECT_EQ(p->treasuresData, blade);
  Press({GameInput::moveKey()[1]});  // the second stored extract
  EXPECT_EQ(p->selectExtractIndex, 1);
  // Switching treasure keeps the stored extract chosen.
  Press(GameInput::nextArrow());
  EXPECT_EQ(window->treasuresData, scroll);
  EXPECT_EQ(p->selectExtractIndex, 1);
  Press(GameInput::upArrow());
  EXPECT_EQ(window->treasuresData, blade);

  Press({GameInput::moveKey()[2]});  // the second attribute line
  EXPECT_EQ(p->subIndex, 1);
  // Two buttons of the same name in turn: the one on the treasure's tips brings up the totals, and
  // the one on the totals brings up the message box.
  UIEventListener::Get(p->itemTipsA->sceneObject()->transform.Find("BackBtn"))->onClick();
  EXPECT_TRUE(p->endTips->sceneObject()->IsActiveSelf()) << "the totals before and after";
  UIEventListener::Get(p->endTips->sceneObject()->transform.Find("BackBtn"))->onClick();
  ASSERT_TRUE(UI_TipsWindow::isShow);
  Frames(3);
  Press(GameInput::acceptKey());
  Frames(1);
  // Checked through the test's own pointer, so the worn object itself was changed rather than
  // swapped for a copy.
  EXPECT_EQ(blade->attrIDList[1], 8) << "written into the worn treasure";
  EXPECT_EQ(blade->attr->GetAttr(13), 0);
  ASSERT_EQ(LevelSaveData::body->extractList.Count(), 1);
  EXPECT_FLOAT_EQ(LevelSaveData::body->extractList[0]->attr->GetAttr(14), 0.02f) << "the first one is left";
  // One extract is left, so the old index 1 would point past the end of the list.
  EXPECT_EQ(p->selectExtractIndex, 0);
  EXPECT_GT(TreasuresManager::treasuresAttr().GetAttr(8), 0) << "the totals were rebuilt";
  EXPECT_TRUE(UIManager::windows.Contains("UI_ItemExtract_Injection")) << "the window stays open";
}

}  // namespace
}  // namespace item_windows_test
