// The people of "Level_0_ResetArea" as it ships: the story flag its first entry sets, the priest
// kept away until the shop's story, the mage shown by his timeline, the soul merchant's price and
// rewards (by scripted rolls: treasure or buff, and the rank at each threshold), facing the
// player, the assistant's lines, and the prompt re-arming after a window.
#include "game/levels/entity_npc.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/assets/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/game/levels/story_talk.hpp"
#include "tests/support/game_world.hpp"

namespace {

class NpcWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
    combat_test::LoadTemplateMap();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_0_ResetArea"));
    for (int i = 0; i < 120 && !InteractPrompt::Player(); ++i) Frames(1);
    ASSERT_NE(InteractPrompt::Player(), nullptr);
    // The first entry plays the shop keeper's introduction.
    ASSERT_TRUE(story_test::TalkThroughStory([this](int n) { Frames(n); }));
    Frames(30);
  }
  /// The NPC of `type`, shown or hidden, under the scene's "People".
  static EntityNpc* Npc(EntityNpc::NpcType type) {
    eng::SceneObject* people = eng::Scene::FindByName("People");
    EntityNpc* found = nullptr;
    if (people)
      people->Walk([&](eng::SceneObject& o) {
        if (EntityNpc* n = o.Get<EntityNpc>(); n && n->npcType == type && !found) found = n;
      });
    return found;
  }
  /// Puts the player on the floor at the NPC and lets the trigger see it.
  void StandAt(EntityNpc* npc, float dx = 0) {
    CharacterEntity* p = InteractPrompt::Player();
    const eng::Vec3 at = npc->sceneObject()->transform.position();
    p->transform().SetPosition({at.x + dx, at.y + 0.1f, 0});
    Frames(20);
  }
  static void PressInteract() {
    const auto it = GameInput::keyEventList.find(GameInput::interactKey()[0]);
    ASSERT_NE(it, GameInput::keyEventList.end()) << "the interact key is not bound";
    it->second.run();
  }
  static void SetSouls(int n) { AssetManager::AddAsset(AssetType::soul, n - AssetManager::GetAsset(AssetType::soul)); }
  static int Souls() { return AssetManager::GetAsset(AssetType::soul); }
};

TEST_F(NpcWorld, TheFirstEntrySetsTheShopsStoryAndThePriestStaysAwayForThisVisit) {
  EXPECT_TRUE(FlagSaveData::GetFlag("FAST_SHOP"));
  EXPECT_FALSE(FlagSaveData::GetFlag("Story_Priests")) << "that trigger needs the flag as the scene is made";
  EntityNpc* priest = Npc(EntityNpc::NpcType::Priests);
  ASSERT_NE(priest, nullptr);
  EXPECT_FALSE(priest->sceneObject()->IsActiveSelf()) << "made before the flag was set";
  EntityNpc* mage = Npc(EntityNpc::NpcType::StormMage);
  ASSERT_NE(mage, nullptr);
  EXPECT_TRUE(mage->sceneObject()->IsActiveInTree()) << "his timeline shows him again";
}

TEST_F(NpcWorld, TheSoulMerchantSellsForExactlyFiftySoulsAndNeverTurns) {
  EntityNpc* merchant = Npc(EntityNpc::NpcType::SoulItemShop);
  ASSERT_NE(merchant, nullptr);
  const float scale = merchant->sceneObject()->transform.localScale.x;
  SetSouls(49);
  StandAt(merchant, -0.5f);
  ASSERT_TRUE(merchant->isShow);
  PressInteract();
  EXPECT_EQ(Souls(), 49) << "too few souls: nothing happens";
  EXPECT_EQ(merchant->sceneObject()->transform.localScale.x, scale);

  // Draw after draw, exactly fifty buys, each paid: a treasure at the reward place or, else, a buff.
  int treasures = 0;
  for (int i = 0; i < 20; ++i) {
    SetSouls(50);
    const std::size_t lying = eng::Scene::FindAll<TreasuresEntity>().size();
    PressInteract();
    EXPECT_EQ(Souls(), 0);
    if (eng::Scene::FindAll<TreasuresEntity>().size() > lying) ++treasures;
    Frames(1);
  }
  EXPECT_GT(treasures, 0);
  EXPECT_LT(treasures, 20) << "some draws give a buff";
  EXPECT_FALSE(InteractPrompt::Player()->GetBuffList().empty());
}

// The merchant's rolls as the test scripts them, in order.
std::deque<int> scriptedRolls;
int ScriptedRoll(int a, int b) {
  if (scriptedRolls.empty()) return a;
  const int v = scriptedRolls.front();
  scriptedRolls.pop_front();
  EXPECT_TRUE(v >= a && v < b) << v << " outside [" << a << ", " << b << ")";
  return v;
}

TEST_F(NpcWorld, TheSoulMerchantsRollsDecideTreasureOrBuffAndTheRank) {
  EntityNpc* merchant = Npc(EntityNpc::NpcType::SoulItemShop);
  ASSERT_NE(merchant, nullptr);
  StandAt(merchant, -0.5f);
  struct Case {
    int first, second;  // the treasure-or-buff roll, then the rank roll or the buff's index
    int rank;           // -1: a buff
    int buff;
  };
  const Case cases[] = {
      {0, 0, 3, 0},   {69, 50, 3, 0}, {69, 51, 4, 0},       {69, 70, 4, 0},
      {69, 71, 5, 0}, {0, 99, 5, 0},  {70, 0, -1, 1000001}, {99, 3, -1, 1000004},
  };
  struct Restore {
    decltype(EntityNpc::roll) was = EntityNpc::roll;
    ~Restore() { EntityNpc::roll = was; }
  } restore;
  EntityNpc::roll = &ScriptedRoll;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rolls " << c.first << ", " << c.second);
    scriptedRolls = {c.first, c.second};
    SetSouls(50);
    std::vector<TreasuresEntity*> before = eng::Scene::FindAll<TreasuresEntity>();
    InteractPrompt::Player()->GetBuffList().clear();
    PressInteract();
    EXPECT_TRUE(scriptedRolls.empty());
    EXPECT_EQ(Souls(), 0);
    std::vector<TreasuresEntity*> given;
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (std::find(before.begin(), before.end(), t) == before.end()) given.push_back(t);
    const auto& buffs = InteractPrompt::Player()->GetBuffList();
    if (c.rank >= 0) {
      ASSERT_EQ(given.size(), 1u);
      ASSERT_NE(given[0]->treasuresData, nullptr);
      EXPECT_EQ(given[0]->treasuresData->lv, c.rank);
      EXPECT_FALSE(given[0]->isGoods);
      EXPECT_TRUE(buffs.empty());
    } else {
      EXPECT_TRUE(given.empty());
      ASSERT_EQ(buffs.Count(), 1);
      EXPECT_EQ(buffs[0]->id, c.buff);
    }
    Frames(1);
  }
}

TEST_F(NpcWorld, TheAssistantTalksInTurnFacesThePlayerAndJumpingDoesNothing) {
  EntityNpc* assistant = Npc(EntityNpc::NpcType::Shop);
  ASSERT_NE(assistant, nullptr);
  StandAt(assistant, -0.5f);
  EXPECT_LT(assistant->sceneObject()->transform.localScale.x, 0) << "the player stands to his left";
  for (int i = 0; i < 5; ++i) PressInteract();
  EXPECT_EQ(assistant->talkIndex, 1) << "four lines and round again";
  StandAt(assistant, 0.5f);
  EXPECT_GT(assistant->sceneObject()->transform.localScale.x, 0);
  // In the air nothing happens, and the prompt stays armed.
  InteractPrompt::Player()->transform().SetPosition(assistant->sceneObject()->transform.position() +
                                                    eng::Vec3{0.5f, 1.2f, 0});
  Frames(2);  // a fixed step, whatever the frames before, so the feet leave the floor
  PressInteract();
  EXPECT_EQ(assistant->talkIndex, 1);
  EXPECT_TRUE(assistant->isShow);
}

TEST_F(NpcWorld, TheMagesTreeClosesAndThePromptComesBackWithOneBinding) {
  EntityNpc* mage = Npc(EntityNpc::NpcType::StormMage);
  ASSERT_NE(mage, nullptr);
  StandAt(mage, -0.5f);
  PressInteract();
  Frames(2);
  EXPECT_TRUE(UIManager::windows.Contains("UI_TalentTree"));
  EXPECT_EQ(GameInput::keyEventList.count(GameInput::interactKey()[0]), 0u) << "unbound while the window is open";
  UIManager::CloseLastWindow(true);
  Frames(600);  // ten seconds at the mage
  EXPECT_TRUE(mage->isShow);
  EXPECT_EQ(GameInput::keyEventList.count(GameInput::interactKey()[0]), 1u);
}

}  // namespace
