// The shuriken launcher in the test stage: what a throw costs, where it starts, what it deals,
// the treasure hit actions that change it, and bad shuriken data.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/battle_buff.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/config/configs.hpp"
#include "game/skills/action_bullet.hpp"
#include "tests/game/combat/player_fixture.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"

namespace combat_test {
namespace {

class ShotWorld : public PlayerWorld {
 protected:
  void Stage() {
    seen_.clear();
    player = StartPlayer({0, kFloorY + 0.1f, 0});
    ASSERT_NE(player, nullptr);
    treasures_test::WearHitActions({});
  }
  /// The shots thrown since the last call.
  std::vector<ActionBullet*> NewShots() {
    std::vector<ActionBullet*> out;
    for (ActionBullet* b : eng::Scene::FindAll<ActionBullet>())
      if (b->isRun && std::find(seen_.begin(), seen_.end(), b) == seen_.end()) out.push_back(b);
    for (ActionBullet* b : out) seen_.push_back(b);
    return out;
  }
  void GiveBuff(int id) {
    auto b = std::make_shared<BattleBuff>();
    b->id = id;
    b->duration = 10;
    player->entityData->Buffs().push_back(b);
  }
  void SetMp(float mp, float mpMax) {
    player->entityData->battleDatas.mpMax = mpMax;
    player->entityData->battleDatas.mp = mp;
  }
  static float ParaA(int hitAction) { return Configs::hitAction.Item(hitAction)->paraA; }

  CharacterEntity* player = nullptr;

 private:
  std::vector<ActionBullet*> seen_;
};

// A throw costs 1 MP unless the kind's free-shot buff stands; without MP nothing is thrown.
TEST_F(ShotWorld, FreeShotsAndTheMpCost) {
  struct Case {
    int bulletId;  // 0 and 2 are type 0, 1 is type 1
    int buff;
    float mp;
    bool thrown;
    float mpAfter;
  };
  const Case cases[] = {
      {0, 0, 0, false, 0},      {0, 400015, 0, true, 0},  {1, 400014, 0, true, 0},
      {1, 400015, 0, false, 0}, {0, 400014, 0, false, 0}, {2, 0, 2, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bulletId << " " << c.buff << " " << c.mp);
    Restart();
    Stage();
    SetMp(c.mp, 3);
    if (c.buff) GiveBuff(c.buff);
    player->shotCtrl->Shot(std::make_shared<BulletData>(c.bulletId, 0));
    EXPECT_EQ(NewShots().size(), c.thrown ? 1u : 0u);
    EXPECT_FLOAT_EQ(player->mp(), c.mpAfter);
  }
}

// The last shuriken (5040) and the first from a full stock (5041) hit harder, together on a
// stock of one.
TEST_F(ShotWorld, LastShurikenAndFullStockBonuses) {
  struct Case {
    float mp, mpMax;
    std::vector<int> ready;
    float factor;
  };
  const float a40 = ParaA(5040), a41 = ParaA(5041);
  const Case cases[] = {
      {1, 3, {5040}, 1 + a40}, {4, 4, {5041}, 1 + a41}, {1, 1, {5040, 5041}, 1 + a40 + a41},
      {2, 3, {5040}, 1},       {2, 3, {5041}, 1},       {3, 3, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mp << "/" << c.mpMax);
    Restart();
    Stage();
    SetMp(c.mp, c.mpMax);
    treasures_test::WearHitActions(c.ready);
    player->shotCtrl->Shot(player->bulletData);
    const std::vector<ActionBullet*> shots = NewShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0]->hitDmg, player->atk() * player->bulletData->pct() * c.factor);
  }
}

// bulletPos (-0.5, 1, 0) throws from half a unit ahead and 1 up, whichever way the thrower faces.
TEST_F(ShotWorld, TheMuzzleIsMirroredByTheFacing) {
  Stage();
  auto data = std::make_shared<BulletData>(0, 0);
  data->bulletPos = {-0.5f, 1, 0};
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    eng::Vec3 s = player->transform().localScale;
    s.x = std::fabs(s.x) * facing;
    player->transform().SetLocalScale(s);
    SetMp(3, 3);
    player->shotCtrl->Shot(data);
    const std::vector<ActionBullet*> shots = NewShots();
    ASSERT_EQ(shots.size(), 1u);
    const eng::Vec3 at = shots[0]->transform().position() - Pos(player);
    EXPECT_NEAR(at.x, 0.5f * facing, 1e-4f);
    EXPECT_NEAR(at.y, 1, 1e-4f);
    EXPECT_FLOAT_EQ(shots[0]->dir, facing > 0 ? 0 : 180);
    EXPECT_GT(shots[0]->transform().localScale.x * facing, 0);
  }
}

// Hit action 2006 adds a second shuriken behind the first, at its own damage factor; 2001 makes
// every shot pierce.
TEST_F(ShotWorld, SecondShurikenAndPiercing) {
  Stage();
  SetMp(3, 3);
  treasures_test::WearHitActions({2006, 2001});
  player->shotCtrl->Shot(player->bulletData);
  const std::vector<ActionBullet*> shots = NewShots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FLOAT_EQ(player->mp(), 2) << "one MP for both";
  const float base = player->atk() * player->bulletData->pct();
  EXPECT_FLOAT_EQ(shots[0]->hitDmg, base);
  EXPECT_FLOAT_EQ(shots[1]->hitDmg, base * ParaA(2006));
  const eng::Vec3 main = shots[0]->transform().position(), second = shots[1]->transform().position();
  // Facing right, the shift of -1.5 to -0.5 in x is turned to 0.5 to 1.5 ahead.
  EXPECT_GE(second.x - main.x, 0.5f - 1e-4f);
  EXPECT_LE(second.x - main.x, 1.5f + 1e-4f);
  EXPECT_LE(std::fabs(second.y - main.y), 0.5f + 1e-4f);
  for (ActionBullet* b : shots) EXPECT_TRUE(b->isJustMaxOnly);
}

// A monster throws without spending MP; the treasures of the player do not change its throw.
TEST_F(ShotWorld, MonstersThrowForNothing) {
  player = StartPlayer({0, kFloorY + 0.1f, 0}, {At("Enemy_Archer", {4, kFloorY + 0.1f, 0})});
  CharacterEntity* archer = Char(1);
  ASSERT_NE(archer, nullptr);
  treasures_test::WearHitActions({2006, 2001});
  archer->entityData->battleDatas.mp = 0;
  archer->shotCtrl->Shot(std::make_shared<BulletData>(0, 0));
  const std::vector<ActionBullet*> shots = NewShots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FALSE(shots[0]->isJustMaxOnly);
  EXPECT_FLOAT_EQ(shots[0]->hitDmg, archer->atk() * BulletData(0, 0).pct());
}

// Shuriken data without a row, a missing template and a template without a projectile are
// logged and throw nothing.
TEST_F(ShotWorld, BadShurikenDataIsLoggedAndThrowsNothing) {
  Stage();
  SetMp(3, 3);
  player->shotCtrl->Shot(std::make_shared<BulletData>(99, 0));
  EXPECT_TRUE(log->HasError("has no Bullets row"));
  EXPECT_EQ(player->shotCtrl->Shot("NoSuchShot", {}, 1, 0, 0, 1, 0, 1, true, nullptr, nullptr, nullptr), nullptr);
  EXPECT_TRUE(log->HasError("找不到预制件"));
  EXPECT_EQ(player->shotCtrl->Shot("SEF_Warp", {}, 1, 0, 0, 1, 0, 1, true, nullptr, nullptr, nullptr), nullptr);
  EXPECT_TRUE(log->HasError("has no ActionBullet"));
  player->shotCtrl->bulletData = nullptr;
  player->shotCtrl->Shot();
  EXPECT_TRUE(log->HasError("without shuriken data"));
  EXPECT_TRUE(NewShots().empty());
  Frames(2);
}

}  // namespace
}  // namespace combat_test
