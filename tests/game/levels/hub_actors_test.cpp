// The hub's difficulty statue and bookcase in the shipped "Level_Chaos_ResetArea": the prompt,
// selection with the camera, the arrows and the zoom, the level's limits, a window opening while
// selecting, the endless mode, and the history the bookcase opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/scenes.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/sca_bookcase.hpp"
#include "game/levels/sca_game_blance.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_history.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "tests/support/game_world.hpp"

namespace {

// Walks the player up to the hub's two actors, presses keys through GameInput and reads the
// outcome from the actors' flags, the prompt, the camera target and the save data. SetUp loads the
// scene and waits for the player to land, because StandAt later reuses the player's height. The
// two actors share one prompt and one interact key, so a test first stands at an actor and then
// calls Interact. Level and unlock limit live in the static UserSaveData::body, where level 0 is
// shown as "I" and level 1 as "II".
class HubActorsTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_Chaos_ResetArea"));
    for (int i = 0; i < 60 && BattleManager::entityList.empty(); ++i) Frames(1);
    player = BattleManager::PlayerObject();
    ASSERT_NE(player, nullptr);
    Frames(60);  // landed
    statue = eng::Scene::FindFirst<SCA_GameBlance>();
    bookcase = eng::Scene::FindFirst<SCA_Bookcase>();
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(bookcase, nullptr);
  }
  // Moves the player to the actor's x only and keeps the current height, so the player must
  // already be on the ground. The three frames let the actor notice the player before isShow or
  // the prompt is read.
  void StandAt(const eng::Component* actor) {
    const eng::Vec3 at = player->transform.position();
    player->transform.SetPosition({actor->transform().position().x, at.y, 0});
    Frames(3);
  }
  // The frame between down and up lets the game see the key held. The second frame lets it handle
  // the release, so one press costs two frames, which matters where a test counts frames.
  void Press(eng::KeyCode k) {
    GameInput::SetKeyDown(k);
    Frames(1);
    GameInput::SetKeyUp(k, false);
    Frames(1);
  }
  void Interact() { Press(GameInput::interactKey()[0]); }
  static std::string Prompt() {
    return UIProcessing::GetText(&UI_TipBtns::instance()->root.Get()->transform, "Text")->text();
  }
  // A path that does not exist counts as not shown, the same as a node that is inactive itself or
  // below an inactive parent.
  bool Shown(const std::string& path) const {
    eng::Transform* n = statue->sceneObject()->transform.Find(path);
    return n && n->sceneObject()->IsActiveInTree();
  }
  static int Level() { return UserSaveData::body->gameBalance(); }
  static eng::SceneObject* CameraTarget() { return CameraController::instance()->lookTarget.Get(); }

  eng::SceneObject* player = nullptr;
  SCA_GameBlance* statue = nullptr;
  SCA_Bookcase* bookcase = nullptr;
};

TEST_F(HubActorsTest, TheStatueSelectsTheLevelWithTheCameraOnItWithinTheUnlockedLevels) {
  // A fresh slot: level I unlocked the first time the statue is enabled.
  EXPECT_EQ(UserSaveData::body->unLockGameBalance, 1);
  EXPECT_EQ(statue->titleText.Get()->text(), CFG_Text::GetText(104051) + " I");
  EXPECT_EQ(statue->descText.Get()->text(), CFG_Text::GetText(Configs::gameBalance.Item(0)->desc));
  EXPECT_FALSE(Shown("SCA_GameBlance_Arrow"));

  StandAt(statue);
  ASSERT_TRUE(statue->isShow);
  EXPECT_EQ(Prompt(), CFG_Text::GetText(104050));
  EXPECT_TRUE(UI_GameInput::instance()->GetBtn("Interactive")->IsActiveSelf()) << "a phone can use it";
  Interact();
  ASSERT_TRUE(statue->isSelect);
  EXPECT_EQ(Prompt(), CFG_Text::GetText(104049));
  EXPECT_EQ(CameraTarget(), statue->sceneObject()->transform.Find("CameraPos")->sceneObject());
  CharacterEntity* pc = player->Get<CharacterEntity>();
  // The steps below press the player's own move keys to pick a level, so walking has to be off
  // while selecting.
  EXPECT_FALSE(pc->rigidbodyCtrl->isCanCtrl);
  EXPECT_TRUE(Shown("SCA_GameBlance_Arrow/R_Arrow")) << "at I with II unlocked";
  EXPECT_FALSE(Shown("SCA_GameBlance_Arrow/L_Arrow"));

  const GameInput::KeyArray move = GameInput::moveKey();  // up, right, down, left
  struct Step {
    const char* what;
    bool right, left;
    int level;
  };
  // Each step starts from the level the one before left. With level 1 as the highest unlocked, the
  // run is 0 to 1, held at 1, still 1 with both keys down, then 0, and held at 0.
  const Step steps[] = {
      {"right", true, false, 1},
      {"right past the unlocked level", true, false, 1},
      {"right and left at once", true, true, 1},
      {"left", false, true, 0},
      {"left below I", false, true, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.right) GameInput::SetKeyDown(move[1]);
    if (s.left) GameInput::SetKeyDown(move[3]);
    Frames(1);
    // Both keys are released whichever was pressed, so none is still down when the next step
    // begins.
    GameInput::SetKeyUp(move[1], true);
    GameInput::SetKeyUp(move[3], true);
    Frames(1);
    EXPECT_EQ(Level(), s.level);
    EXPECT_EQ(statue->titleText.Get()->text(), CFG_Text::GetText(104051) + " " + (s.level ? "II" : "I"));
    // An arrow shows only when there is a level to go to on its side. With two levels unlocked,
    // exactly one shows at a time: right at 0, left at 1.
    EXPECT_EQ(Shown("SCA_GameBlance_Arrow/R_Arrow"), s.level == 0);
    EXPECT_EQ(Shown("SCA_GameBlance_Arrow/L_Arrow"), s.level == 1);
  }
  EXPECT_FALSE(log->HasError(""));

  // Interact again: the camera and the controls come back, and the zoom goes down to 1.
  Interact();
  EXPECT_FALSE(statue->isSelect);
  EXPECT_EQ(CameraTarget(), player);
  EXPECT_TRUE(pc->rigidbodyCtrl->isCanCtrl);
  EXPECT_EQ(Prompt(), CFG_Text::GetText(104050));
  // The zoom returns over several frames, not at once, so it is read only after 20.
  Frames(20);
  EXPECT_EQ(statue->cameraZoom, 1);
  EXPECT_FALSE(Shown("SCA_GameBlance_Arrow"));
}

TEST_F(HubActorsTest, TheZoomTakesAQuarterSecondAndAWindowEndsTheSelection) {
  StandAt(statue);
  Interact();
  ASSERT_TRUE(statue->isSelect);
  // The selecting frame zoomed once already; a quarter second in all reaches 1.5.
  Frames(12);
  // Interact ran two frames and twelve more follow, so this reads the zoom after 14 frames, still
  // short of its cap. Two more, 16 in all, must have reached it.
  EXPECT_LT(statue->cameraZoom, SCA_GameBlance::kSelectZoom);
  Frames(2);
  EXPECT_FLOAT_EQ(statue->cameraZoom, SCA_GameBlance::kSelectZoom);
  Frames(10);
  EXPECT_FLOAT_EQ(statue->cameraZoom, SCA_GameBlance::kSelectZoom) << "capped";

  // The window is opened directly, without the interact key, so the statue has to notice it by
  // itself within the next frame.
  UIManager::AddWindow<UI_History>("UI_History", UILayers::WINDOW_LAYER, false);
  Frames(1);
  EXPECT_FALSE(statue->isSelect);
  EXPECT_TRUE(player->Get<CharacterEntity>()->rigidbodyCtrl->isCanCtrl);
  EXPECT_EQ(CameraTarget(), player) << "the camera comes back with the controls";
  Frames(20);
  EXPECT_EQ(statue->cameraZoom, 1);
}

TEST_F(HubActorsTest, InTheEndlessModeTheStatueHidesAndKeepsTheSlotAsItIs) {
  LevelSaveData::body->isEndless = true;
  // The scene's own statue has already raised this to 1. Back at 0, it would show if the second
  // statue unlocked a level too.
  UserSaveData::body->unLockGameBalance = 0;
  // A new statue is spawned because the hub's was enabled before the endless flag was set.
  eng::SceneObject* another = eng::Templates::Spawn("Prefabs/Levels/Statue_GameBlance");
  ASSERT_NE(another, nullptr);
  Frames(1);
  EXPECT_FALSE(another->IsActiveSelf());
  EXPECT_EQ(UserSaveData::body->unLockGameBalance, 0);
}

TEST_F(HubActorsTest, TheBookcaseOpensTheHistoryAndArmsAgainOnceItCloses) {
  StandAt(bookcase);
  ASSERT_TRUE(bookcase->isShow);
  EXPECT_FALSE(statue->isShow);
  EXPECT_EQ(Prompt(), CFG_Text::GetText(400002));
  ASSERT_NE(UI_GameInput::instance(), nullptr);
  EXPECT_TRUE(UI_GameInput::instance()->GetBtn("Interactive")->IsActiveSelf()) << "a phone can use it";
  Interact();
  ASSERT_NE(UIManager::windows.Find("UI_History"), nullptr);
  // While the history is open the interact key must have no binding left, or a press meant for the
  // window would reach the bookcase as well.
  EXPECT_FALSE(GameInput::keyEventList.contains(GameInput::interactKey()[0])) << "the window took the keys";
  Frames(5);
  UIManager::CloseLastWindow(false);
  Frames(5);
  EXPECT_EQ(UIManager::windowCount, 0);
  // The player has not moved since the window opened, so the bookcase must bind its key again
  // without being walked into a second time.
  EXPECT_TRUE(GameInput::keyEventList.contains(GameInput::interactKey()[0])) << "re-armed";
  // Walking over to the statue hands the keys to it; nothing is left bound on the way.
  StandAt(statue);
  EXPECT_FALSE(bookcase->isShow);
  EXPECT_TRUE(statue->isShow);
  Interact();
  EXPECT_TRUE(statue->isSelect);
}

}  // namespace
