// The test stage's own treasures played from recorded input scripts that the game replays too, by
// keyboard and by touch: the tips over the shuriken name it and show its lines and it is taken;
// at the weapon the comparison pauses the game, the weapon is taken and the old one drops at the
// player's feet; the pause window steps from the first worn slot to the next and closes.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "tests/game/combat/player_fixture.hpp"

namespace combat_test {
namespace {

constexpr int kShuriken = 2001, kWeapon = 1002, kStageWeapon = 1003;

// What the player sees of the treasures and their windows in one frame.
struct Seen {
  int tipsId = 0;  // the treasure the floating tips show, 0 while hidden
  std::string tipsName, tipsShurikenName, tipsDamage;
  bool contrast = false;  // the comparison or pause window is open
  int contrastA = 0;      // the worn treasure it shows
  float timeScale = 1;
  GameState state = GameState::Run;
  int weapon = 0, shuriken = 0;              // what slots 0 and 1 wear
  std::vector<std::pair<int, float>> lying;  // every pickup's treasure and x
};

class TreasurePickupsScriptTest : public PlayerWorld {
 protected:
  void SetUp() override {
    stageTreasures = true;
    PlayerWorld::SetUp();
  }
  static std::string Label(UI_ItemTips* tips, const std::string& path) {
    eng::Transform* n = tips->sceneObject()->transform.Find("Root/" + path);
    auto* label = n && n->sceneObject()->IsActiveInTree() ? n->sceneObject()->Get<eng::UiLabel>() : nullptr;
    return label ? label->text() : "";
  }
  static int Worn(int slot) {
    auto t = TreasuresManager::GetTreasuresData(slot);
    return t ? t->id : 0;
  }
  static Seen Look() {
    Seen s;
    if (UI_ItemTips* tips = UI_ItemTips::instance(); tips && tips->isActive() && tips->treasuresData) {
      s.tipsId = tips->treasuresData->id;
      s.tipsName = Label(tips, "Item/ItemName");
      s.tipsShurikenName = Label(tips, "Shuriken/Name");
      s.tipsDamage = Label(tips, "Shuriken/DMG_Text");
    }
    s.contrast = UI_ItemContrast::isShow && UIManager::windows.Contains("UI_ItemContrast");
    if (const auto* e = UIManager::windows.Find("UI_ItemContrast"))
      if (auto* c = dynamic_cast<UI_ItemContrast*>(e->window.Get()); c && c->treasuresDataA)
        s.contrastA = c->treasuresDataA->id;
    s.timeScale = eng::Clock::timeScale;
    s.state = GameManager::gameState;
    s.weapon = Worn(0);
    s.shuriken = Worn(1);
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (t->isInit && t->treasuresData) s.lying.emplace_back(t->treasuresData->id, t->transform().position().x);
    return s;
  }
  static int Lying(const Seen& s, int id) {
    int n = 0;
    for (const auto& [lid, x] : s.lying) n += lid == id;
    return n;
  }

  // Replays `script` over `frames` frames, watching every frame. Both scripts press at the same
  // frames: the take at the shuriken at 150, at the weapon at 260 (the comparison) and 300 (the
  // take), the pause at 340, the step to the next slot at 370 and the close at 400.
  void Play(const char* script) {
    constexpr int kFrames = 460;
    ReplayFile(script);
    std::vector<Seen> seen(static_cast<std::size_t>(kFrames));
    float playerX = 0;
    for (int f = 1; f < kFrames; ++f) {
      Frames(1);
      seen[static_cast<std::size_t>(f)] = Look();
      if (f == 300) playerX = Pos(Char(0)).x;
    }
    auto at = [&](int f) { return seen[static_cast<std::size_t>(f)]; };

    // Stood by the shuriken, whose slot is empty: its tips name it and show its lines.
    const auto shuriken = TreasuresData::Create(kShuriken, 0)->data();
    ASSERT_NE(shuriken, nullptr);
    EXPECT_EQ(at(145).tipsId, kShuriken);
    EXPECT_EQ(at(145).tipsName, CFG_Text::GetText(shuriken->nameID) + " I");
    EXPECT_NE(at(145).tipsShurikenName, "");
    EXPECT_EQ(at(145).tipsDamage.rfind(CFG_Text::GetText(2041), 0), 0u) << at(145).tipsDamage;
    EXPECT_EQ(at(145).shuriken, 0);
    // Taken at once: worn, no longer lying, the tips gone.
    EXPECT_EQ(at(160).shuriken, kShuriken);
    EXPECT_EQ(Lying(at(160), kShuriken), 0);
    EXPECT_EQ(at(160).tipsId, 0);

    // At the weapon, whose slot holds the stage's own: the take opens the comparison, which
    // pauses the game and shows the worn one beside it.
    EXPECT_EQ(at(255).tipsId, kWeapon);
    EXPECT_FALSE(at(255).contrast);
    EXPECT_TRUE(at(270).contrast);
    EXPECT_EQ(at(270).contrastA, kStageWeapon);
    EXPECT_EQ(at(270).timeScale, 0);
    EXPECT_EQ(at(270).state, GameState::Pause);
    EXPECT_EQ(at(270).weapon, kStageWeapon);
    // Taken: worn, the game runs on, and the stage's weapon lies at the player's feet.
    EXPECT_FALSE(at(310).contrast);
    EXPECT_EQ(at(310).timeScale, 1);
    EXPECT_EQ(at(310).weapon, kWeapon);
    EXPECT_EQ(Lying(at(310), kWeapon), 0);
    ASSERT_EQ(Lying(at(310), kStageWeapon), 1);
    for (const auto& [id, x] : at(310).lying) {
      if (id == kStageWeapon) {
        EXPECT_NEAR(x, playerX, 0.01f);
      }
    }

    // The pause window: the first worn slot, then the next, then closed; nothing taken or dropped.
    EXPECT_TRUE(at(350).contrast);
    EXPECT_EQ(at(350).contrastA, kWeapon);
    EXPECT_EQ(at(350).timeScale, 0);
    EXPECT_EQ(at(380).contrastA, kShuriken);
    EXPECT_FALSE(at(410).contrast);
    EXPECT_EQ(at(410).timeScale, 1);
    EXPECT_EQ(at(410).state, GameState::Run);
    EXPECT_EQ(at(kFrames - 1).lying.size(), at(310).lying.size());
    for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
  }
};

TEST_F(TreasurePickupsScriptTest, TheKeyboardScriptTakesTheShurikenSwapsTheWeaponAndPauses) {
  Play("tests/fixtures/input/treasure_pickups.txt");
}

TEST_F(TreasurePickupsScriptTest, TheTouchScriptDoesTheSameWithTheButtons) {
  Play("tests/fixtures/input/treasure_pickups_touch.txt");
}

}  // namespace
}  // namespace combat_test
