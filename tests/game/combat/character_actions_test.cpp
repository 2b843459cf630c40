// Character actions in the test stage: the buffered melee attack and its speeds, the throw
// animations, player and monster casts, and the player's warp.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/combat/state_controller.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/windows/ui_guide.hpp"
#include "tests/game/combat/player_fixture.hpp"
#include "tests/support/talents.hpp"

namespace combat_test {
namespace {

class ActionsTest : public PlayerWorld {
 protected:
  static float AnimSpeed(const CharacterEntity* c) { return c->stateCtrl->animator.front()->speed; }
  /// A player skill over a copy of TreasuresSkill row 1001 with another id and animation name.
  static std::shared_ptr<SkillBase> SkillAs(int id, const std::string& animeName) {
    auto row = std::make_shared<CFGName::TreasuresSkill>(*Configs::treasuresSkill.Item(1001));
    row->id = id;
    row->animeName = animeName;
    return std::make_shared<SkillBase>(row, 0);
  }
  static void Stun(CharacterEntity* c) {
    auto b = std::make_shared<BattleBuff>();
    b->id = 1;
    b->datas = {"VTGO"};
    b->duration = 10;
    c->entityData->Buffs().Add(b);
  }
};

TEST_F(ActionsTest, AttackBuffersThePressAndSwingsAMomentLater) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  p->Attack();
  EXPECT_FLOAT_EQ(p->attackKeyDownTime, 0.2f);
  EXPECT_FALSE(p->isAttack);  // 0.01 s later, at the next fixed step
  Frames(2);
  EXPECT_TRUE(p->isAttack);
  EXPECT_EQ(p->state(), "Attack");
  // A press during the swing only renews the buffer.
  Frames(3);
  EXPECT_LT(p->attackKeyDownTime, 0.2f);
  const std::size_t queued = GameManager::actionList().size();
  p->Attack();
  EXPECT_FLOAT_EQ(p->attackKeyDownTime, 0.2f);
  EXPECT_EQ(GameManager::actionList().size(), queued);

  // Refused while dead, stunned or clinging to a wall: not even buffered.
  struct Case {
    const char* why;
    std::function<void(CharacterEntity*)> make;
  };
  const Case refusals[] = {{"dead", [](CharacterEntity* c) { c->isDeath = true; }},
                           {"stunned", [](CharacterEntity* c) { Stun(c); }},
                           {"clinging", [](CharacterEntity* c) { c->rigidbodyCtrl->isSide = true; }}};
  for (const Case& r : refusals) {
    SCOPED_TRACE(r.why);
    Restart();
    CharacterEntity* c = StartPlayer({0, kFloorY + 0.05f});
    r.make(c);
    c->Attack();
    EXPECT_EQ(c->attackKeyDownTime, 0);
    Frames(2);
    EXPECT_FALSE(c->isAttack);
  }
}

// The player swings at 1 + talent 201; monsters at 0.65 at every difficulty (on 5 and up the
// 1.75 set first is replaced at once, as designed).
TEST_F(ActionsTest, AttackSpeedOfPlayerAndMonsters) {
  struct Case {
    bool player;
    float talent201;
    int difficulty;
    float speed;
  };
  const Case cases[] = {
      {true, 0, 0, 1}, {true, 0.5f, 0, 1.5f}, {false, 0.5f, 0, 0.65f}, {false, 0, 4, 0.65f}, {false, 0, 5, 0.65f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.player ? "player" : "monster") + " talent 201 " + std::to_string(c.talent201) +
                 " difficulty " + std::to_string(c.difficulty));
    Restart();
    StartPlayer({-3, kFloorY + 0.05f}, {At("Enemy_Slime", {3, kFloorY})});
    testing_support::SetTalents({{201, c.talent201}});
    UserSaveData::body->gameBalance(c.difficulty);
    CharacterEntity* who = Char(c.player ? 0 : 1);
    who->Attack();
    Frames(2);
    EXPECT_EQ(who->state(), "Attack");
    EXPECT_FLOAT_EQ(AnimSpeed(who), c.speed);
  }
}

TEST_F(ActionsTest, ThrowsAlternateTheirAnimationsAndNeedAShuriken) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  auto endThrow = [&] {
    p->isShot = false;
    p->SetState("");
  };
  ASSERT_GT(p->mp(), 0);
  p->Shot(nullptr);
  EXPECT_EQ(p->state(), "Shot_A");
  EXPECT_TRUE(p->isShot);
  p->Shot(nullptr);  // already throwing
  EXPECT_EQ(p->shotCount, 1);
  endThrow();
  p->Shot(nullptr);
  EXPECT_EQ(p->state(), "Shot_B");
  endThrow();
  p->isRun = 2;  // running
  p->Shot(nullptr);
  EXPECT_EQ(p->state(), "ShotRun_A");
  endThrow();

  // The animation speed follows the throw-speed attribute of the shuriken's kind: 6 for type 0.
  TreasuresManager::treasuresAttr().SetAttr(6, 0.5f);
  TreasuresManager::treasuresAttr().SetAttr(11, 0.25f);
  p->isRun = 0;
  p->Shot(nullptr);
  EXPECT_FLOAT_EQ(AnimSpeed(p), 1.5f);
  endThrow();
  p->bulletData = std::make_shared<BulletData>(1, 0);  // a type-1 shuriken
  p->Shot(nullptr);
  EXPECT_FLOAT_EQ(AnimSpeed(p), 1.25f);
  endThrow();

  // The release hands the shuriken data to the launcher, which spends one from the stock.
  const float mp = p->mp();
  p->ShotBullet();
  EXPECT_FLOAT_EQ(p->mp(), mp - 1);
  EXPECT_EQ(p->shotCtrl->bulletData, p->bulletData);

  // With no shuriken left nothing plays; the HUD is told.
  p->entityData->battleDatas.mp = 0;
  p->Shot(nullptr);
  EXPECT_FALSE(p->isShot);
  EXPECT_EQ(p->state(), "Stand");
  EXPECT_TRUE(UIHelper::Shake::dataList().empty()) << "an empty stock shakes nothing on the HUD";
}

TEST_F(ActionsTest, APlayerCastPlaysTheSkillsAnimationWithoutControl) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  struct Case {
    int id;
    std::string animeName;
    std::string state;
  };
  const Case cases[] = {{1500, "", "MuJi"}, {2000, "", "MuJi"}, {2500, "", "NinJutsu"}, {1001, "NinJutsu", "NinJutsu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("skill " + std::to_string(c.id) + " \"" + c.animeName + "\"");
    auto& rb = *p->rigidbodyCtrl;
    rb.isCanCtrl = rb.jumpFast = rb.isJump = true;
    auto skill = SkillAs(c.id, c.animeName);
    p->CastSkill(skill);
    EXPECT_EQ(p->state(), c.state);
    EXPECT_EQ(p->castSkill, skill);
    EXPECT_TRUE(p->isCast);
    EXPECT_TRUE(p->isAttack);
    EXPECT_FALSE(rb.isCanCtrl);
    EXPECT_FALSE(rb.jumpFast);
    EXPECT_FALSE(rb.isJump);
    p->CastEnd();
  }
}

// A monster cast: "Skill_" and the index plus one, its skill id remembered, and the row's
// skillStoic entry deciding whether it flinches until CastEnd restores the template value.
TEST_F(ActionsTest, AMonsterCastPlaysItsSkillStateAndFlinchesByItsRow) {
  StartPlayer({-3, kFloorY + 0.05f}, {At("Enemy_Slime", {3, kFloorY})});
  CharacterEntity* slime = Char(1);
  ASSERT_NE(slime, nullptr);
  ASSERT_FALSE(slime->entityData->skillList.empty());
  // The shipped slime row says skillStoic [false]; a copy of the table saying true makes the
  // slime stoic while it casts.
  for (bool stoic : {false, true}) {
    SCOPED_TRACE(stoic ? "stoic cast" : "flinching cast");
    std::filesystem::path root;
    if (stoic) {
      root = testing_support::MakeTempDir("ashblade-stoic-");
      std::ifstream in("assets/Config/Char/EnemyData.json");
      std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::size_t at = table.find("\"skillStoic\": [false]"); at != std::string::npos;
           at = table.find("\"skillStoic\": [false]", at))
        table.replace(at, 21, "\"skillStoic\": [true] ");
      std::filesystem::create_directories(root / "Config/Char");
      std::ofstream(root / "Config/Char/EnemyData.json") << table;
      auto roots = eng::Assets::Roots();
      roots.insert(roots.begin(), root);
      eng::Assets::SetRoots(roots);
      Configs::Clear();
    }
    slime->CastSkill(0);
    EXPECT_EQ(slime->state(), "Skill_1");
    EXPECT_EQ(slime->castSkillID, slime->entityData->skillList[0]->id());
    EXPECT_EQ(slime->isStoic, stoic);
    EXPECT_TRUE(slime->isCast && slime->isAttack);
    EXPECT_FALSE(slime->rigidbodyCtrl->isCanCtrl);
    slime->CastEnd();
    EXPECT_FALSE(slime->isCast);
    EXPECT_EQ(slime->isStoic, slime->_isStoic);
    EXPECT_EQ(slime->state(), "Stand");
    if (stoic) {
      eng::Assets::SetRoots({});
      Configs::Clear();
      std::filesystem::remove_all(root);
    }
  }
  // An index past the skill list is logged.
  slime->CastSkill(5);
  EXPECT_TRUE(log->HasError("no skill at index 5 to cast"));
}

TEST_F(ActionsTest, AWarpMovesThePlayerWithTheRuneAndTheGuidesHint) {
  CharacterEntity* p = StartPlayer({0, kFloorY + 0.05f});
  ASSERT_NE(ObjectPool::Instantiate("UI_Guide"), nullptr);
  UI_Guide* guide = UI_Guide::instance();
  ASSERT_TRUE(guide && guide->textUI.Get());
  std::vector<std::string> hints;
  for (int id = 200011; id <= 200014; ++id) hints.push_back(CFG_Text::GetText(id));
  eng::Random::Seed(7);
  for (int i = 0; i < 20; ++i) {
    guide->textUI->SetText("");
    p->Warp({2, kFloorY, 0}, true);
    EXPECT_EQ(Pos(p), (eng::Vec3{2, kFloorY + 0.2f, 0}));
    EXPECT_FALSE(p->rigidbodyCtrl->isCanCtrl);
    EXPECT_EQ(p->state(), "Warp");
    EXPECT_NE(std::find(hints.begin(), hints.end(), guide->textUI->text()), hints.end()) << guide->textUI->text();
  }
  guide->textUI->SetText("");
  p->Warp({-2, kFloorY, 0}, false);
  EXPECT_EQ(guide->textUI->text(), "") << "a warp without the guide shows no hint";
  // Each warp leaves its rune where the player arrives.
  int runesThere = 0;
  eng::Scene::ForEachActiveObject([&](eng::SceneObject& o) {
    if (o.name == "SEF_Warp(Clone)" && o.transform.position() == eng::Vec3{-2, kFloorY + 0.2f, 0}) ++runesThere;
    return false;
  });
  EXPECT_EQ(runesThere, 1);
  Seconds(0.3f);
  EXPECT_TRUE(p->rigidbodyCtrl->isCanCtrl);
  EXPECT_EQ(p->state(), "Stand");
}

}  // namespace
}  // namespace combat_test
