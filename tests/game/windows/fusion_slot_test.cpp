// A slot saved through the real save path in the treasure demo stage, where the grails stand:
// three worn treasures and carried treasures of another type. Continued from the title, it comes
// back with them. With ASHBLADE_FUSION_SLOT_OUT set, the saved folder is copied there for the
// scripted run of the fusion flow (tests/smoke/fusion_run.sh).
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
};

TEST_F(FusionSlotTest, ASlotWithWornAndCarriedTreasuresComesBack) {
  ASSERT_TRUE(eng::Scenes::LoadNow("TreasureDemo"));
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
  if (const char* out = std::getenv("ASHBLADE_FUSION_SLOT_OUT")) {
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
  EXPECT_EQ(eng::Scenes::ActiveName(), "TreasureDemo");
  ASSERT_NE(TreasuresManager::GetTreasuresData(0), nullptr);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(0)->id, 1002);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(2)->id, 3002);
  EXPECT_EQ(TreasuresManager::GetTreasuresData(4)->id, 5102);
  EXPECT_EQ(FusionSaveData::GetBagList(1).size(), 2u);
}

}  // namespace
