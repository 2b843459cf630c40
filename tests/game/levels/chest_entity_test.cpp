// Chests in the test stage: the lock test, deadlines, the prompt's arming and its text, the
// opening and its contents, sizes and numbers, and a pooled chest's reuse.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_state_machine.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "game/windows/ui_tips_text.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

std::shared_ptr<TreasuresData> Treasure(int lv = 0) { return std::make_shared<TreasuresData>(6001, lv); }

// The test stage without its own chests (the fixture's default); each test places its own.
class ChestWorld : public PlayerWorld {
 protected:
  static ChestEntity* Place(eng::Vec3 at, float time = 0, int lv = 0) {
    ChestEntity* c = TreasuresManager::CreateChest(Treasure(lv), at, time);
    EXPECT_NE(c, nullptr);
    return c;
  }
  static std::string Prompt() {
    UI_TipBtns* tips = UI_TipBtns::instance();
    if (!tips || !tips->isShow()) return "";
    return tips->root.Get()->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>()->text();
  }
  static bool Button() {
    UI_GameInput* panel = UI_GameInput::instance();
    return panel && panel->panel->transform.Find("BattleBtns/ActionBtns/Interactive")->sceneObject()->IsActiveSelf();
  }
  static std::string Floating() {
    UI_TipsText* t = UI_TipsText::instance();
    return t && t->isShow ? t->textUI.Get()->text() : "";
  }
  static bool LidOpen(ChestEntity* c) {
    return c->sceneObject()->GetInChildren<eng::AnimStateMachine>(true)->GetBool("isOpen");
  }
  static int Pickups() { return static_cast<int>(eng::Scene::FindAll<TreasuresEntity>().size()); }
};

// The lock: an enemy of the player within 10 units (10 included) locks; the player's own side
// never does; a player beyond 80 units, or no player at all, leaves the chest openable whoever
// stands by it.
TEST_F(ChestWorld, AnEnemyWithinTenUnitsLocksUnlessThePlayerIsFarAway) {
  struct Case {
    const char* what;
    float enemyOffset;  // from the chest, along x
    const char* team;
    float playerX;
    bool far;
    bool openable;
  };
  const Case cases[] = {
      {"an enemy at exactly 10 units", 10, "Team2", -6, false, false},
      {"an enemy at 10.01 units", 10.01f, "Team2", -6, false, true},
      {"an ally at 1 unit", 1, "Team1", -6, false, true},
      {"the player more than 80 units away", 1, "Team2", -6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharacterEntity* player =
        StartPlayer({c.playerX, kFloorY + 0.05f}, {At("Enemy_Slime", {5, kFloorY + 0.05f}, c.team)});
    CharacterEntity* other = Char(1);
    ASSERT_NE(other, nullptr);
    const eng::Vec3 at = Pos(other) - eng::Vec3{c.enemyOffset, 0, 0} + eng::Vec3{c.far ? 100.0f : 0, 0, 0};
    if (c.far) other->transform().SetPosition(at + eng::Vec3{c.enemyOffset, 0, 0});
    ChestEntity* chest = Place(at);
    EXPECT_EQ(chest->_isCanOpen(), c.openable);
    EXPECT_EQ(chest->isCanOpen(), c.openable);
    Frames(1);
    EXPECT_EQ(chest->unLockEft.Get()->IsActiveSelf(), !c.openable) << "the red lock shows exactly while locked";
    (void)player;
    Restart();
  }
  // Without a player nothing keeps a chest shut.
  Start({At("Enemy_Slime", {5, kFloorY + 0.05f})});
  EXPECT_TRUE(Place(Pos(Char(0)))->_isCanOpen());
}

// Deadlines on the run clock: 0 never passes; one equal to the clock has not passed yet; a
// passed one shows the grey seal from the start, and opening only floats text 50003 with the
// seal's time while the chest stays shut and the prompt up.
TEST_F(ChestWorld, APassedDeadlineSealsTheChestAndNamesItsTime) {
  struct Case {
    float deadline, clock;
    bool expired;
  };
  for (const Case& c : {Case{0, 1e6f, false}, Case{100, 100, false}, Case{90, 100, true}}) {
    SCOPED_TRACE(c.deadline);
    LevelSaveData::body->gameTime = c.clock;
    ChestEntity* chest = Place({30, kFloorY + 0.5f, 0}, c.deadline);
    EXPECT_EQ(chest->isExpired(), c.expired);
    EXPECT_EQ(chest->unLockEft.Get() == nullptr, c.expired);
    EXPECT_EQ(chest->sceneObject()->transform.childCount(), 2) << "the visuals and one lock effect";
    ObjectPool::Return(chest->sceneObject());
  }
  CharacterEntity* player = StartPlayer({-4, kFloorY + 0.05f});
  LevelSaveData::body->gameTime = 100;
  ChestEntity* chest = Place(Pos(player) + eng::Vec3{0, 0.5f, 0}, 90);
  Frames(3);
  ASSERT_TRUE(chest->isShow);
  EXPECT_EQ(Prompt(), CFG_Text::GetText(ChestEntity::kOpenText));
  chest->Interact();
  EXPECT_EQ(Floating(), StringTools::Format(CFG_Text::GetText(ChestEntity::kSealedText), {"1m 30s"}));
  EXPECT_NE(Floating().find("1m 30s"), std::string::npos);
  EXPECT_FALSE(chest->isOpen);
  EXPECT_TRUE(chest->isShow);
  Seconds(1);
  EXPECT_EQ(Pickups(), 0);
}

// Arming follows the player's character: its first collider in arms, its last one out disarms,
// so one of them leaving while the other stays keeps the prompt. Armed while locked, the prompt
// reads 50004 and offers no touch button; the enemy gone, it reads 10003, still without the
// button, which comes with the next arming.
TEST_F(ChestWorld, ThePromptFollowsThePlayerAndTurnsToOpeningWhenTheEnemyIsGone) {
  CharacterEntity* player = StartPlayer({-4, kFloorY + 0.05f}, {At("Enemy_Slime", {2, kFloorY + 0.05f})});
  ChestEntity* chest = Place(Pos(player) + eng::Vec3{0, 0.5f, 0});
  Frames(2);
  ASSERT_TRUE(chest->isShow);
  EXPECT_EQ(Prompt(), CFG_Text::GetText(ChestEntity::kLockedText));
  EXPECT_FALSE(Button());
  chest->Interact();
  EXPECT_EQ(Floating(), CFG_Text::GetText(ChestEntity::kLockedText));
  EXPECT_FALSE(chest->isOpen);

  // One of the player's colliders leaves: the prompt stays.
  auto* capsule = player->sceneObject()->Get<eng::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  capsule->SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(chest->isShow);
  capsule->SetEnabled(true);
  Frames(2);

  BattleManager::Remove(Char(1), true);
  Frames(2);
  EXPECT_EQ(Prompt(), CFG_Text::GetText(ChestEntity::kOpenText));
  EXPECT_FALSE(chest->unLockEft.Get()->IsActiveSelf());
  EXPECT_FALSE(Button());

  // Out of reach and back: armed again, now with the button.
  player->transform().SetPosition(Pos(player) + eng::Vec3{6, 0, 0});
  Frames(2);
  EXPECT_FALSE(chest->isShow);
  EXPECT_EQ(Prompt(), "");
  player->transform().SetPosition(Pos(player) - eng::Vec3{6, 0, 0});
  Frames(2);
  EXPECT_TRUE(chest->isShow);
  EXPECT_TRUE(Button());
  EXPECT_EQ(Prompt(), CFG_Text::GetText(ChestEntity::kOpenText));
}

// Opening waits for game time: at time scale 0 neither the lid nor the contents come; once time
// runs the lid opens after 0.2 s and the treasure appears after 0.4 s, two units above. An open
// chest never arms again.
TEST_F(ChestWorld, OpeningWaitsForGameTimeAndSpawnsTheTreasureAbove) {
  CharacterEntity* player = StartPlayer({-4, kFloorY + 0.05f});
  ChestEntity* chest = Place(Pos(player) + eng::Vec3{0, 0.5f, 0});
  Frames(2);
  ASSERT_TRUE(chest->isShow);
  const int before = Pickups();
  eng::Clock::timeScale = 0;
  chest->Interact();
  EXPECT_TRUE(chest->isOpen);
  EXPECT_FALSE(chest->isShow);
  EXPECT_FALSE(chest->isEmptied());
  Frames(60);
  EXPECT_FALSE(LidOpen(chest));
  EXPECT_EQ(Pickups(), before);
  eng::Clock::timeScale = 1;
  Frames(11);
  EXPECT_FALSE(LidOpen(chest));
  Frames(2);
  EXPECT_TRUE(LidOpen(chest));
  Frames(10);
  EXPECT_EQ(Pickups(), before);
  // Seen the frame it comes: put down two units above, it has fallen one frame's worth at most.
  for (int i = 0; i < 2 && Pickups() == before; ++i) Frames(1);
  ASSERT_EQ(Pickups(), before + 1);
  const eng::Vec3 at = eng::Scene::FindAll<TreasuresEntity>().back()->transform().position();
  const float top = chest->transform().position().y + ChestEntity::kContentsRise;
  EXPECT_NEAR(at.x, chest->transform().position().x, 1e-4f);
  EXPECT_LE(at.y, top + 1e-4f);
  EXPECT_GT(at.y, top - 0.3f);
  EXPECT_TRUE(chest->isEmptied());
  // Out and in again: an open chest offers nothing.
  player->transform().SetPosition(Pos(player) + eng::Vec3{6, 0, 0});
  Frames(2);
  player->transform().SetPosition(Pos(player) - eng::Vec3{6, 0, 0});
  Frames(2);
  EXPECT_FALSE(chest->isShow);
}

// A treasure of a rank the price table has no row for still comes out; its chest gives no coins
// and says why.
TEST_F(ChestWorld, AChestWithoutAPriceRowGivesItsTreasureButNoCoins) {
  CharacterEntity* player = StartPlayer({-4, kFloorY + 0.05f});
  ChestEntity* chest = Place(Pos(player) + eng::Vec3{0, 0.5f, 0}, 0, 9);
  const int before = Pickups();
  chest->Open();
  Seconds(1.5f);
  EXPECT_EQ(Pickups(), before + 1);
  EXPECT_TRUE(log->HasError("no TreasuresPrice row 9"));
  EXPECT_TRUE(eng::Scene::FindAll<GoldEntity>().empty());
}

// A chest still armed as the stage closes takes its prompt down quietly.
TEST_F(ChestWorld, AChestArmedAsTheStageClosesLeavesQuietly) {
  CharacterEntity* player = StartPlayer({-4, kFloorY + 0.05f}, {At("Enemy_Slime", {2, kFloorY + 0.05f})});
  ChestEntity* chest = Place(Pos(player) + eng::Vec3{0, 0.5f, 0});
  Frames(2);
  ASSERT_TRUE(chest->isShow);
  ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
  Frames(2);
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

// A chest given back to the pool while opening and taken again for another treasure starts shut;
// the earlier opening's delayed steps do nothing to it.
TEST_F(ChestWorld, APooledChestReusedWhileOpeningStartsShut) {
  CharacterEntity* player = StartPlayer({-4, kFloorY + 0.05f});
  ChestEntity* chest = Place(Pos(player) + eng::Vec3{0, 0.5f, 0});
  Frames(2);
  chest->Interact();
  ASSERT_TRUE(chest->isOpen);
  ObjectPool::Return(chest->sceneObject());
  ChestEntity* again = Place({20, kFloorY + 0.5f, 0}, 0, 1);
  ASSERT_EQ(again, chest) << "the pool hands the same chest out";
  EXPECT_FALSE(again->isOpen);
  EXPECT_EQ(again->treasuresData->lv, 1);
  const int before = Pickups();
  Seconds(1);
  EXPECT_EQ(Pickups(), before);
  EXPECT_FALSE(LidOpen(again));
  EXPECT_FALSE(again->isEmptied());
}

// Coins: the truncation of r x (cost x 0.3) x (1 + coin gain), never below 0 nor from a number
// that is none.
TEST(ChestCoins, FollowThePriceTheDrawAndTheCoinGain) {
  struct Case {
    int cost;
    float r, gain;
    int coins;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {100, 0.6f, 0, 18}, {100, 1.4f, 0, 42}, {100, 1, 0.5f, 45}, {60, 0.6f, 0, 10},
      {0, 1.4f, 0, 0},    {-100, 1, 0, 0},    {100, 1, nan, 0},   {2000000000, 1.4f, 1e20f, 1000000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cost) + " " + std::to_string(c.r));
    EXPECT_EQ(ChestEntity::Coins(c.cost, c.r, c.gain), c.coins);
  }
}

// Sizes by rank, numbers one after the other, and no chest without a treasure.
TEST_F(ChestWorld, ChestsAreSizedByRankAndNumberedInTurn) {
  const std::pair<int, const char*> sizes[] = {{0, "Chest_1"}, {1, "Chest_1"}, {2, "Chest_2"}, {3, "Chest_2"},
                                               {4, "Chest_3"}, {5, "Chest_3"}, {7, "Chest_3"}, {-1, "Chest_1"}};
  int last = TreasuresSaveData::body->chestUidCount;
  for (const auto& [lv, name] : sizes) {
    SCOPED_TRACE(lv);
    ChestEntity* c = Place({static_cast<float>(lv) * 2, kFloorY + 0.5f, 0}, 0, lv);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sceneObject()->name.rfind(name, 0), 0u) << c->sceneObject()->name;
    EXPECT_EQ(c->uid, last + 1);
    EXPECT_EQ(c->id, 6001);
    last = c->uid;
  }
  EXPECT_EQ(TreasuresManager::CreateChest(nullptr, {0, 0, 0}, 0), nullptr);
  EXPECT_TRUE(log->HasError("a chest without a treasure"));
  EXPECT_EQ(TreasuresSaveData::body->chestUidCount, last);
}

}  // namespace
}  // namespace combat_test
