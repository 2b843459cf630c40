// The treasure tips panel: its value texts, its sections and heights, the key hints by what is
// offered, the extra skills raised by other worn treasures, and take, buy, sell and refusal by
// the interact key.
#include "game/windows/ui_item_tips.hpp"

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "tests/game/windows/item_windows_fixture.hpp"

namespace item_windows_test {
namespace {

// Checks the tips panel from the text of a single value up to what the interact key does.
// GetDataStr is tested without a scene; most other tests set flags, gold and worn treasures first,
// because the panel reads them when it is shown, and then look at its nodes. Key states and frames
// of a chosen length build up the held time in downTime. A release inside the tap window takes,
// buys or opens the comparison, while a hold of one second sells if the fast shop flag is set.
TEST(ItemTipsText, GetDataStrShowsTheBaseTheCurrentValueAndTheChange) {
  // Passed as c when there is no next value to compare with. The text is then the same as for a c
  // equal to b.
  const float none = UI_ItemTips::kNoValue;
  // a is the base, b the current value and c the next one.
  struct Case {
    float a, b;
    const char* unit;
    const char* format;
    float c;
    const char* text;
  };
  // The bracket appears when b differs from a or c differs from b, and the arrow and colour need c
  // to differ from b. With "/S" a smaller number is the gain, so 8 to 9 is red and 2 to 1.75
  // green; with "%" or no unit a larger one is, so 55 to 60 is green and 3 to 2 red.
  const Case cases[] = {
      {10, 10, "/S", "0.0", none, "10.0/S"},
      {10, 10, "/S", "0.0", 10, "10.0/S"},
      {10, 8, "/S", "0.0", none, "10.0/S(8.0/S)"},
      {10, 8, "/S", "0.0", 8, "10.0/S(8.0/S)"},
      {10, 8, "/S", "0.0", 9, "10.0/S(<color=#FF0000>8.0/S -> 9.0/S</color>)"},  // a longer time is worse
      {2.5f, 2, "/S", "0.00", 1.75f, "2.50/S(<color=#00FF00>2.00/S -> 1.75/S</color>)"},
      {50, 55, "%", "0.0", 60, "50.0%(<color=#00FF00>55.0% -> 60.0%</color>)"},  // more is better
      {3, 3, "", "0", 2, "3(<color=#FF0000>3 -> 2</color>)"},                    // no change now, a loss next
      {2.5f, 2.5f, "", "", none, "2.5"},                                         // the default number text
  };
  for (const Case& c : cases) EXPECT_EQ(UI_ItemTips::GetDataStr(c.a, c.b, c.unit, c.format, c.c), c.text) << c.text;
}

using ItemTipsTest = ItemWindowsWorld;

TEST_F(ItemTipsTest, EachKindShowsItsOwnSectionsWithHeightsFromItsTexts) {
  // A weapon: its skill, then its extra skill, then its attribute lines.
  auto blade = Plain(1001, 2, {{5, 0.1f}, {13, 0.05f}});
  blade->hitActionDataList.Add(std::make_shared<HitActionData>(5003, 2, blade));
  ShowTips(blade);
  EXPECT_TRUE(tips->isActive());
  // Ranks count from 0, so rank 2 reads III.
  EXPECT_EQ(Text(tips, "Item/ItemName"), CFG_Text::GetText(731001) + " III");
  EXPECT_EQ(Text(tips, "Type"), CFG_Text::GetText(2001));
  EXPECT_TRUE(Shown(tips, "Skill"));
  EXPECT_FALSE(Shown(tips, "Shuriken"));
  EXPECT_TRUE(Shown(tips, "ExSkills/Skill_A"));
  EXPECT_FALSE(Shown(tips, "ExSkills/Skill_B"));
  EXPECT_EQ(Text(tips, "Attrs/Line_0"), "+10.0% " + CFG_Text::GetText(1005));
  EXPECT_EQ(Text(tips, "Attrs/Line_1"), "+5.0% " + CFG_Text::GetText(1013));
  EXPECT_FALSE(Shown(tips, "Attrs/Line_2"));
  // Heights come from the labels' laid-out text, headless too.
  const float desc = Node(tips, "Skill/Desc")->sceneObject()->Get<eng::UiLabel>()->preferredHeight();
  EXPECT_GT(desc, 0);
  // The skill box is its description plus a fixed 97, and the extra skills start right below it,
  // 160 under the top. A description 60 high gives a box of 157 and a position of -317.
  EXPECT_FLOAT_EQ(Node(tips, "Skill")->sceneObject()->Get<eng::UiRect>()->height(), desc + 97);
  EXPECT_NEAR(Node(tips, "ExSkills")->localPosition.y, -160 - (desc + 97), 0.01f);
  // Show returns the height it laid out, which must be the one the root was given.
  const float height = tips->Show(blade, true, false, false, false, false);
  EXPECT_FLOAT_EQ(RootHeight(tips), height);

  // A shuriken: its lines (a piercing one here) and its own extra skill.
  ShowTips(Plain(2001, 0));
  // The panel is reused from the weapon above, so the sections that do not fit the new kind have
  // to be switched off again.
  EXPECT_TRUE(Shown(tips, "Shuriken"));
  EXPECT_FALSE(Shown(tips, "Skill"));
  EXPECT_EQ(Text(tips, "Shuriken/Name"),
            CFG_Text::GetText(2002) + " - " + CFG_Text::GetText(2032) + "  " + CFG_Text::GetText(2095));
  EXPECT_EQ(Text(tips, "Shuriken/DMG_Text"), CFG_Text::GetText(2041) + "70.0%");
  EXPECT_EQ(Text(tips, "Shuriken/Change_Text"), CFG_Text::GetText(2043) + "3.00/S");

  // A trinket without attributes or extra skills shows its header and keys only.
  ShowTips(Plain(6001, 0));
  for (const char* hidden : {"Shuriken", "Skill", "ExSkills", "Attrs", "DamnationTitle", "RelifeTips"})
    EXPECT_FALSE(Shown(tips, hidden)) << hidden;
}

TEST_F(ItemTipsTest, TheHintsSitByWhatIsOffered) {
  // The flags and goods going in, then the hints expected; an x of 0 for a hidden hint is not
  // checked.
  struct Case {
    const char* what;
    bool fastShop, priests, goods;
    bool take;
    float takeX;
    bool sell;
    float sellX;
    bool extract, price;
  };
  // Take stands alone at 0 and shares the row with sell at -100 and 100. Once extract is offered,
  // take is back at 0 and sell moves out to 195. Goods show the price alone, even with both flags
  // set.
  const Case cases[] = {
      {"take only", false, false, false, true, 0, false, 0, false, false},
      {"take and sell", true, false, false, true, -100, true, 100, false, false},
      {"take, sell and extract", true, true, false, true, 0, true, 195, true, false},
      {"take and extract", false, true, false, true, 0, false, 0, true, false},
      {"goods", true, true, true, false, 0, false, 0, false, true},
  };
  UI_GameInput* panel = UI_GameInput::instance();
  ASSERT_NE(panel, nullptr);
  for (const Case& c : cases) {
    // Both flags are written for every case, since they outlast the panel and the previous case
    // may have set them.
    FlagSaveData::SetFlag("FAST_SHOP", c.fastShop ? 1 : 0);
    FlagSaveData::SetFlag("Priests_ON", c.priests ? 1 : 0);
    ShowTips(Plain(6001, 1), c.goods);
    EXPECT_EQ(Shown(tips, "BtnBack/ActKey"), c.take) << c.what;
    if (c.take) {
      EXPECT_FLOAT_EQ(Node(tips, "BtnBack/ActKey")->localPosition.x, c.takeX) << c.what;
    }
    EXPECT_EQ(Shown(tips, "BtnBack/RecoveryKey"), c.sell) << c.what;
    if (c.sell) {
      EXPECT_FLOAT_EQ(Node(tips, "BtnBack/RecoveryKey")->localPosition.x, c.sellX) << c.what;
      // At rest the sell hint shows its key icon. The ring takes its place during a hold.
      EXPECT_TRUE(Shown(tips, "BtnBack/RecoveryKey/Key/BtnIcon")) << c.what;
      EXPECT_FALSE(Shown(tips, "BtnBack/RecoveryKey/Key/Ring")) << c.what;
    }
    EXPECT_EQ(Shown(tips, "BtnBack/ExtractKey"), c.extract) << c.what;
    EXPECT_EQ(tips->isExtract, c.extract) << c.what;
    EXPECT_EQ(Shown(tips, "BtnBack/ActKeyPrice"), c.price) << c.what;
    // The input panel's buttons follow the tips: interact is on for goods too, and hiding the tips
    // must switch both off.
    EXPECT_TRUE(panel->GetBtn("Interactive")->IsActiveSelf()) << c.what;
    EXPECT_EQ(panel->GetBtn("Extract")->IsActiveSelf(), c.extract) << c.what;
    tips->Hide();
    EXPECT_FALSE(panel->GetBtn("Interactive")->IsActiveSelf()) << c.what;
    EXPECT_FALSE(panel->GetBtn("Extract")->IsActiveSelf()) << c.what;
  }

  // The price of goods turns red while the gold held is short of it.
  auto goods = Plain(6001, 1);
  // Gold equal to the price is enough and stays uncoloured; one less turns it red. The tips are
  // shown again after each change to build the text anew.
  SetGold(goods->price());
  ShowTips(goods, true);
  EXPECT_EQ(Text(tips, "BtnBack/ActKeyPrice/Price"), CFG_Text::GetText(59) + AssetManager::GetPrice(goods->price()));
  SetGold(goods->price() - 1);
  ShowTips(goods, true);
  EXPECT_EQ(Text(tips, "BtnBack/ActKeyPrice/Price"),
            "<color=#FF0000>" + CFG_Text::GetText(59) + AssetManager::GetPrice(goods->price()) + "</color>");
}

TEST_F(ItemTipsTest, ATreasureKeptThroughARevivalIsThirtyTaller) {
  auto plain = Plain(1001, 0, {{5, 0.1f}});
  ShowTips(plain);
  const float height = RootHeight(tips);
  EXPECT_FALSE(Shown(tips, "RelifeTips"));
  auto kept = Plain(1001, 0, {{5, 0.1f}});
  kept->isReLifeItem = true;
  ShowTips(kept);
  EXPECT_TRUE(Shown(tips, "RelifeTips"));
  EXPECT_FLOAT_EQ(RootHeight(tips), height + 30);
  // A floating panel has 140 for the key row and 30 for the revival line, and an embedded one has
  // neither. If the plain tips are 400 high, the kept treasure floats at 430 and is 260 embedded.
  EXPECT_FLOAT_EQ(tips->Show(kept, false, false, false, false, false) + 30 + 140, height + 30)
      << "embedded panels get no key row and no extra room";
}

TEST_F(ItemTipsTest, AnExtraSkillWornOnAnotherKindShowsGreenAndOneLevelUp) {
  // Worn: a ninjutsu carrying 5003 at level 3. Shown: a weapon carrying 5003 at level 1 and
  // 5004 (worn nowhere), and the ninjutsu itself.
  auto scroll = Carrying(3001, 3, {{5003, 3}});
  Wear(scroll);
  // Needed after wearing, because the panel finds the level of the worn skill through this
  // rebuild.
  TreasuresManager::UpExSkill();
  auto blade = Carrying(1001, 1, {{5003, 1}, {5004, 1}});
  const std::string green = "<color=#00FF37>";
  struct Case {
    const char* what;
    std::shared_ptr<TreasuresData> treasure;
    bool isFloatTips, isContrast, isFusion;
    const char* a;
    const char* b;
  };
  // The blade's own 5003 is level 1, but the worn one is level 3, so the box reads Lv.4. The +1 is
  // added on floating and comparison panels, and fusion goes back to the blade's own Lv.2. The
  // scroll does not raise itself, and 5004 keeps its own level because nothing worn carries it.
  const Case cases[] = {
      {"floating", blade, true, false, false, "Lv.4+1", "Lv.2"},
      {"comparison", blade, false, true, false, "Lv.4+1", "Lv.2"},
      {"plain panel", blade, false, false, false, "Lv.4", "Lv.2"},
      {"fusion bag: own level", blade, false, true, true, "Lv.2", "Lv.2"},
      {"the worn treasure itself", scroll, true, false, false, "Lv.4", ""},
  };
  for (const Case& c : cases) {
    tips->Show(c.treasure, c.isFloatTips, c.isContrast, false, false, c.isFusion);
    // The colour follows the skill being worn on another treasure, so the fusion row is green too,
    // although its number is not raised.
    const bool raised = c.treasure == blade;
    EXPECT_EQ(Text(tips, "ExSkills/Skill_A/Icon/Lv"), raised ? green + c.a + "</color>" : std::string(c.a)) << c.what;
    if (*c.b) {
      EXPECT_EQ(Text(tips, "ExSkills/Skill_B/Icon/Lv"), c.b) << c.what;
    }
  }

  // The second box is never drawn as fusion: on a fusion panel it takes the level and "+1" that
  // the worn one gives, while the first shows its own.
  auto pair = Carrying(1001, 1, {{5004, 1}, {5003, 1}});
  tips->Show(pair, false, true, false, false, true);
  EXPECT_EQ(Text(tips, "ExSkills/Skill_A/Icon/Lv"), "Lv.2");
  EXPECT_EQ(Text(tips, "ExSkills/Skill_B/Icon/Lv"), green + "Lv.4+1</color>");
}

TEST_F(ItemTipsTest, ATapTakesTheTreasureButAPressOfExactlyTheTapWindowDoesNothing) {
  ShowTips(Plain(6001, 0));
  // Exactly 0.2 s falls outside the tap window, so the release does nothing and clears the held
  // time.
  HoldInteract(0.2f);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(5), nullptr) << "the tap window is open at both ends";
  EXPECT_TRUE(PickupLies());
  EXPECT_EQ(tips->downTime, 0);

  auto charm = Plain(6001, 0);
  ShowTips(charm);
  // 0.1 s is inside the window. A treasure of this kind goes to slot 5, which is empty, so it is
  // taken without a comparison.
  HoldInteract(0.1f);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(5), charm);
  EXPECT_FALSE(PickupLies());
  EXPECT_FALSE(tips->isActive()) << "the pickup's removal hides the tips";
}

TEST_F(ItemTipsTest, WithoutFastShopAHoldStartsOverAtOneSecondAndTheNextShortReleaseTakes) {
  auto charm = Plain(6001, 0);
  ShowTips(charm);
  const eng::KeyCode f = GameInput::interactKey()[0];
  // Pressed for one frame and held for the following ones, as a real key would be. The three
  // frames of 0.25 s give 0.75 s.
  GameInput::SetKeyDown(f);
  Frames(1, 0.25f);
  GameInput::SetKeyHold(f, true);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(tips->downTime, 0.75f);
  EXPECT_FALSE(Shown(tips, "BtnBack/RecoveryKey")) << "no sell hint and no ring";
  Frames(1, 0.25f);
  EXPECT_EQ(tips->downTime, 0) << "set back in the frame it reaches 1 s";
  // The count restarted at 1 s, so this release comes at 0.1 s and is a tap, although the key has
  // been down for 1.1 s.
  Frames(1, 0.1f);
  GameInput::SetKeyUp(f, true);
  Frames(1);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(5), charm);
}

TEST_F(ItemTipsTest, WithFastShopAOneSecondHoldSellsButGoodsAreNeverSold) {
  // Set before the tips are shown, so that selling is on offer.
  FlagSaveData::SetFlag("FAST_SHOP", 1);
  auto charm = Plain(6001, 2);
  ShowTips(charm);
  const eng::KeyCode f = GameInput::interactKey()[0];
  GameInput::SetKeyDown(f);
  Frames(1, 0.2f);
  EXPECT_FALSE(Shown(tips, "BtnBack/RecoveryKey/Key/Ring")) << "not yet above 0.2 s";
  GameInput::SetKeyHold(f, true);
  Frames(1, 0.25f);
  EXPECT_TRUE(Shown(tips, "BtnBack/RecoveryKey/Key/Ring"));
  EXPECT_FALSE(Shown(tips, "BtnBack/RecoveryKey/Key/BtnIcon"));
  // The bar shows the held time as a share of one second: 0.2 + 0.25 = 0.45.
  EXPECT_FLOAT_EQ(tips->pctBar->fillAmount(), 0.45f);
  // 0.95 s in all, still short of the sale.
  Frames(2, 0.25f);
  EXPECT_TRUE(PickupLies());
  Frames(1, 0.1f);  // 1.05 s
  EXPECT_FALSE(PickupLies());
  EXPECT_FALSE(tips->isActive());
  EXPECT_EQ(TreasuresManager::GetTreasuresData(5), nullptr);
  EXPECT_EQ(tips->downTime, 0);
  Frames(2);
  int coins = 0;
  // The sale pays in coins lying in the scene, so the test looks for coin objects of types 1 to 4
  // and not at the gold held.
  for (GoldEntity* g : eng::Scene::FindAll<GoldEntity>()) coins += g->type >= 1 && g->type <= 4 ? 1 : 0;
  EXPECT_GT(coins, 0) << charm->sellPrice() << " gold in coins where the pickup lay";
  // The key was still down when the sale happened, so it is let go before the goods are tried.
  GameInput::SetKeyUp(f, true);
  Frames(1);

  // Goods: the held time keeps growing and nothing is sold.
  eng::SceneObject::Create("Shop")->Add<Npc_ShopMaster>();
  // The first pickup was sold, and the goods need one to lie there.
  LayPickup();
  SetGold(0);
  ShowTips(Plain(6001, 2), true);
  GameInput::SetKeyDown(f);
  Frames(1, 0.5f);
  GameInput::SetKeyHold(f, true);
  Frames(2, 0.5f);
  // Three frames of 0.5 s. Goods pass the one-second mark without a sale or a reset, even though
  // the fast shop flag is still set.
  EXPECT_FLOAT_EQ(tips->downTime, 1.5f);
  EXPECT_TRUE(PickupLies());
  EXPECT_FALSE(Shown(tips, "BtnBack/RecoveryKey"));
  GameInput::SetKeyUp(f, true);
  Frames(1);
  EXPECT_TRUE(PickupLies()) << "a long press on goods does nothing";
}

TEST_F(ItemTipsTest, ARefusedPurchaseKeepsTheHeldTimeSoTheNextPressCountsOn) {
  eng::SceneObject::Create("Shop")->Add<Npc_ShopMaster>();
  auto goods = Plain(6001, 1);
  SetGold(goods->price() - 1);
  ShowTips(goods, true);
  HoldInteract(0.1f);
  EXPECT_TRUE(PickupLies());
  // A refusal leaves the held time standing, unlike a purchase that goes through or a release that
  // comes too late.
  EXPECT_FLOAT_EQ(tips->downTime, 0.1f);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), goods->price() - 1);

  SetGold(goods->price() + 5);
  // The kept 0.1 s counts: a second press of 0.1 s would reach 0.2 s and miss the tap window.
  HoldInteract(0.05f);  // 0.15 s in all: still a tap
  EXPECT_EQ(TreasuresManager::GetTreasuresData(5), goods);
  EXPECT_FALSE(PickupLies());
  // The price + 5 held, less the price.
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), 5);
}

TEST_F(ItemTipsTest, ATapOnAWornSlotOpensTheComparisonAndHidesTheTips) {
  auto worn = Plain(1001, 0, {{5, 0.1f}});
  Wear(worn);
  // Of the same kind as the worn weapon, so its slot is taken and the tap has something to
  // compare.
  auto blade = Plain(1002, 1, {{8, 0.2f}});
  ShowTips(blade);
  HoldInteract(0.1f);
  auto* window = dynamic_cast<UI_ItemContrast*>(UIManager::windows.Find("UI_ItemContrast")->window.Get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->treasuresDataA, worn);
  EXPECT_EQ(window->treasuresDataB, blade);
  // The comparison gets the pickup's uid, which ties it to the treasure still lying there.
  EXPECT_EQ(window->uid, pickupUid);
  EXPECT_FALSE(tips->isActive());
  EXPECT_TRUE(PickupLies()) << "nothing is taken until the comparison takes it";
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_EQ(eng::Clock::timeScale, 0);
}

TEST_F(ItemTipsTest, AGridShortOfLinesLogsOnceAndDrawsWhatFits) {
  // A grid built by hand with two lines, each with a label and an icon, for a treasure of three
  // attributes.
  eng::Transform* grid = &eng::SceneObject::Create("ShortGrid", tips->sceneObject())->transform;
  for (int i = 0; i < 2; ++i) {
    eng::SceneObject* line = eng::SceneObject::Create("Line", grid->sceneObject());
    line->Add<eng::UiRect>();
    line->Add<eng::UiLabel>();
    eng::SceneObject::Create("Icon", line)->Add<eng::UiImage>();
  }
  auto treasure = Plain(6001, 3, {{3, 0.1f}, {5, 0.2f}, {8, 0.3f}});
  // Two passes over the same grid, so that the message count below shows whether the second one
  // logs again.
  for (int pass = 0; pass < 2; ++pass) {
    eng::Vec3 pos;
    UI_ItemTips::SetAttrAndDash(*treasure->attr, &treasure->attrIDList, nullptr, {}, grid, nullptr, pos, nullptr);
    // The position starts at zero on each pass and must still move down, although one line could
    // not be drawn.
    EXPECT_LT(pos.y, 0);
  }
  EXPECT_EQ(log->Count("\"ShortGrid\" needs 3 lines and has 2"), 1);
  // Lines are filled in the order of the attribute list, so the second holds attribute 5 and the
  // third attribute is the one left out.
  EXPECT_EQ(grid->GetChild(1)->sceneObject()->Get<eng::UiLabel>()->text(), "+20.0% " + CFG_Text::GetText(1005));
}

}  // namespace
}  // namespace item_windows_test
