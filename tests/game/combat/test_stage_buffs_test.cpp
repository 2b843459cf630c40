// The test stage's buff key (F11) with the shipped content: the effects come from the real
// templates, sit on the real models' anchors, and the player's stats change.
#include <string>

#include "game/combat/battle_buff.hpp"
#include "game/devtools/buff_demo_keys.hpp"
#include "game/windows/ui_tips_text.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

int EffectCount(const eng::Ref<eng::SceneObject>& anchor) {
  return anchor.IsAlive() ? anchor->transform.childCount() : 0;
}

TEST_F(TestStageWorld, TheBuffKeyPutsEffectsAndStatsOnThePlayerAndAMonster) {
  // The battle manager's set-up, then the stage's treasures once the player is switched on again.
  Seconds(0.2f);
  CharacterEntity* player = Char(0);
  CharacterEntity* monster = Char(1);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(monster, nullptr);
  const float atk = player->atk(), spd = player->speed();
  log->Clear();
  BuffDemoKeys::PutBuffs();
  Frames(2);
  EXPECT_FLOAT_EQ(player->atk(), atk * 1.2f);    // sword soul ATK(20%)
  EXPECT_FLOAT_EQ(player->speed(), spd * 1.3f);  // haste SPD(30%)
  EXPECT_TRUE(log->HasOrdinary("Buffs: ATK "));
  // Sword soul and iron wall both hang on the body, as one effect each.
  EXPECT_EQ(EffectCount(player->buffTrans), 2);
  ASSERT_TRUE(player->buffTrans.IsAlive());
  EXPECT_NE(player->buffTrans->transform.Find("EFT_Buff_SwordSoul(Clone)"), nullptr);
  EXPECT_EQ(EffectCount(monster->buffTrans), 1);  // poison
  EXPECT_EQ(EffectCount(monster->foot), 1);       // slow
  EXPECT_EQ(EffectCount(monster->head), 1);       // mark
  // The player's sword carries the white pass while the sword soul stands.
  eng::Transform* jianke = player->sceneObject()->transform.Find("Anime/jianke");
  ASSERT_NE(jianke, nullptr);
  EXPECT_EQ(jianke->sceneObject()->Get<eng::SpriteView>()->extraMaterials.size(), 1u);
  for (const auto& line : log->Lines())
    if (line.channel == eng::LogChannel::Error) ADD_FAILURE() << line.text;

  // All three player buffs run out within 8 s; their effects and the white pass go with them.
  Seconds(8.5f);
  EXPECT_EQ(EffectCount(player->buffTrans), 0);
  EXPECT_TRUE(jianke->sceneObject()->Get<eng::SpriteView>()->extraMaterials.empty());
  EXPECT_FLOAT_EQ(player->atk(), atk);
}

}  // namespace
}  // namespace combat_test
