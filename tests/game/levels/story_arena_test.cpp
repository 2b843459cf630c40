// The first stage's boss arena in "Level_1", with the slot saved through the real save path by
// the arena's entrance: continued from the title, the player walks in, the rogue's first meeting
// plays to the fight, and the bars open once the rogue is dead. With ASHBLADE_ARENA_SLOT_OUT set,
// the saved folder is copied there for the scripted run (tests/smoke/story_run.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/sca_boss_door.hpp"
#include "game/levels/ui_story.hpp"
#include "game/save/save_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/game/levels/story_talk.hpp"
#include "tests/support/game_world.hpp"

namespace {

class StoryArenaTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
    combat_test::LoadTemplateMap();
  }
  static eng::SceneObject* Trigger() { return eng::Scene::FindByName("Story_FAST_BOSS_1"); }
};

TEST_F(StoryArenaTest, ASlotSavedByTheFirstArenaPlaysTheMeetingAndTheDoorOpensOnceTheRogueIsDead) {
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_1"));
  for (int i = 0; i < 300 && !InteractPrompt::Player(); ++i) Frames(1);
  ASSERT_NE(InteractPrompt::Player(), nullptr);
  // The fresh stage saves itself 2 s in: that save is over before the test's own.
  for (int i = 0; i < 600 && log->Count("---SaveEnd---") == 0; ++i) Frames(1);
  ASSERT_EQ(log->Count("---SaveEnd---"), 1);
  ASSERT_NE(Trigger(), nullptr) << "the stage's end room holds the arena";
  // Saved two units before the trigger, on the end room's floor.
  InteractPrompt::Player()->transform().SetPosition(Trigger()->transform.position() + eng::Vec3{-2, 0.5f, 0});
  Frames(30);
  SaveManager::SaveGame(0, nullptr);
  SaveManager::WaitForWrites();
  Frames(10);
  SaveManager::WaitForWrites();
  const std::filesystem::path saves = SaveManager::saveFilePath();
  ASSERT_TRUE(std::filesystem::exists(saves / "Save_0.sav"));
  if (const char* out = std::getenv("ASHBLADE_ARENA_SLOT_OUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy(saves, out,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  ASSERT_TRUE(eng::Scenes::LoadNow("Login"));
  Frames(2);
  const int inits = BattleManager::initCount;
  SaveManager::LoadGame(false, 0);
  for (int i = 0; i < 600 && BattleManager::initCount == inits; ++i) Frames(1);
  ASSERT_EQ(eng::Scenes::ActiveName(), "Level_1");
  Frames(30);
  CharacterEntity* player = InteractPrompt::Player();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(Trigger(), nullptr);
  EXPECT_FALSE(LevelSaveData::body->isCreateBoss);
  player->transform().SetPosition(Trigger()->transform.position() + eng::Vec3{1, 0.5f, 0});
  for (int i = 0; i < 60 && !UI_Story::isShow; ++i) Frames(1);
  ASSERT_TRUE(UI_Story::isShow) << "the meeting begins";
  ASSERT_TRUE(story_test::TalkThroughStory([this](int n) { Frames(n); }));
  Frames(30);
  eng::SceneObject* rogueObj = eng::Scene::FindByName("Rogue_Boss(Clone)");
  ASSERT_NE(rogueObj, nullptr);
  CharacterEntity* rogue = rogueObj->Get<CharacterEntity>();
  SCA_BOSS_Door* door = eng::Scene::FindFirst<SCA_BOSS_Door>();
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->sceneObject()->IsActiveSelf()) << "the bars are shut";
  EXPECT_EQ(log->Count("the fight with the rogue begins"), 1);
  EXPECT_TRUE(LevelSaveData::body->isCreateBoss);
  EXPECT_TRUE(FlagSaveData::GetFlag("FAST_BOSS_1"));

  rogue->entityData->battleDatas.hp = 0;
  rogue->Death(player);
  Frames(30);
  EXPECT_FALSE(door->sceneObject()->IsActiveSelf()) << "the bars open once the rogue is dead";
  EXPECT_TRUE(player->rigidbodyCtrl->isCanCtrl);
}

}  // namespace

namespace {

// The cave's end room holds its twins frozen until the player walks into their arena, and the
// last stage's arena before the grail brings the angel of death down to a slot that met the
// skeleton king.
TEST_F(StoryArenaTest, TheCavesTwinsWaitFrozenAndWakeWithTheirTrigger) {
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_2"));
  for (int i = 0; i < 300 && !InteractPrompt::Player(); ++i) Frames(1);
  ASSERT_NE(InteractPrompt::Player(), nullptr);
  Frames(30);
  std::vector<CharacterEntity*> twins;
  for (const auto& r : BattleManager::entityList)
    if (CharacterEntity* c = r.Get(); c && (c->eid == 1021 || c->eid == 1022)) twins.push_back(c);
  ASSERT_EQ(twins.size(), 2u);
  for (CharacterEntity* t : twins) EXPECT_TRUE(t->isFrozen) << t->eid;
  eng::SceneObject* trigger = eng::Scene::FindByName("Story_FAST_BOSS_2");
  ASSERT_NE(trigger, nullptr);
  InteractPrompt::Player()->transform().SetPosition(trigger->transform.position() + eng::Vec3{1, 0.5f, 0});
  Frames(60);
  for (CharacterEntity* t : twins) EXPECT_FALSE(t->isFrozen) << t->eid;
  SCA_BOSS_Door* door = eng::Scene::FindFirst<SCA_BOSS_Door>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->boss.size(), 2u);
  EXPECT_TRUE(door->sceneObject()->IsActiveSelf());
}

TEST_F(StoryArenaTest, TheAngelOfDeathDescendsBeforeTheGrailOnceTheKingWasMet) {
  for (const bool metKing : {false, true}) {
    SCOPED_TRACE(metKing ? "the king met" : "the king never met");
    FlagSaveData::SetFlag("FAST_BOSS_3", metKing ? 1 : 0);
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_Chaos"));
    for (int i = 0; i < 300 && !InteractPrompt::Player(); ++i) Frames(1);
    ASSERT_NE(InteractPrompt::Player(), nullptr);
    Frames(30);
    eng::SceneObject* trigger = eng::Scene::FindByName("Story_FAST_BOSS_4");
    EXPECT_EQ(trigger != nullptr, metKing) << "the trigger stands only for a slot that met the king";
    if (!trigger) continue;
    InteractPrompt::Player()->transform().SetPosition(trigger->transform.position() + eng::Vec3{0, 0.5f, 0});
    Frames(30);
    eng::SceneObject* angel = eng::Scene::FindByName("DeathAnge_Boss(Clone)");
    ASSERT_NE(angel, nullptr);
    Frames(120);
    CharacterEntity* boss = angel->Get<CharacterEntity>();
    EXPECT_LE(boss->transform().position().y, trigger->transform.Find("BOSS_END_Pos")->position().y + 0.01f);
    EXPECT_EQ(log->Count("did not reach"), 0);
    EXPECT_TRUE(eng::Scene::FindFirst<SCA_BOSS_Door>()->sceneObject()->IsActiveSelf()) << "the grail is shut off";
  }
}

}  // namespace
