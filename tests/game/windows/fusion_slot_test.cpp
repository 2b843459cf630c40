// Slots saved through the real save path with three worn treasures and carried treasures of
// another type: in the treasure demo stage, where both grails stand, and in the last rest area,
// whose exit leads to the last stage and its fusion grail. Continued from the title, a slot comes
// back with them. With ASHBLADE_FUSION_SLOT_OUT (the demo stage's) or ASHBLADE_CHAOS_SLOT_OUT (the
// rest area's) set, the saved folder is copied there for the scripted runs of the fusion flow
// (tests/smoke/fusion_run.sh, tests/smoke/chaos_run.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"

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
};

void FusionSlotTest::SaveAndContinue(const char* scene, const char* outVar) {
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

}  // namespace
