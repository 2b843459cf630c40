// Portals and the stage exit in the test stage, from their templates: numbering, activation
// with its heal, the prompt reaches and the interact action on and off the ground; the exit's
// routes in both modes, the stats it carries and a scene the loader refuses.
#include <memory>
#include <string>

#include "engine/assets/templates.hpp"
#include "game/combat/entity_data.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/system_save.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/levels/sca_next_stage.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

// Each test starts from a player standing on the ground in the test stage. The interact tests rely
// on this, because Interact is refused in mid-air.
class WorldObjectTest : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    // The player starts one unit above the floor and has to fall, so SetUp waits and then asserts
    // the landing. A fatal failure here keeps the test body from running.
    Start({Player({-4.5f, kFloorY + 1})});
    player = Char(0);
    ASSERT_NE(player, nullptr);
    Seconds(0.5f);  // landed
    ASSERT_TRUE(player->rigidbodyCtrl->isStand());
  }
  // Spawns the template and moves it into place before the next frame runs, so range checks in
  // that frame use the final position. Callers assert the result, since an ASSERT cannot be used
  // in a function that returns a value.
  template <class T>
  T* Spawn(const char* path, eng::Vec3 at) {
    eng::SceneObject* o = eng::Templates::Spawn(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return nullptr;
    o->transform.SetPosition(at);
    return o->Get<T>();
  }
  // Reads the child's own active flag, not that of its parents. A missing child counts as not
  // shown.
  static bool ChildShown(eng::Component* c, const char* name) {
    eng::Transform* t = c->transform().Find(name);
    return t && t->sceneObject()->IsActiveSelf();
  }
  /// The interaction prompt's binding, or null when none is up.
  static UIHelper::ShowData* Prompt() {
    // The newest entry wins. The list keeps ownership, so the tests fetch the pointer again for
    // each check instead of holding it.
    auto& list = UIHelper::FollowSceneTarget::dataList();
    return list.empty() ? nullptr : list.back().get();
  }
  static bool InteractBound() { return GameInput::keyEventList.count(GameInput::interactKey()[0]) != 0; }
  /// Lifts the player 2 units off the ground for the next steps.
  void Lift() {
    // The frame after the move lets the ground state catch up with the new height.
    player->transform().SetPosition(Pos(player) + eng::Vec3{0, 2, 0});
    Frames(1);
    ASSERT_FALSE(player->rigidbodyCtrl->isStand());
  }

  CharacterEntity* player = nullptr;
};

TEST_F(WorldObjectTest, PortalsAreNumberedInOrderAndLightAndHealOnceBeforeThePromptShows) {
  const eng::Vec3 at = Pos(player);
  auto* near = Spawn<PortalEntity>("Prefabs/Levels/Portal", at + eng::Vec3{4, 0, 0});
  // Out of reach for the whole test: 30 units away at first, still 28 after the player's later
  // move.
  auto* far = Spawn<PortalEntity>("Prefabs/Levels/Portal", at + eng::Vec3{30, 0, 0});
  ASSERT_TRUE(near && far);
  EXPECT_FALSE(near->par->IsActiveSelf());
  // Half health leaves room for the heal: with an hpMax of 100, 50 becomes 75, still below the
  // maximum, so a second heal would show as well.
  player->entityData->battleDatas.hp = player->hpMax() * 0.5f;
  Frames(2);
  EXPECT_EQ(near->uid, PortalEntity::kFirstUid);
  EXPECT_EQ(far->uid, PortalEntity::kFirstUid + 1);
  near->initUid(500);
  EXPECT_EQ(near->uid, PortalEntity::kFirstUid) << "a number is given once";

  // Within 5 units and beyond 2.5: lit and healed, no prompt yet.
  EXPECT_TRUE(near->isOn());
  EXPECT_FALSE(far->isOn());
  // Two portals are numbered but one is lit, so numbering alone must not add an entry.
  EXPECT_EQ(LevelSaveData::body->portalList.size(), 1u);
  EXPECT_TRUE(near->par->IsActiveSelf());
  EXPECT_FALSE(ChildShown(near, "HealTip"));
  EXPECT_TRUE(ChildShown(far, "HealTip"));
  EXPECT_NEAR(player->hp(), player->hpMax() * 0.75f, 0.01f);
  EXPECT_FALSE(near->isShow);

  // Closer: the prompt; staying near heals no more.
  player->entityData->battleDatas.hp = player->hpMax() * 0.5f;
  // Two units to the left is inside the 2.5 prompt reach. Health was put back to half first, so
  // that a repeated heal could not go unnoticed.
  player->transform().SetPosition(near->transform().position() + eng::Vec3{-2, 0, 0});
  Frames(2);
  EXPECT_TRUE(near->isShow);
  EXPECT_TRUE(InteractBound());
  ASSERT_NE(Prompt(), nullptr);
  EXPECT_EQ(Prompt()->target.Get(), near->sceneObject());
  EXPECT_NEAR(player->hp(), player->hpMax() * 0.5f, 0.01f);
  EXPECT_EQ(LevelSaveData::body->portalList.size(), 1u);
}

TEST_F(WorldObjectTest, PortalInteractActsOnlyOnTheGround) {
  auto* portal = Spawn<PortalEntity>("Prefabs/Levels/Portal", Pos(player) + eng::Vec3{1, 0, 0});
  ASSERT_NE(portal, nullptr);
  Frames(2);
  ASSERT_TRUE(portal->isShow);
  // One unit across and two up is about 2.24 units, still under 2.5, so the lift itself does not
  // take the prompt away by distance.
  Lift();
  portal->Interact();
  EXPECT_TRUE(portal->isShow) << "in mid-air nothing happens and the prompt stays";
  EXPECT_EQ(UIManager::windowCount, 0);
  Seconds(1);
  ASSERT_TRUE(player->rigidbodyCtrl->isStand());
  portal->Interact();
  EXPECT_FALSE(portal->isShow);
  EXPECT_FALSE(InteractBound());
  ASSERT_TRUE(UIManager::isWindowShow<UI_Map>()) << "the warp map";
  auto* map = dynamic_cast<UI_Map*>(UIManager::windows.Find("UI_Map")->window.Get());
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->miniMap->isWarp);
  EXPECT_EQ(UIManager::windowCount, 1);
  EXPECT_EQ(eng::Clock::timeScale, 0);
  map->Destroy();
  // The time scale is global, so closing the map must undo the pause that opening it set.
  EXPECT_EQ(eng::Clock::timeScale, 1);
}

// The routes are static functions of scene name and layer, so a plain TEST without a stage is
// enough.
TEST(StageExitRoutes, EndlessLayersAndTheRenamedStage) {
  struct Case {
    const char* scene;
    int layer;
    const char* target;
  };
  // In the loop, each tenth layer leads to the rest area numbered layer / 10, capped at 5: 20
  // gives 2, while 60 and 90 give 5. Other layers give an empty target. From a rest area the way
  // leads back to the loop, whether the layer is 20 or 31.
  const Case cases[] = {
      {"Level_EndlessLoop", 1, ""},
      {"Level_EndlessLoop", 9, ""},
      {"Level_EndlessLoop", 11, ""},
      {"Level_EndlessLoop", 59, ""},
      {"Level_EndlessLoop", 10, "Level_1_ResetArea"},
      {"Level_EndlessLoop", 20, "Level_2_ResetArea"},
      {"Level_EndlessLoop", 30, "Level_3_ResetArea"},
      {"Level_EndlessLoop", 40, "Level_4_ResetArea"},
      {"Level_EndlessLoop", 50, "Level_5_ResetArea"},
      {"Level_EndlessLoop", 60, "Level_5_ResetArea"},
      {"Level_EndlessLoop", 90, "Level_5_ResetArea"},
      {"Level_2_ResetArea", 20, "Level_EndlessLoop"},
      {"Level_3_ResetArea", 31, "Level_EndlessLoop"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SCA_NextStage::EndlessTarget(c.scene, c.layer), c.target) << c.scene << " layer " << c.layer;
  // Level_4 is the one name here that is replaced; the other two come back unchanged.
  EXPECT_EQ(SCA_NextStage::NormalTarget("Level_4"), "Level_3");
  EXPECT_EQ(SCA_NextStage::NormalTarget("Level_2"), "Level_2");
  EXPECT_EQ(SCA_NextStage::NormalTarget("Level_3"), "Level_3");
}

TEST_F(WorldObjectTest, TheExitPromptsUnderThePlayerAndLeavesWithTheStats) {
  // Five units away is enough for the exit's prompt, whereas a portal's needs 2.5.
  auto* exit = Spawn<SCA_NextStage>("Prefabs/Levels/NextStage", Pos(player) + eng::Vec3{5, 0, 0});
  ASSERT_NE(exit, nullptr);
  exit->nextStageNmae = "Level_0";
  Frames(2);
  ASSERT_TRUE(exit->isShow);
  ASSERT_NE(Prompt(), nullptr);
  EXPECT_EQ(Prompt()->target.Get(), player->sceneObject()) << "the prompt follows the player";
  EXPECT_FLOAT_EQ(Prompt()->offset.y, -1);

  Lift();
  exit->Interact();
  EXPECT_FALSE(exit->isRun) << "in mid-air nothing happens";
  Seconds(1);
  // Changed just before the interact, so the 42 found in the save data below shows that the stats
  // are copied at the moment of leaving.
  player->entityData->battleDatas.atk = 42;
  exit->Interact();
  EXPECT_TRUE(exit->isRun);
  EXPECT_FALSE(exit->isShow);
  EXPECT_FALSE(player->rigidbodyCtrl->isCanCtrl);
  EXPECT_FLOAT_EQ(LevelSaveData::body->playerBattleData.atk, 42);
  EXPECT_FLOAT_EQ(LevelSaveData::body->playerBattleData.hpMax, player->hpMax());
  EXPECT_TRUE(SystemSave::body->useState->ContainsKey(SystemSave::body->selectSaveDataIndex));
  EXPECT_TRUE(SceneLoader::IsChanging());
  EXPECT_EQ(SceneLoader::sceneName, "Level_0");
  // Without the running state the prompt would come back here, as it does after the refused load
  // in the next test.
  Frames(2);
  EXPECT_FALSE(exit->isShow) << "inert once leaving";
}

TEST_F(WorldObjectTest, AnExitToASceneThatIsNotThereGivesControlBack) {
  auto* exit = Spawn<SCA_NextStage>("Prefabs/Levels/NextStage", Pos(player) + eng::Vec3{2, 0, 0});
  ASSERT_NE(exit, nullptr);
  exit->nextStageNmae = "No_Such_Stage";
  Frames(2);
  // The refusal is checked without a frame in between: Interact itself must reset isRun and return
  // control before it ends.
  exit->Interact();
  EXPECT_FALSE(exit->isRun);
  EXPECT_TRUE(player->rigidbodyCtrl->isCanCtrl);
  EXPECT_TRUE(log->HasError("No_Such_Stage"));
  Frames(2);
  EXPECT_TRUE(exit->isShow) << "the exit arms again";
}

}  // namespace
