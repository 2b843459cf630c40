// The pause and comparison window: the totals as a new treasure would change them, the slot
// stepping, the pause with nothing worn, the rebuild of the totals, and taking the new treasure.
#include "game/windows/ui_item_contrast.hpp"

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/windows/item_windows_fixture.hpp"

namespace item_windows_test {
namespace {

// Drives the pause and comparison window with key presses and listener clicks, then reads back the
// labels, sprites and positions of its scene nodes. Open adds the window and initialises it:
// without a new treasure it is the pause, with one it is the comparison, tied to the fixture's
// pickup. Equip changes the static worn set and rebuilds the sums, so it has to run before Open
// for the window to show them. The open window also changes the static game state and time scale,
// so a test closes one window before it opens the next.
class ItemContrastTest : public ItemWindowsWorld {
 protected:
  UI_ItemContrast* Open(std::shared_ptr<TreasuresData> b = nullptr, bool isGoods = false) {
    auto* w = UIManager::AddWindow<UI_ItemContrast>("UI_ItemContrast", UILayers::WINDOW_LAYER, true);
    // Read before b is moved into init, because afterwards b may be empty and the comparison would
    // get -1, the value for no pickup.
    const int uid = b ? pickupUid : -1;
    if (w) w->init(std::move(b), uid, isGoods);
    return w;
  }
  static eng::Transform* At(UI_ItemContrast* w, const std::string& path) {
    return w->sceneObject()->transform.Find(path);
  }
  static bool Shown(UI_ItemContrast* w, const std::string& path) {
    eng::Transform* n = At(w, path);
    return n && n->sceneObject()->IsActiveInTree();
  }
  // Returns "(hidden)" for a missing line as well as an inactive one. It looks at the line's own
  // switch, so an inactive parent does not count as hidden here.
  static std::string Line(UI_ItemContrast* w, int i) {
    eng::Transform* n = At(w, "AttrView/AttrGrid/Attrs/Line_" + std::to_string(i));
    return n && n->sceneObject()->IsActiveSelf() ? n->sceneObject()->Get<eng::UiLabel>()->text() : "(hidden)";
  }
  /// The look of slot button i: 0 normal, 1 pressed, 2 disabled, by the sprite it shows.
  static int Look(UI_ItemContrast* w, int i) {
    // There is no null check, so i must name an existing slot, 0 to 5. A sprite that is neither
    // the pressed nor the disabled one counts as normal.
    auto* button = At(w, "Root/Grid/Slot_" + std::to_string(i))->sceneObject()->Get<ButtonPro>();
    const auto& sprite = button->mainImage->sprite();
    return sprite == button->press ? 1 : sprite == button->disabled ? 2 : 0;
  }
  // Attribute names are texts offset by 1000, so attribute 5 is text 1005.
  static std::string Name(int attr) { return CFG_Text::GetText(1000 + attr); }
  /// Wears `t` as an equip would, with the sums and skills rebuilt.
  static void Equip(const std::shared_ptr<TreasuresData>& t) {
    // The treasure goes in first, so that the rebuilds below count it. Repeated calls add up as
    // long as the treasures belong to different slots.
    Wear(t);
    TreasuresManager::UpExSkill();
    TreasuresManager::UpAttr();
    PlayerData::UpSkillData();
  }
};

TEST_F(ItemContrastTest, TheTotalsShowWhatTheNewTreasureAddsAndRemovesWithinTheCaps) {
  Equip(Plain(1001, 0, {{5, 0.1f}, {13, 0.3f}}));
  Equip(Plain(3001, 0, {{13, 0.2f}}));  // 13 sums to 0.5, capped at 0.35
  // The new treasure belongs to slot 0 and would push out 1001, while 3001 stays. Attribute 5
  // falls from 0.1 to 0, 13 becomes 0.2 + 0.5 = 0.7 and is capped at 0.35 as before, 8 rises to
  // 0.2, and 14 is cut from 0.7 to 0.6.
  UI_ItemContrast* w = Open(Plain(1002, 0, {{8, 0.2f}, {13, 0.5f}, {14, 0.7f}}));
  ASSERT_NE(w, nullptr);
  const std::string green = "<color=#00FF00>", red = "<color=#C60000>", end = "</color>";
  // Attributes already in the totals come first, and those the new treasure brings follow. Red
  // marks a loss and green a gain.
  EXPECT_EQ(Line(w, 0), red + "+10.0%  -> 0.0% " + Name(5) + end) << "the worn weapon's attribute goes";
  EXPECT_EQ(Line(w, 1), "+35.0% " + Name(13)) << "capped now and capped with the new one: no change";
  EXPECT_EQ(Line(w, 2), green + "0.0%  -> 20.0% " + Name(8) + end) << "the new weapon's attribute comes";
  EXPECT_EQ(Line(w, 3), green + "0.0%  -> 60.0% " + Name(14) + end) << "capped at 0.6";
  EXPECT_EQ(Line(w, 4), "(hidden)");

  // Only the skill of slot 0 shows the comparison: the ninjutsu's skill reads attribute 8,
  // which the new weapon raises, and still shows none.
  EXPECT_TRUE(Shown(w, "AttrView/AttrGrid/MainSkills/SkillA"));
  EXPECT_TRUE(Shown(w, "AttrView/AttrGrid/MainSkills/SkillB"));
  const auto desc = [w](const char* box) {
    return At(w, std::string("AttrView/AttrGrid/MainSkills/") + box + "/Desc")
        ->sceneObject()
        ->Get<eng::UiLabel>()
        ->text();
  };
  EXPECT_NE(desc("SkillA").find(" -> "), std::string::npos) << desc("SkillA");
  EXPECT_EQ(desc("SkillB").find(" -> "), std::string::npos) << desc("SkillB");

  // The same set twice (the pause window) shows no change on any line.
  w->Destroy();
  // The worn set must have survived the comparison: with nothing taken, the sums of 1001 and 3001
  // come back.
  w = Open();
  EXPECT_EQ(Line(w, 0), "+10.0% " + Name(5));
  EXPECT_EQ(Line(w, 1), "+35.0% " + Name(13));
  EXPECT_EQ(Line(w, 2), "(hidden)");
  // The grid's height is what was laid out, its width fixed.
  auto* grid = At(w, "AttrView/AttrGrid")->sceneObject()->Get<eng::UiRect>();
  EXPECT_FLOAT_EQ(grid->width(), 540);
  EXPECT_GT(grid->height(), 200);
}

TEST_F(ItemContrastTest, ThePauseStepsBetweenWornSlotsWithoutWrapping) {
  auto blade = Plain(1001, 0), scroll = Plain(3001, 0), charm = Plain(5101, 0);
  for (const auto& t : {blade, scroll, charm}) Equip(t);  // slots 0, 2 and 4
  UI_ItemContrast* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->treasuresDataA, blade) << "the first worn slot";
  // The treasure and slot expected after one press.
  struct Step {
    bool next;
    std::shared_ptr<TreasuresData> a;
    int slot;
  };
  // The steps share one window and start where the previous one ended, so their order matters:
  // slot 0 goes to 2, 4, 4, then 2, 0, 0.
  const Step steps[] = {
      {true, scroll, 2},                     // skips slot 1
      {true, charm, 4},   {true, charm, 4},  // slot 5 is empty and there is no wrap
      {false, scroll, 2}, {false, blade, 0}, {false, blade, 0},
  };
  for (const Step& s : steps) {
    Press(s.next ? GameInput::nextArrow() : GameInput::upArrow());
    EXPECT_EQ(w->treasuresDataA, s.a) << s.slot;
    for (int i = 0; i < 6; ++i) {
      // The shown slot is pressed, the other worn ones are normal and the empty ones are disabled.
      const int expected = i == s.slot ? 1 : (i == 0 || i == 2 || i == 4) ? 0 : 2;
      EXPECT_EQ(Look(w, i), expected) << "slot " << i << " while " << s.slot << " is shown";
    }
    EXPECT_NEAR(At(w, "Root/Arrow")->position().y, At(w, "Root/Grid/Slot_" + std::to_string(s.slot))->position().y,
                0.01f);
  }
  // A click on a worn slot shows it too.
  UIEventListener::Get(At(w, "Root/Grid/Slot_4"))->onClick();
  EXPECT_EQ(w->treasuresDataA, charm);
  EXPECT_FALSE(UIEventListener::Get(At(w, "Root/Grid/Slot_3"))->onClick) << "an empty slot takes no click";
  EXPECT_FLOAT_EQ(At(w, "Root")->localPosition.x, -284);
  EXPECT_TRUE(Shown(w, "UI_SystemBtns"));
  EXPECT_TRUE(Shown(w, "Root/SwitchBtn"));
  EXPECT_FALSE(Shown(w, "Root/UI_ItemTipsB"));
}

TEST_F(ItemContrastTest, ThePauseWithNothingWornShowsTheNoticeAndStillPauses) {
  UI_ItemContrast* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isErro);
  EXPECT_TRUE(Shown(w, "Root/ErroTips"));
  EXPECT_FALSE(Shown(w, "Root/UI_ItemTipsA"));
  EXPECT_FALSE(Shown(w, "Root/Arrow"));
  EXPECT_FALSE(Shown(w, "Root/SwitchBtn"));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Look(w, i), 2) << i;
  // With no worn slot to step to, the key must leave the selection null.
  Press(GameInput::nextArrow());
  EXPECT_EQ(w->treasuresDataA, nullptr);
  EXPECT_TRUE(Shown(w, "AttrView/AttrGrid"));
  EXPECT_TRUE(UI_ItemContrast::isShow);
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_EQ(eng::Clock::timeScale, 0);

  // These values are static and outlive the window, so closing it has to set the game running
  // again.
  w->Destroy();
  EXPECT_FALSE(UI_ItemContrast::isShow);
  EXPECT_EQ(GameManager::gameState, GameState::Run);
  EXPECT_EQ(eng::Clock::timeScale, 1);
}

TEST_F(ItemContrastTest, RootSitsByTheUseAndTheStoredExtracts) {
  Equip(Plain(1001, 0));
  // The expected layout for one mix of the flag and a new treasure.
  struct Case {
    const char* what;
    bool priests, withB;
    float x, backWidth;
    bool extracts;
  };
  // The back's width depends on the comparison alone. The flag moves the root and shows the
  // extracts in the pause, from -284 to -434.5, and changes nothing while comparing.
  const Case cases[] = {
      {"pause", false, false, -284, 610, false},
      {"pause with the stored extracts", true, false, -434.5f, 610, true},
      {"comparison", false, true, -5, 1241, false},
      {"comparison (no extracts while comparing)", true, true, -5, 1241, false},
  };
  for (const Case& c : cases) {
    // Written in both directions, because the flag set by one case would otherwise carry over into
    // the next.
    FlagSaveData::SetFlag("Priests_ON", c.priests ? 1 : 0);
    UI_ItemContrast* w = Open(c.withB ? Plain(1002, 0) : nullptr);
    ASSERT_NE(w, nullptr) << c.what;
    EXPECT_FLOAT_EQ(At(w, "Root")->localPosition.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(At(w, "Root/Back")->sceneObject()->Get<eng::UiRect>()->width(), c.backWidth) << c.what;
    EXPECT_EQ(Shown(w, "UI_ItemExtractTips"), c.extracts) << c.what;
    EXPECT_EQ(Shown(w, "Root/UI_ItemTipsB"), c.withB) << c.what;
    EXPECT_EQ(Shown(w, "Root/EquipArrow"), c.withB) << c.what;
    EXPECT_EQ(Shown(w, "UI_SystemBtns"), !c.withB) << c.what;
    w->Destroy();
  }
}

TEST_F(ItemContrastTest, TheTotalsAreDrawnAtOnceAndAgainFiveFramesLater) {
  Equip(Plain(1001, 0, {{5, 0.1f}}));
  UI_ItemContrast* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Line(w, 0), "+10.0% " + Name(5));
  // Writes straight into the totals, past UpAttr, so the new number can reach the label only when
  // the window draws again.
  TreasuresManager::treasuresAttr().SetAttr(5, 0.25f);
  Frames(4);
  EXPECT_EQ(Line(w, 0), "+10.0% " + Name(5));
  // The fifth frame since opening, 4 + 1, brings the second drawing.
  Frames(1);
  EXPECT_EQ(Line(w, 0), "+25.0% " + Name(5));
  // A third value that must stay unseen for ten frames, which shows that the redraw does not
  // repeat.
  TreasuresManager::treasuresAttr().SetAttr(5, 0.5f);
  Frames(10);
  EXPECT_EQ(Line(w, 0), "+25.0% " + Name(5)) << "once only";
}

TEST_F(ItemContrastTest, TheInteractKeyTakesTheNewTreasureAsItsButtonDoes) {
  auto worn = Plain(1001, 0);
  Equip(worn);
  for (const bool byKey : {true, false}) {
    // A new object on each pass. Both have the same id, so the pointer comparison below tells the
    // second blade from the first, which is still worn by then.
    auto blade = Plain(1002, 1);
    UI_ItemContrast* w = Open(blade);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w, "Root/UI_ItemTipsB/ActKey"));
    if (byKey)
      Press(GameInput::interactKey());
    else
      UIEventListener::Get(At(w, "Root/UI_ItemTipsB/BackBtn"))->onClick();
    EXPECT_EQ(TreasuresManager::GetTreasuresData(0), blade) << byKey;
    EXPECT_FALSE(UIManager::windows.Contains("UI_ItemContrast")) << byKey;
    EXPECT_EQ(eng::Clock::timeScale, 1) << byKey;
    EXPECT_EQ(GameInput::keyEventList.count(GameInput::interactKey()[0]), 0u) << "unbound on closing";
    EXPECT_FALSE(PickupLies()) << byKey;
    // Taking used up the pickup, so another is laid for the next pass and, after the last one, for
    // the goods below.
    LayPickup();
  }

  // Goods the gold does not cover: refused, the window stays and nothing changes.
  eng::SceneObject::Create("Shop")->Add<Npc_ShopMaster>();
  const auto before = TreasuresManager::GetTreasuresData(0);
  auto goods = Plain(1003, 2);
  // One short of the price, the closest amount that must still be refused.
  SetGold(goods->price() - 1);
  UI_ItemContrast* w = Open(goods, true);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Shown(w, "Root/UI_ItemTipsB/ActKey")) << "goods show their price instead";
  EXPECT_TRUE(Shown(w, "Root/UI_ItemTipsB/Root/BtnBack/ActKeyPrice"));
  Press(GameInput::interactKey());
  EXPECT_TRUE(UIManager::windows.Contains("UI_ItemContrast"));
  EXPECT_EQ(TreasuresManager::GetTreasuresData(0), before);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), goods->price() - 1);
  EXPECT_TRUE(PickupLies());
}

}  // namespace
}  // namespace item_windows_test
