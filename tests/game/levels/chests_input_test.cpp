// The test stage's chest by the training slime, played from recorded input scripts that the game
// replays too, by keyboard and by touch, with the monsters' AI on as in the game: the player steps
// up to it while the slime stands (red lock, text 50004, no touch button), cuts the slime down (the
// enemy bar names it and hides when it is gone), comes back (text 10003, the touch button) and
// opens it: 0.4 s later its treasure lies 2 units above it and its coins fly into the wallet.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/ui/ui_state_slider.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

constexpr float kChestX = -6.5f;  // the marker by the training slime
constexpr float kCoinShare = 0.3f;

// What the player sees of the chest and the HUD in one frame.
struct Seen {
  bool armed = false;
  bool redLock = false;
  bool open = false;
  std::string prompt;   // the prompt's text while it shows
  bool button = false;  // the touch button "Interactive"
  bool bar = false;
  std::string barName;
  bool slimeListed = false;
  int gold = 0;
};

class ChestScriptTest : public PlayerWorld {
 protected:
  void SetUp() override {
    stillMonsters = false;
    stageChests = true;
    PlayerWorld::SetUp();
  }
  static ChestEntity* Chest() {
    for (ChestEntity* c : eng::Scene::FindAll<ChestEntity>())
      if (std::fabs(c->transform().position().x - kChestX) < 0.01f) return c;
    return nullptr;
  }
  static CharacterEntity* TrainingSlime() {
    for (const auto& r : BattleManager::entityList)
      if (CharacterEntity* c = r.Get(); c && c->sceneObject()->name == "Enemy_Slime_1") return c;
    return nullptr;
  }
  static Seen Look() {
    Seen s;
    if (ChestEntity* c = Chest()) {
      s.armed = c->isShow;
      s.open = c->isOpen;
      s.redLock = c->unLockEft.Get() && c->unLockEft.Get()->IsActiveInTree();
    }
    if (UI_TipBtns* tips = UI_TipBtns::instance(); tips && tips->isShow())
      if (eng::Transform* t = tips->root.Get()->transform.Find("Text"))
        s.prompt = t->sceneObject()->Get<eng::UiLabel>()->text();
    if (UI_GameInput* panel = UI_GameInput::instance())
      if (eng::Transform* b = panel->panel->transform.Find("BattleBtns/ActionBtns/Interactive"))
        s.button = b->sceneObject()->IsActiveSelf();
    if (UI_TargetHP* hud = UI_TargetHP::instance(); hud && hud->hpBar) {
      eng::SceneObject* bar = hud->hpBar.Get()->sceneObject();
      s.bar = bar->IsActiveInTree();
      if (eng::Transform* name = bar->transform.Find("Name"))
        s.barName = name->sceneObject()->Get<eng::UiLabel>()->text();
    }
    s.slimeListed = TrainingSlime() != nullptr;
    s.gold = AssetManager::GetAsset(AssetType::gold);
    return s;
  }
  // The gold the wallet's log lines after line `from` say came in.
  int LoggedGold(std::size_t from) const {
    int sum = 0;
    const auto& lines = log->Lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
      const std::string& t = lines[i].text;
      const std::size_t at = t.find("Wallet: +");
      if (at == std::string::npos || t.find(" gold,") == std::string::npos) continue;
      sum += std::stoi(t.substr(at + 9));
    }
    return sum;
  }

  // Replays `script` for `frames` frames, watching every frame; `openAt` is the frame of the
  // opening press.
  void Play(const char* script, int frames, int openAt) {
    ReplayFile(script);
    Frames(1);
    ChestEntity* chest = Chest();
    ASSERT_NE(chest, nullptr) << "no chest by the training slime";
    const eng::Vec3 chestPos = chest->transform().position();
    const std::string slimeName = TrainingSlime()->charName();
    std::vector<Seen> seen(static_cast<std::size_t>(frames));
    std::size_t logAtOpen = 0;
    int itemsBefore = 0, itemAt = -1;
    eng::Vec3 itemPos;
    std::shared_ptr<TreasuresData> itemTreasure;
    for (int f = 1; f < frames; ++f) {
      if (f == openAt) {
        logAtOpen = log->Lines().size();
        itemsBefore = static_cast<int>(eng::Scene::FindAll<TreasuresEntity>().size());
      }
      Frames(1);
      seen[static_cast<std::size_t>(f)] = Look();
      const std::vector<TreasuresEntity*> items = eng::Scene::FindAll<TreasuresEntity>();
      if (f >= openAt && itemAt < 0 && static_cast<int>(items.size()) > itemsBefore) {
        itemAt = f;
        itemPos = items.back()->transform().position();
        itemTreasure = items.back()->treasuresData;
      }
    }
    auto at = [&](int f) { return seen[static_cast<std::size_t>(f)]; };

    // Walking up while the slime stands: armed, locked, the sealed text.
    int armedAt = 0;
    while (armedAt < openAt && !at(armedAt).armed) ++armedAt;
    ASSERT_LT(armedAt, openAt) << "the prompt never armed";
    EXPECT_TRUE(at(armedAt).redLock);
    EXPECT_EQ(at(armedAt).prompt, CFG_Text::GetText(ChestEntity::kLockedText));
    EXPECT_FALSE(at(armedAt).button) << "a locked chest offers no touch button";

    // The slime is hit: its bar shows its name; it leaves the registry and the bar goes.
    int barAt = 0;
    while (barAt < openAt && !at(barAt).bar) ++barAt;
    ASSERT_LT(barAt, openAt) << "the enemy bar never showed";
    EXPECT_EQ(at(barAt).barName, slimeName);
    int goneAt = barAt;
    while (goneAt < openAt && at(goneAt).slimeListed) ++goneAt;
    ASSERT_LT(goneAt, openAt) << "the slime never went";
    EXPECT_TRUE(at(goneAt - 1).redLock) << "the dying slime still guards the chest";
    EXPECT_FALSE(at(goneAt).redLock);
    EXPECT_FALSE(at(openAt - 1).bar);
    // Back at the chest: the prompt offers opening, with the touch button.
    EXPECT_TRUE(at(openAt - 1).armed);
    EXPECT_EQ(at(openAt - 1).prompt, CFG_Text::GetText(ChestEntity::kOpenText));
    EXPECT_TRUE(at(openAt - 1).button);

    // Opened: the prompt goes at once; 0.4 s later the treasure lies two units above the chest
    // (it starts to fall at once); the coins come in and the log says so.
    int openedAt = openAt;
    while (openedAt < frames - 1 && !at(openedAt).open) ++openedAt;
    EXPECT_LE(openedAt, openAt + 1);
    EXPECT_EQ(at(openedAt).prompt, "");
    EXPECT_EQ(itemAt - openedAt, 24) << "0.4 s from opening to the treasure";
    EXPECT_NEAR(itemPos.x, chestPos.x, 0.01f);
    EXPECT_NEAR(itemPos.y, chestPos.y + ChestEntity::kContentsRise, 0.3f);
    EXPECT_EQ(itemTreasure, chest->treasuresData);
    const int cost = Configs::treasuresPrice.Item(chest->treasuresData->lv)->cost;
    const float gain = 1 + PlayerData::treasuresAttr().GetAttr(3);
    const int rise = at(frames - 1).gold - at(openAt - 1).gold;
    EXPECT_GE(rise, static_cast<int>(0.6f * (cost * kCoinShare) * gain));
    EXPECT_LE(rise, static_cast<int>(1.4f * (cost * kCoinShare) * gain));
    EXPECT_EQ(LoggedGold(logAtOpen), rise);
    for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
  }
};

TEST_F(ChestScriptTest, TheKeyboardScriptOpensTheChestOnceTheSlimeIsGone) {
  Play("tests/fixtures/input/chests.txt", 600, 400);
}

TEST_F(ChestScriptTest, TheTouchScriptOpensItWithTheInteractiveButton) {
  Play("tests/fixtures/input/chests_touch.txt", 600, 400);
}

// The first stage, generated from seed 5: a short walk from the start reaches the start room's
// chest, which always spawns, and the interact key opens it.
class Level1ChestTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    eng::InputSystem::ResetForTests();
    GameWorld::SetUp();
    LoadTemplateMap();
  }
  void TearDown() override {
    GameWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }
};

TEST_F(Level1ChestTest, AShortWalkOpensTheStartRoomsChest) {
  eng::Random::Seed(5);
  auto script = std::make_unique<eng::ScriptedInput>();
  ASSERT_TRUE(script->LoadFile("tests/fixtures/input/level1_chest.txt"));
  eng::InputSystem::SetBackend(std::move(script));
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_1"));
  Frames(150);
  // The start room stands at the origin; its chest, in sight of the start, always spawns.
  ChestEntity* chest = nullptr;
  for (ChestEntity* c : eng::Scene::FindAll<ChestEntity>())
    if (c->transform().position().x < 24 && c->transform().position().y < 12) chest = c;
  ASSERT_NE(chest, nullptr);
  EXPECT_FALSE(chest->isOpen);
  const int gold = AssetManager::GetAsset(AssetType::gold);
  const std::size_t items = eng::Scene::FindAll<TreasuresEntity>().size();
  Frames(250);
  EXPECT_TRUE(chest->isEmptied());
  EXPECT_EQ(eng::Scene::FindAll<TreasuresEntity>().size(), items + 1);
  EXPECT_GT(AssetManager::GetAsset(AssetType::gold), gold);
}

// A first stage holding a timed-chest room: its marker puts a chest with the room's deadline down
// half a second in, and the chest labels, put up a moment later, show that deadline over it.
TEST_F(Level1ChestTest, ATimedChestRoomPutsItsChestDownWithItsDeadlineLabel) {
  ChestEntity* timed = nullptr;
  for (int seed = 1; seed <= 40 && !timed; ++seed) {
    eng::Random::Seed(seed);
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_1"));
    Frames(60);
    for (ChestEntity* c : eng::Scene::FindAll<ChestEntity>())
      if (c->timeChest > 0) timed = c;
  }
  ASSERT_NE(timed, nullptr) << "no first stage of seeds 1 to 40 holds a timed chest";
  EXPECT_FLOAT_EQ(timed->timeChest, 240);
  std::vector<std::string> labels;
  for (eng::UiLabel* l : eng::Scene::FindAll<eng::UiLabel>())
    if (l->sceneObject()->IsActiveInTree() && l->sceneObject()->parent() &&
        l->sceneObject()->parent()->name.rfind("ChestTimeText", 0) == 0)
      labels.push_back(l->text());
  EXPECT_EQ(labels, std::vector<std::string>{StringTools::GetTimeStr(240, true)});
}

}  // namespace
}  // namespace combat_test
