// Slots saved through the real save path with three worn treasures and carried treasures of
// another type: in the treasure demo stage, where the bag grail stands, and in the last rest area,
// whose exit leads to the last stage and its fusion grail. Continued from the title, a slot comes
// back with them. With ASHBLADE_FUSION_SLOT_OUT (the demo stage's) or ASHBLADE_CHAOS_SLOT_OUT (the
// rest area's) set, the saved folder is copied there for the scripted runs of the fusion flow
// (tests/smoke/fusion_run.sh, tests/smoke/chaos_run.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/sca_next_stage.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_canvas_claer_game.hpp"
#include "game/windows/ui_fusion_item.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"
#include "tests/support/ui_world.hpp"

namespace {

class FusionSlotTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    combat_test::LoadTemplateMap();
  }
  /// In `scene`: three worn treasures and two carried ones saved in slot 0, copied to the folder
  /// the variable `out` names when it is set; then read back from the title.
  void SaveAndContinue(const char* scene, const char* out);
  /// Frames until the battle manager has set up the next scene (or 900 frames have passed).
  void UntilTheNextScene() {
    const int inits = BattleManager::initCount;
    for (int i = 0; i < 900 && BattleManager::initCount == inits; ++i) Frames(1);
  }
};

void FusionSlotTest::SaveAndContinue(const char* scene, const char* outVar) {
  // The rest areas' stories are done: the scripted runs are about the fusion.
  for (const char* flag : {"FAST_SHOP", "Story_Priests", "Priests_ON"}) FlagSaveData::SetFlag(flag, 1);
  ASSERT_TRUE(eng::Scenes::LoadNow(scene));
  Frames(90);
  for (auto [id, lv] : {std::pair{1002, 3}, {3002, 2}, {5102, 3}})
    TreasuresManager::Add(TreasuresData::Create(id, lv), false);
  // The worn treasures they replaced dropped at the player's feet: none is left lying.
  for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>()) eng::DestroyNow(t->sceneObject());
  FusionSaveData::Add(TreasuresData::Create(2001, 2));
  FusionSaveData::Add(TreasuresData::Create(2003, 1));
  SaveManager::SaveGame(0, nullptr);
  SaveManager::WaitForWrites();
  Frames(10);
  SaveManager::WaitForWrites();
  const std::filesystem::path saves = SaveManager::saveFilePath();
  ASSERT_TRUE(std::filesystem::exists(saves / "Save_0.sav"));
  if (const char* out = std::getenv(outVar)) {
    std::filesystem::create_directories(out);
    std::filesystem::copy(saves, out,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  // Continued from the title: the worn treasures and the bag are back.
  FusionSaveData::body->treasureBagDic.Clear();
  TreasuresManager::treasureDic().Clear();
  ASSERT_TRUE(eng::Scenes::LoadNow("Login"));
  Frames(2);
  const int inits = BattleManager::initCount;
  SaveManager::LoadGame(false, 0);
  for (int i = 0; i < 600 && BattleManager::initCount == inits; ++i) Frames(1);
  EXPECT_EQ(eng::Scenes::ActiveName(), scene);
  ASSERT_NE(TreasuresManager::GetTreasuresData(0), nullptr);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(0)->id, 1002);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(2)->id, 3002);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(4)->id, 5102);
  EXPECT_EQ(FusionSaveData::GetBagList(1).size(), 2u);
}

TEST_F(FusionSlotTest, ASlotWithWornAndCarriedTreasuresComesBack) {
  SaveAndContinue("TreasureDemo", "ASHBLADE_FUSION_SLOT_OUT");
}

TEST_F(FusionSlotTest, ASlotSavedInTheLastRestAreaComesBackThere) {
  SaveAndContinue("Level_5_ResetArea", "ASHBLADE_CHAOS_SLOT_OUT");
}

// After a cycle ends at the last stage's grail, the clear screen's key goes to the hub; the
// carried treasure equipped there counts in the attribute totals of the next stage, the first
// of a new run with nothing else worn.
TEST_F(FusionSlotTest, TheNextStageCountsTheCarriedTreasureEquippedInTheHub) {
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_Chaos"));
  Frames(90);
  auto worn = TreasuresData::Create(3002, 2);
  TreasuresManager::Add(worn, false);
  FusionSaveData::Add(UI_FusionItem::GetNewTreasuresData(*worn));
  UI_FusionItem::GameClear();
  Frames(60 * 6);
  UI_CanvasClaerGame* screen = eng::Scene::FindFirst<UI_CanvasClaerGame>();
  ASSERT_NE(screen, nullptr);
  auto input = std::make_unique<testing_support::QueuedInput>();
  testing_support::QueuedInput* keys = input.get();
  eng::InputSystem::SetBackend(std::move(input));
  keys->next.push_back([] { eng::Keys::Press(eng::KeyCode::J); });
  Frames(2);
  keys->next.push_back([] { eng::Keys::Release(eng::KeyCode::J); });
  UntilTheNextScene();
  ASSERT_EQ(eng::Scenes::ActiveName(), "Level_Chaos_ResetArea");
  EXPECT_EQ(TreasuresManager::treasureDic().Count(), 0) << "the finished cycle's worn treasures are gone";

  // Equipped at the bag grail (what the bag's accept does), then on through the hub's exit.
  const auto bag = FusionSaveData::GetBagList(2);
  ASSERT_EQ(bag.size(), 1u);
  const auto& carried = bag[0];
  FusionSaveData::SetEquip(carried, -1);
  TreasuresManager::UpFusion();
  Frames(2);
  SCA_NextStage* exit = eng::Scene::FindFirst<SCA_NextStage>();
  CharacterEntity* player = InteractPrompt::Player();
  ASSERT_NE(exit, nullptr);
  ASSERT_NE(player, nullptr);
  player->transform().SetPosition(exit->transform().position() + eng::Vec3{0, 0.5f, 0});
  Frames(60);
  ASSERT_TRUE(InteractPrompt::OnGround(*player));
  exit->Interact();
  UntilTheNextScene();
  ASSERT_EQ(eng::Scenes::ActiveName(), "Level_1");
  Frames(10);
  const TreasuresAttr& totals = TreasuresManager::treasuresAttr();
  int counted = 0;
  for (int a = 0; a < TreasuresAttr::kCount; ++a) {
    EXPECT_FLOAT_EQ(totals.GetAttr(a), carried->attr->GetAttr(a)) << "attribute " << a;
    if (carried->attr->GetAttr(a) != 0.0f) ++counted;
  }
  EXPECT_GT(counted, 0) << "the carried treasure adds attributes";
  EXPECT_EQ(TreasuresManager::treasureFusionDic().Count(), 1);
}

}  // namespace
