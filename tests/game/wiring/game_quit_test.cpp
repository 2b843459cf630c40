// Closing the window in the test stage: the slot is saved first and the loop asked to stop once
// the save is written, unless an enemy is near; outside battle the close ends the game at once.
#include "game/wiring/game_quit.hpp"

#include <filesystem>

#include "engine/app/quit_request.hpp"
#include "game/save/save_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

class GameQuitTest : public combat_test::TestStageWorld {
 protected:
  void TearDown() override {
    eng::QuitRequest::Reset();
    TestStageWorld::TearDown();
  }
  static bool SlotFileExists() {
    return std::filesystem::exists(SaveManager::saveFilePath() / SaveManager::FileName(0));
  }
};

TEST_F(GameQuitTest, ClosingInBattleSavesTheSlotBeforeTheGameEnds) {
  Start({Player({-4.5f, kFloorY + 1})});
  Seconds(3);                    // past the stage's own first save
  SaveManager::WaitForWrites();  // its file lands on the writer thread, maybe after the steps
  std::filesystem::remove(SaveManager::saveFilePath() / SaveManager::FileName(0));
  EXPECT_FALSE(GameQuit::OnWindowClose());
  EXPECT_FALSE(eng::QuitRequest::IsRequested()) << "the save comes first";
  // The quit follows the write, which lands on the writer thread however few frames that took.
  for (int i = 0; i < 30 && !eng::QuitRequest::IsRequested(); ++i) {
    Frames(1);
    SaveManager::WaitForWrites();
  }
  EXPECT_TRUE(eng::QuitRequest::IsRequested());
  EXPECT_TRUE(SlotFileExists());
  EXPECT_TRUE(log->HasOrdinary("Quit"));
}

TEST_F(GameQuitTest, ClosingBesideAnEnemyEndsTheGameWithoutSaving) {
  Start({Player({-4.5f, kFloorY + 1}), At("Enemy_Slime", {0, kFloorY + 1})});
  Seconds(3);
  SaveManager::WaitForWrites();
  std::filesystem::remove(SaveManager::saveFilePath() / SaveManager::FileName(0));
  EXPECT_TRUE(GameQuit::OnWindowClose());
  EXPECT_TRUE(eng::QuitRequest::IsRequested());
  Frames(5);
  SaveManager::WaitForWrites();  // so a save asked for would be on disk by now
  EXPECT_FALSE(SlotFileExists());
}

}  // namespace
