// The talent tree window from its template: grey and coloured nodes and their levels, the tip
// panel's costs, requirements and notices, the hold to learn, where the tip panel goes, and
// selecting by keys and by taps.
#include "game/windows/ui_talent_tree.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/material.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/string_tools.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ui/window_fixture.hpp"

namespace {

// 101 needs nothing; 102 needs 101 at its maximum (1); 103 needs 101 and tree level 2; 109
// needs 108 and tree level 5.
class TalentTreeTest : public window_test::WindowWorld {
 protected:
  // Each test opens the window itself, after this, so it can first learn talents or change the
  // souls and see them in the first drawing. The 1000 souls cover every cost these tests pay.
  void SetUp() override {
    WindowWorld::SetUp();
    Open();
    SetSouls(1000);
  }
  // A frame runs after the window is added, so callers read it once it has been through an update.
  UI_TalentTree* OpenTree() {
    auto* w = UIManager::AddWindow<UI_TalentTree>("UI_TalentTree", UILayers::WINDOW_LAYER, true);
    EXPECT_NE(w, nullptr);
    Frames(1);
    return w;
  }
  // Clearing first makes the total exactly `souls`, since AddAsset adds to what is held. A test
  // can therefore replace the 1000 of SetUp with 29 and not end up with 1029.
  static void SetSouls(int souls) {
    AssetManager::Clear(AssetType::soul);
    AssetManager::AddAsset(AssetType::soul, souls);
  }
  // Turns a talent id into its position in itemList, which is what Select and index work with. An
  // unknown id fails the test but still returns 0, so the test runs on with the first node.
  static int At(UI_TalentTree* w, int id) {
    for (std::size_t i = 0; i < w->itemList.size(); ++i)
      if (UI_TalentTree::NodeId(w->itemList[i]) == id) return static_cast<int>(i);
    ADD_FAILURE() << "no node " << id;
    return 0;
  }
  // Returns null when the tip panel has no child at `path`. TipText and TipShown use the result
  // unchecked, so they need a path that exists.
  static eng::SceneObject* Tip(UI_TalentTree* w, const std::string& path) {
    eng::Transform* t = w->tipsObj->transform.Find(path);
    return t ? t->sceneObject() : nullptr;
  }
  static std::string TipText(UI_TalentTree* w, const std::string& path) {
    return Tip(w, path)->Get<eng::UiLabel>()->text();
  }
  static bool TipShown(UI_TalentTree* w, const std::string& path) { return Tip(w, path)->IsActiveSelf(); }
  // The -1 for an icon without a material matches neither 0 (grey) nor 1 (coloured), so a lost
  // material fails either check.
  static float Saturation(UI_TalentTree* w, int id) {
    auto* icon = w->itemList[static_cast<std::size_t>(At(w, id))]->Find("Icon")->sceneObject()->Get<eng::UiImage>();
    return icon->material ? icon->material->GetFloat(eng::Material::kHsvSaturation) : -1;
  }
  static std::string LvText(UI_TalentTree* w, int id) {
    return w->itemList[static_cast<std::size_t>(At(w, id))]->Find("Lv")->sceneObject()->Get<eng::UiLabel>()->text();
  }
  // Goes straight to the save data, one Acquire per level, and leaves the souls alone: the first
  // test learns 101 and still counts 1000. An open window does not redraw by itself, so call
  // UpView afterwards.
  static void Learn(int id, int levels) {
    for (int i = 0; i < levels; ++i) TalentTreeSaveData::Acquire(id, true);
  }
  // isAcquire writes the level through its second argument; starting from 0 makes a talent that
  // was never learned read as level 0.
  static int Level(int id) {
    int lv = 0;
    TalentTreeSaveData::isAcquire(id, lv);
    return lv;
  }
  /// Accept held for `frames` frames of 0.1 s.
  void HoldAccept(int frames) {
    // The key is not released at the end, so a second call goes on with the same hold until
    // ReleaseAccept. Ten frames make one second.
    GameInput::SetKeyDown(GameInput::acceptKey()[0]);
    for (int i = 0; i < frames; ++i) {
      GameInput::SetKeyHold(GameInput::acceptKey()[0], true);
      Frames(1, 0.1f);
    }
  }
  // The frame after the key goes up is what lets the window notice the release and drop its
  // progress.
  void ReleaseAccept() {
    GameInput::SetKeyUp(GameInput::acceptKey()[0], true);
    Frames(1);
  }
  static std::string Red(const std::string& s) { return StringTools::SetColor(s, "FF0000"); }
  static std::string White(const std::string& s) { return StringTools::SetColor(s, "FFFFFF"); }
};

TEST_F(TalentTreeTest, NodesAreGreyUntilLearnableAndTheirLevelTurnsGreenAtTheMaximum) {
  // Learned before the window opens, so 101 is full and the need of 102 is met when the nodes are
  // first drawn.
  Learn(101, 1);
  UI_TalentTree* w = OpenTree();
  ASSERT_EQ(w->itemList.size(), 26u) << "both trees, Craftsman first";
  EXPECT_EQ(UI_TalentTree::NodeId(w->itemList[0]), 101);
  EXPECT_EQ(Saturation(w, 101), 1) << "learned";
  EXPECT_EQ(LvText(w, 101), StringTools::SetColor("1/1", "00FF00"));
  EXPECT_EQ(Saturation(w, 102), 1) << "its precondition is at its maximum";
  EXPECT_EQ(Saturation(w, 109), 0) << "needs 108 and tree level 5";
  EXPECT_EQ(LvText(w, 109), White("0/2"));
  EXPECT_EQ(w->sceneObject()->transform.Find("LV_A")->sceneObject()->Get<eng::UiLabel>()->text(), "1");
  EXPECT_EQ(w->sceneObject()->transform.Find("Bottom/Cost/Num")->sceneObject()->Get<eng::UiLabel>()->text(), "1000");

  // At the maximum: the notice of the maximum, no key, and a hold learns nothing.
  w->Select(At(w, 101));
  EXPECT_EQ(TipText(w, "CostTips"), CFG_Text::GetText(201007));
  EXPECT_TRUE(TipShown(w, "CostTips"));
  EXPECT_FALSE(TipShown(w, "ActKey"));
  EXPECT_FALSE(TipShown(w, "Cost"));
  // Fifteen frames are 1.5 s, longer than the one second a level takes, so an unchanged level and
  // total show that the hold was refused and not merely too short.
  HoldAccept(15);
  EXPECT_EQ(Level(101), 1);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 1000);
}

TEST_F(TalentTreeTest, RequirementsAreRedUntilMetAndTheWholeListTurnsWhite) {
  UI_TalentTree* w = OpenTree();
  const auto row = [](int id) { return Configs::talentTree.Item(id); };
  const std::string needs = CFG_Text::GetText(201004);
  const std::string name101 = CFG_Text::GetText(row(101)->nameID) + "Lv.1";
  const std::string treeLine =
      StringTools::Format(CFG_Text::GetText(201005), {CFG_Text::GetText(201002)}) + std::to_string(2);
  w->Select(At(w, 103));
  // While unmet, the heading stays uncoloured and each requirement is red by itself, with two
  // spaces and a line break between them.
  EXPECT_EQ(TipText(w, "unLock"), needs + Red(name101) + "  \n" + Red(treeLine));
  EXPECT_EQ(TipText(w, "CostTips"), CFG_Text::GetText(201008));
  // 101 meets the named requirement, and 104 adds a second learned level, which brings the tree to
  // the level 2 that 103 asks for.
  Learn(101, 1);
  Learn(104, 1);
  w->UpView();
  // Once met, the colours nest: the requirement is white inside a first line that is white as a
  // whole, heading and trailing spaces included. The line break stays outside both colours, so the
  // comparison depends on that exact order.
  EXPECT_EQ(TipText(w, "unLock"), White(needs + White(name101) + "  ") + "\n" + White(treeLine));
  EXPECT_TRUE(TipShown(w, "ActKey"));
  EXPECT_TRUE(w->isCanAcquire);
  // A talent with neither shows no requirement line.
  w->Select(At(w, 104));
  EXPECT_EQ(TipText(w, "unLock"), "");
}

TEST_F(TalentTreeTest, ShortOfSoulsTheCostIsRedAndTheNoticeReplacesTheKey) {
  // One soul short of the 30 that 101 costs, so the check is made right at the limit.
  SetSouls(29);
  UI_TalentTree* w = OpenTree();
  w->Select(At(w, 101));  // costs 30
  EXPECT_EQ(TipText(w, "Cost"), Red("30"));
  EXPECT_TRUE(TipShown(w, "Cost"));
  EXPECT_TRUE(TipShown(w, "CostTips"));
  EXPECT_EQ(TipText(w, "CostTips"), CFG_Text::GetText(201006));
  EXPECT_FALSE(TipShown(w, "ActKey"));
  EXPECT_FALSE(w->isCanAcquire);
  HoldAccept(15);
  EXPECT_EQ(Level(101), 0);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 29);
}

TEST_F(TalentTreeTest, AHoldOfOneSecondLearnsOneLevelAndALetGoStartsOver) {
  UI_TalentTree* w = OpenTree();
  w->Select(At(w, 105));  // 20 souls, then 35
  // 0.6 s: enough to pass the 0.5 checked below, too little to learn.
  HoldAccept(6);
  EXPECT_GT(w->downTime, 0.5f);
  EXPECT_TRUE(w->actKey->transform.Find("PctBar")->sceneObject()->IsActiveSelf());
  EXPECT_FALSE(w->actKey->transform.Find("BtnIcon")->sceneObject()->IsActiveSelf());
  ReleaseAccept();
  EXPECT_EQ(w->downTime, 0);
  EXPECT_FALSE(w->actKey->transform.Find("PctBar")->sceneObject()->IsActiveSelf());
  EXPECT_EQ(Level(105), 0);

  // Needs the full ten frames again, because the release threw away the earlier 0.6 s. The first
  // level takes 20 of the 1000 souls and leaves 980.
  HoldAccept(10);
  EXPECT_EQ(Level(105), 1) << "one second";
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 980);
  // The key was not let go after the first level, so this is one long hold whose time starts again
  // at each level learned. Nine frames fall short, and the tenth buys level 2 for 35 souls,
  // leaving 945.
  HoldAccept(9);
  EXPECT_EQ(Level(105), 1) << "the next level needs a further second";
  HoldAccept(1);
  EXPECT_EQ(Level(105), 2);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), 945);
  EXPECT_EQ(LvText(w, 105), White("2/5"));
}

TEST_F(TalentTreeTest, TheTipSitsRightOfItsNodeButLeftNearTheRightEdgeAndHigherNearTheBottom) {
  UI_TalentTree* w = OpenTree();
  const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  for (int i = 0; i < static_cast<int>(w->itemList.size()); ++i) {
    w->Select(i);
    const eng::Vec3 node = w->itemList[static_cast<std::size_t>(i)]->position();
    // The expected place is worked out for a 1920 by 1080 layout and scaled to the screen: 50
    // right of the node and 45 above it.
    eng::Vec3 want = node + eng::Vec3{sw * 50 / 1920, sh * 45 / 1080, 0};
    // The edge tests use the shifted place, not the node's own. At 1920 by 1080 the limit is 1300
    // and the step back 700, so a node at x 1300 gives 1350 and then 650. The lift is 200, so a
    // node at y 200 gives 245 and then 445. The 300 is in plain pixels and does not scale.
    if (want.x > sw * 0.6770833f) want.x -= sw * 0.36458334f;
    if (want.y < 300) want.y += sh * 0.18518518f;
    EXPECT_NEAR(w->tipsObj->transform.position().x, want.x, 0.01f) << i;
    EXPECT_NEAR(w->tipsObj->transform.position().y, want.y, 0.01f) << i;
    EXPECT_NEAR(w->select->transform.position().x, node.x, 0.01f);
  }
  // The trees' right-hand nodes lie past the edge line, and the lowest rows below 300 pixels.
  const float right = w->itemList[static_cast<std::size_t>(At(w, 210))]->position().x;
  // These two checks prove that the loop went through both corrections; without them it could pass
  // on a layout where no node comes near an edge.
  EXPECT_GT(right + sw * 50 / 1920, sw * 0.6770833f);
  EXPECT_LT(w->itemList[static_cast<std::size_t>(At(w, 204))]->position().y + sh * 45 / 1080, 300);
}

TEST_F(TalentTreeTest, TheKeysAndATapMoveTheSelection) {
  UI_TalentTree* w = OpenTree();
  ASSERT_EQ(w->index, 0);
  GameInput::SetKeyDown(GameInput::moveKey()[1]);  // right
  Frames(1);
  GameInput::SetKeyUp(GameInput::moveKey()[1], true);
  Frames(1);
  EXPECT_NE(w->index, 0);
  EXPECT_GT(w->itemList[static_cast<std::size_t>(w->index)]->position().x, w->itemList[0]->position().x);
  // Calls the node's click handler directly, so no touch position or frame is involved and the
  // selection must change at once.
  UIEventListener::Get(w->itemList[static_cast<std::size_t>(At(w, 212))])->onClick();
  EXPECT_EQ(w->index, At(w, 212));
  EXPECT_EQ(TipText(w, "Title"), CFG_Text::GetText(Configs::talentTree.Item(212)->nameID));
  // The touch panel offers accept (to hold) and cancel while the window is open.
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->panel->transform.Find("UIBtns/AcceptBtn")->sceneObject()->IsActiveSelf());
  // The button must go away with the window, after one more frame, or accept would stay on offer
  // with nothing to take it.
  w->Destroy();
  Frames(1);
  EXPECT_FALSE(Panel()->panel->transform.Find("UIBtns/AcceptBtn")->sceneObject()->IsActiveSelf());
}

TEST_F(TalentTreeTest, ANodeNamingNoTalentIsLoggedAndLeftOut) {
  UI_TalentTree* w = OpenTree();
  eng::SceneObject::Create("Stray", w->sceneObject()->transform.Find("Battle")->sceneObject());
  // A second init over the same window must rebuild the list and not append to it: the count stays
  // at 26, with neither the stray child nor doubled nodes.
  w->init();
  EXPECT_EQ(w->itemList.size(), 26u);
  EXPECT_TRUE(log->HasError("\"Stray\" names no talent"));
}

}  // namespace
