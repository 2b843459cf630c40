// Animation events and the melee hit box in the test stage: the combo's factors and advance,
// one hit per enemy and swing, the hit sounds, the weapon effects, the wind-up warning, the
// event sounds' hearing range, the casts released by events and the sword storm's relay.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/config/configs.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/skills/skill_base.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "tests/game/combat/player_fixture.hpp"
#include "tests/game/treasures/worn_hit_actions.hpp"
#include "tests/support/talents.hpp"

namespace combat_test {
namespace {

class AnimeEventTest : public PlayerWorld {
 protected:
  /// The player at x 0 facing right with slimes on the floor at the given x, every one of them
  /// set up and standing.
  void Stage(const std::vector<float>& slimeX) {
    std::vector<TestStageSpawn> others;
    others.reserve(slimeX.size());
    for (float x : slimeX) others.push_back(At("Enemy_Slime", {x, kFloorY + 0.05f}));
    StageWith(std::move(others));
  }
  /// The same with any other characters.
  void StageWith(std::vector<TestStageSpawn> others) {
    player = StartPlayer({0, kFloorY + 0.05f}, std::move(others));
    ASSERT_NE(player, nullptr);
    receiver = Receiver(player);
    weapon = Weapon(player);
    ASSERT_TRUE(receiver && weapon);
  }
  CharacterEntity* Monster(std::size_t i) const { return Char(i + 1); }
  /// Playing sources of the player's that sound the clip `name`.
  int Playing(const std::string& name) const {
    int n = 0;
    for (auto* s : player->sceneObject()->GetAll<eng::SoundSource>())
      if (s->IsPlaying() && s->clip() && s->clip()->name == name) ++n;
    return n;
  }
  static eng::Collider& BodyOf(CharacterEntity* c) { return *c->sceneObject()->Get<eng::BoxCollider>(); }
  /// A swing the way the clips start one: the character attacks, the event arms the hit box.
  void Swing(int step) {
    player->isAttack = true;
    receiver->attackCount = step;
    receiver->ActStart("Attack");
  }

  CharacterEntity* player = nullptr;
  AnimeEventReceiver* receiver = nullptr;
  WeaponHit* weapon = nullptr;
};

TEST_F(AnimeEventTest, ReceiversFindTheirPartsOnEveryCharacter) {
  StageWith({At("Enemy_Slime", {3, kFloorY}), At("Enemy_Archer", {5, kFloorY}), At("Enemy_Bat", {-5, 2})});
  for (std::size_t i = 0; i < 4; ++i) {
    CharacterEntity* c = Char(i);
    ASSERT_NE(c, nullptr);
    SCOPED_TRACE(c->sceneObject()->name);
    AnimeEventReceiver* r = Receiver(c);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->entity.Get(), c);
    EXPECT_EQ(r->weaponHit.Get(), Weapon(c));
    ASSERT_TRUE(r->weaponRoot.IsAlive());
    EXPECT_EQ(r->weaponRoot->name, "WeaponRoot");
    EXPECT_FALSE(r->weaponRoot->IsActiveSelf());
    EXPECT_EQ(r->redayPoint->name, "RedayPoint");
    EXPECT_EQ(Weapon(c)->sceneObject()->layer, 0);  // whatever the character's own layer
    EXPECT_FALSE(Weapon(c)->atkPolygonList.empty());
    EXPECT_TRUE(Weapon(c)->sceneObject()->Get<eng::PolygonCollider>()->isTrigger);
  }
  EXPECT_EQ(Weapon(Char(0))->atkPolygonList.size(), 3u);
  for (const auto& line : log->Lines()) EXPECT_NE(line.channel, eng::LogChannel::Error) << line.text;
}

// The swing factors per combo step, talent 203 adding to the second; the hit box arms itself
// with them and the weapon shows for the swing.
TEST_F(AnimeEventTest, EachComboStepArmsTheHitBoxWithItsFactor) {
  Stage({});
  struct Case {
    int step;
    float talent203;
    float factor;
  };
  const Case cases[] = {{0, 0, 1.0f}, {1, 0, 1.55f}, {2, 0, 2.25f}, {1, 0.2f, 1.75f}, {0, 0.2f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " talent 203 " + std::to_string(c.talent203));
    testing_support::SetTalents({{203, c.talent203}});
    player->isShot = player->isAtkReday = true;
    Swing(c.step);
    EXPECT_FLOAT_EQ(weapon->dmgPct, c.factor);
    EXPECT_EQ(weapon->self.Get(), player);
    EXPECT_TRUE(receiver->weaponRoot->IsActiveSelf());
    EXPECT_FALSE(player->isShot);
    EXPECT_FALSE(player->isAtkReday);
  }
  // Once the character stops attacking the next fixed step hides the weapon again.
  player->isAttack = false;
  Frames(2);
  EXPECT_FALSE(receiver->weaponRoot->IsActiveSelf());
}

// An enemy that stays in the hit box is hit once per swing; re-arming (a new swing, "initWP",
// SetDMGPct) lets it be hit again, a new outline alone does not.
TEST_F(AnimeEventTest, AnEnemyInsideTheHitBoxIsHitOncePerSwing) {
  Stage({0.6f});
  CharacterEntity* slime = Monster(0);
  ASSERT_NE(slime, nullptr);
  slime->entityData->battleDatas.hp = slime->entityData->battleDatas.hpMax = 1000;
  const float hit = std::round(Melee(player->atk()));
  auto hits = [&] { return (1000 - slime->hp()) / hit; };
  auto keepClose = [&] { slime->transform().SetPosition({0.6f, kFloorY, 0}); };

  Swing(0);
  Frames(12);
  EXPECT_FLOAT_EQ(hits(), 1);
  keepClose();
  receiver->ChangeWeaponPolygon(1);
  Frames(12);
  EXPECT_FLOAT_EQ(hits(), 1) << "a new outline keeps the swing's hit list";
  EXPECT_EQ(weapon->sceneObject()->Get<eng::PolygonCollider>()->points, weapon->atkPolygonList[1].posArray);

  struct Rearm {
    const char* how;
    std::function<void()> run;
    float factor;
  };
  const Rearm rearms[] = {{"initWP", [&] { receiver->ActStart("initWP"); }, 1},
                          {"SetDMGPct", [&] { receiver->SetDMGPct(2); }, 2},
                          {"a new swing", [&] { Swing(0); }, 1}};
  float expected = 1;
  for (const Rearm& r : rearms) {
    SCOPED_TRACE(r.how);
    keepClose();
    slime->invincibleTime = 0;
    r.run();
    Frames(12);
    expected += std::round(Melee(player->atk() * r.factor)) / hit;
    EXPECT_FLOAT_EQ(hits(), expected);
  }
}

// The rules of one trigger report: only enemies tagged as characters, each once per swing;
// the hit sound of the step plays for every hit of a first swing and once for a later step.
TEST_F(AnimeEventTest, HitsTakeEnemiesOnceAndSoundByComboStep) {
  // The ally is a second player-side character (a slime on the player's team).
  StageWith({At("Enemy_Slime", {3, kFloorY}), At("Enemy_Slime", {4.5f, kFloorY}), At("Enemy_Slime", {6, kFloorY}),
             At("Enemy_Slime", {-3, kFloorY}, "Team1")});
  CharacterEntity* ally = Char(1);  // Team1 is set up before Team2
  ASSERT_TRUE(ally && !ally->isEnemy(*player));
  std::vector<CharacterEntity*> slimes{Char(2), Char(3), Char(4)};
  for (CharacterEntity* s : slimes) s->entityData->battleDatas.hp = s->entityData->battleDatas.hpMax = 1000;

  Swing(0);
  for (CharacterEntity* s : slimes) weapon->Hit(BodyOf(s));
  weapon->Hit(BodyOf(ally));
  weapon->Hit(*player->rigidbodyCtrl->footSensor->sceneObject()->Get<eng::BoxCollider>());  // untagged
  weapon->Hit(BodyOf(slimes[0]));                                                           // again
  for (CharacterEntity* s : slimes) EXPECT_FLOAT_EQ(s->hp(), 1000 - std::round(Melee(player->atk())));
  EXPECT_EQ(ally->hp(), ally->hpMax());
  EXPECT_EQ(weapon->hitList.size(), 3u);
  EXPECT_EQ(Playing("攻击1_命中"), 3);
  EXPECT_EQ(weapon->lastIndex, 1);

  for (CharacterEntity* s : slimes) s->invincibleTime = 0;
  Swing(1);
  for (CharacterEntity* s : slimes) weapon->Hit(BodyOf(s));
  EXPECT_EQ(Playing("攻击2_命中"), 1);
  EXPECT_EQ(weapon->lastIndex, 2);

  // A shield facing the player turns a swing back; with talent 205 the swing strikes from no
  // point, so it lands.
  for (float talent205 : {0.0f, 1.0f}) {
    SCOPED_TRACE("talent 205 " + std::to_string(talent205));
    testing_support::SetTalents({{205, talent205}});
    CharacterEntity* shield = slimes[2];
    shield->isShield = true;
    shield->Rotation(90, true);
    shield->invincibleTime = 0;
    const float before = shield->hp();
    Swing(0);
    weapon->Hit(BodyOf(shield));
    EXPECT_EQ(shield->hp() < before, talent205 > 0);
  }

  // Talent 204 counts the third swing's hits toward unbalancing.
  testing_support::SetTalents({{204, 2}});
  for (CharacterEntity* s : slimes) s->invincibleTime = 0;
  Swing(2);
  weapon->Hit(BodyOf(slimes[0]));
  EXPECT_EQ(slimes[0]->unbalanceHitCount, 1);
  Swing(1);
  weapon->Hit(BodyOf(slimes[1]));
  EXPECT_EQ(slimes[1]->unbalanceHitCount, 0) << "only the third swing counts";
}

TEST_F(AnimeEventTest, NextAttackAdvancesTheComboWhileAttackIsHeld) {
  Stage({});
  struct Case {
    int step;
    bool held;
    float talent201;
    int nextStep;
    std::string state;  // "" unchanged
    float lunge;
  };
  const Case cases[] = {
      {0, true, 0, 1, "Attack_2", 0.5f},  {1, true, 0, 2, "Attack_3", 0.5f}, {2, true, 0, 2, "", 0.5f},
      {2, true, 0.5f, 0, "Attack", 0.5f}, {0, false, 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + (c.held ? " held" : " not held") + " talent 201 " +
                 std::to_string(c.talent201));
    testing_support::SetTalents({{201, c.talent201}});
    player->transform().SetPosition({0, kFloorY, 0});
    player->SetState("Attack_3");
    receiver->attackCount = c.step;
    GameInput::SetState(GameInput::attackKey(), c.held ? GameInput::kHeld : GameInput::kIdle);
    receiver->ActStart("NextAttack");
    EXPECT_EQ(receiver->attackCount, c.nextStep);
    EXPECT_EQ(player->state(), c.state.empty() ? "Attack_3" : c.state);
    EXPECT_NEAR(Pos(player).x, c.lunge, 1e-4f);
  }
  // Facing left the lunge goes left.
  player->Rotation(90, true);
  player->transform().SetPosition({0, kFloorY, 0});
  receiver->attackCount = 0;
  GameInput::SetState(GameInput::attackKey(), GameInput::kHeld);
  receiver->ActStart("NextAttack");
  EXPECT_NEAR(Pos(player).x, -0.5f, 1e-4f);
}

TEST_F(AnimeEventTest, EndEventsPutTheCharacterBack) {
  Stage({});
  auto& rb = *player->rigidbodyCtrl;
  struct Case {
    const char* name;
    bool attack, shot, atkReday, cast, control;
    int attackCount;
  };
  // What is left after each end event, from a character swinging, throwing, warned and casting.
  const Case cases[] = {
      {"Attack", false, false, false, false, true, 0},   {"Shot", false, false, true, true, false, 2},
      {"DropAttack", false, true, true, true, false, 2}, {"Cast", false, false, false, false, true, 2},
      {"AtkReday", true, true, false, true, false, 2},   {"Nothing", true, true, true, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->SetState("Attack_3");
    player->isAttack = player->isShot = player->isAtkReday = player->isCast = true;
    rb.isCanCtrl = false;
    receiver->attackCount = 2;
    receiver->weaponRoot->SetActive(true);
    receiver->ActEnd(c.name);
    EXPECT_EQ(player->isAttack, c.attack);
    EXPECT_EQ(player->isShot, c.shot);
    EXPECT_EQ(player->isAtkReday, c.atkReday);
    EXPECT_EQ(player->isCast, c.cast);
    EXPECT_EQ(rb.isCanCtrl, c.control);
    EXPECT_EQ(receiver->attackCount, c.attackCount);
    const bool stands = std::string(c.name) != "AtkReday" && std::string(c.name) != "Nothing";
    EXPECT_EQ(player->state(), stands ? "Stand" : "Attack_3");
    EXPECT_EQ(receiver->weaponRoot->IsActiveSelf(), std::string(c.name) != "Attack");
  }
}

TEST_F(AnimeEventTest, WindUpShotAndMovementFlags) {
  Stage({});
  receiver->ActStart("AtkReday");
  EXPECT_TRUE(player->isAtkReday);
  eng::SceneObject* warning = receiver->redayPoint->transform.Find("EFT_AtkReday_Point(Clone)")
                                  ? receiver->redayPoint->transform.Find("EFT_AtkReday_Point(Clone)")->sceneObject()
                                  : nullptr;
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->transform.localPosition, eng::Vec3{});
  EXPECT_EQ(Playing("攻击预警"), 1);

  player->isAttack = true;
  receiver->attackShake = 2;
  CameraController::instance()->shakeV = 0;
  const std::size_t shots = eng::Scene::FindAll<ActionBullet>().size();
  receiver->ActStart("Shot");
  EXPECT_FALSE(player->isAtkReday);
  EXPECT_FALSE(player->isAttack);
  EXPECT_EQ(eng::Scene::FindAll<ActionBullet>().size(), shots + 1);
  EXPECT_EQ(player->shotCtrl->bulletData, player->bulletData);
  EXPECT_FLOAT_EQ(CameraController::instance()->shakeV, 0.5f);

  receiver->OnFloat(1);
  EXPECT_TRUE(player->rigidbodyCtrl->isFloat);
  receiver->OnFloat(0);
  EXPECT_FALSE(player->rigidbodyCtrl->isFloat);
  receiver->OnCollider(0);
  EXPECT_FALSE(player->transform().Find("Foot")->sceneObject()->IsActiveSelf());
  EXPECT_FALSE(player->transform().Find("Body")->sceneObject()->IsActiveSelf());
  for (auto& c : player->selfColliders) EXPECT_FALSE(c->IsEnabled());
  receiver->OnCollider(1);
  EXPECT_TRUE(player->transform().Find("Foot")->sceneObject()->IsActiveSelf());
  for (auto& c : player->selfColliders) EXPECT_TRUE(c->IsEnabled());
  receiver->SetInvincibleTime(0.75f);
  EXPECT_FLOAT_EQ(player->invincibleTime, 0.75f);

  // The first swing with talent 202 throws a free shuriken at the talent's factor.
  testing_support::SetTalents({{202, 0.4f}});
  const float mp = player->mp();
  Swing(0);
  const std::vector<ActionBullet*> flying = eng::Scene::FindAll<ActionBullet>();
  ASSERT_EQ(flying.size(), shots + 2);
  EXPECT_FLOAT_EQ(flying.back()->hitDmg, player->atk() * player->bulletData->pct() * 0.4f);
  EXPECT_FALSE(flying.back()->isRunKunai);
  EXPECT_FLOAT_EQ(player->mp(), mp);
}

// A monster's event sounds reach only a player within 20 units; the player's always play.
TEST_F(AnimeEventTest, EventSoundsOfFarMonstersAreSilent) {
  Stage({3, 10});
  Frames(2);
  CharacterEntity* near = Monster(0);
  CharacterEntity* far = Monster(1);
  player->transform().SetPosition({-15, kFloorY, 0});  // 18 and 25 units away
  auto sounding = [](CharacterEntity* c) {
    int n = 0;
    for (auto* s : c->sceneObject()->GetAll<eng::SoundSource>())
      if (s->IsPlaying() && s->clip() && s->clip()->name == "攻击预警") ++n;
    return n;
  };
  Receiver(near)->PlayEFTAudio("攻击预警");
  Receiver(far)->PlayEFTAudio("攻击预警");
  receiver->PlayEFTAudio("攻击预警");
  EXPECT_EQ(sounding(near), 1);
  EXPECT_EQ(sounding(far), 0);
  EXPECT_EQ(sounding(player), 1);
}

TEST_F(AnimeEventTest, WeaponEffectsComeFromTheWeaponRowAndStayBesideTheCharacter) {
  Stage({});
  struct Case {
    int index;
    bool facingRight;
    const char* name;
    eng::Vec3 offset;  // the row's position for that effect
  };
  const Case cases[] = {{0, true, "SEF_Slash_1(Clone)", {0.6f, 0.3f, 0}},
                        {1, true, "SEF_Slash_2(Clone)", {0.6f, 0.3f, 0}},
                        {2, false, "SEF_Slash_3(Clone)", {0.8f, 0.2f, 0}},
                        {0, false, "SEF_Slash_1(Clone)", {0.6f, 0.3f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(c.facingRight ? " facing right" : " facing left"));
    player->Rotation(c.facingRight ? 270 : 90, true);
    player->isAttack = true;
    receiver->ShowEFT(c.index);  // any index but 100 is a weapon effect
    eng::Transform* eft = player->transform().Find(c.name);
    ASSERT_NE(eft, nullptr);
    EXPECT_EQ(eft->parent(), &player->transform());
    EXPECT_GT(eft->localScale.x, 0);
    // Placed from the weapon, mirrored with the character.
    const eng::Vec3 expect = Pos(player) + eng::Vec3{c.facingRight ? c.offset.x : -c.offset.x, c.offset.y, 0};
    EXPECT_NEAR(eft->position().x, expect.x, 1e-4f);
    EXPECT_NEAR(eft->position().y, expect.y, 1e-4f);
    ObjectPool::Return(eft->sceneObject());
  }
  // Effects go back to the pool once their particles are done.
  receiver->WeaponLogic(0);
  ASSERT_NE(player->transform().Find("SEF_Slash_1(Clone)"), nullptr);
  Seconds(1);
  EXPECT_EQ(player->transform().Find("SEF_Slash_1(Clone)"), nullptr);

  // Broken content is logged and nothing is shown: an index without an effect, no weapon row.
  receiver->WeaponLogic(3);
  EXPECT_TRUE(log->HasError("Weapon: no swing effect 3 in row 0"));
  auto root = testing_support::MakeTempDir("ashblade-weapon-");
  std::filesystem::create_directories(root / "Config/Treasures");
  std::ofstream(root / "Config/Treasures/Weapon.json") << "{}";
  auto roots = eng::Assets::Roots();
  roots.insert(roots.begin(), root);
  eng::Assets::SetRoots(roots);
  Configs::Clear();
  receiver->WeaponLogic(0);
  EXPECT_TRUE(log->HasError("Weapon: no row 0 for the swing effects of PlayerChar"));
  EXPECT_EQ(player->transform().Find("SEF_Slash_1(Clone)"), nullptr);
  eng::Assets::SetRoots({});
  Configs::Clear();
  std::filesystem::remove_all(root);
}

// The shot-slash flourish: the last shuriken with hit action 5040, a full stock with 5041.
TEST_F(AnimeEventTest, TheShotSlashShowsOnTheLastShurikenOrAFullStock) {
  Stage({});
  struct Case {
    float mp, mpMax;
    std::vector<int> ready;
    int shown;
  };
  const Case cases[] = {{1, 3, {5040}, 1}, {2, 3, {5040}, 0},       {3, 3, {5041}, 1},
                        {2, 3, {5041}, 0}, {1, 1, {5040, 5041}, 2}, {1, 3, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mp " + std::to_string(c.mp) + "/" + std::to_string(c.mpMax) + " with " +
                 std::to_string(c.ready.size()) + " hit actions");
    player->entityData->battleDatas.mp = c.mp;
    player->entityData->battleDatas.mpMax = c.mpMax;
    treasures_test::WearHitActions(c.ready);
    receiver->ShowEFT(100);
    int shown = 0;
    std::vector<eng::SceneObject*> found;
    for (auto& child : player->sceneObject()->children())
      if (!child->IsDestroyed() && child->IsActiveSelf() && child->name == "SEF_Shot_Slash(Clone)") {
        ++shown;
        EXPECT_NEAR(child->transform.localPosition.y, 1.58f, 1e-5f);
        EXPECT_EQ(child->transform.localScale, player->transform().localScale);
        found.push_back(child.get());
      }
    EXPECT_EQ(shown, c.shown);
    for (auto* o : found) ObjectPool::Return(o);
  }
}

// The third swing with hit action 5039: the sword storm strikes each enemy its trigger meets
// once, within the relay's window after it appears.
TEST_F(AnimeEventTest, TheSwordStormStrikesEachEnemyOnce) {
  Stage({1.5f});
  CharacterEntity* slime = Monster(0);
  slime->entityData->battleDatas.hp = slime->entityData->battleDatas.hpMax = 1000;
  treasures_test::WearHitActions({5039});
  Swing(2);
  eng::Transform* storm = receiver->transform().Find("SEF_SwordStorm(Clone)");
  ASSERT_NE(storm, nullptr);
  EXPECT_NEAR(std::fmod(storm->localEulerAngles().z + 360.0f, 360.0f), 360.0f - 83.707f, 1e-3f);
  auto* relay = storm->sceneObject()->Get<ParticleCollisionEevent>();
  ASSERT_TRUE(relay && relay->hitAction);
  const float before = slime->hp();
  relay->Hit(slime->sceneObject());
  relay->Hit(slime->sceneObject());
  relay->Hit(player->sceneObject());  // the caster's own side
  // 5039's parameter A at level 0 from its row (0.6) times the attack.
  EXPECT_FLOAT_EQ(before - slime->hp(), std::round(Melee(player->atk() * 0.6f)));
  EXPECT_EQ(player->hp(), player->hpMax());
  EXPECT_GE(CameraController::instance()->shakeV, 2);

  // The relay's window: 0.2 s after it was enabled nothing more is passed on.
  int heard = 0;
  relay->hitAction = [&heard](eng::SceneObject*) { ++heard; };
  relay->nowTime = 0.19f;
  relay->Hit(slime->sceneObject());
  relay->nowTime = 0.3f;
  relay->Hit(slime->sceneObject());
  EXPECT_EQ(heard, 1);
  relay->hitAction = nullptr;
  relay->nowTime = 0;
  relay->Hit(slime->sceneObject());  // nothing wired: nothing reported
  storm->sceneObject()->SetActive(false);
  relay->nowTime = 0.5f;
  storm->sceneObject()->SetActive(true);
  EXPECT_EQ(relay->nowTime, 0) << "enabling opens the window again";
}

// The relay passes on where its particles touch something, only within its window.
TEST_F(AnimeEventTest, TheRelayReportsParticleContactsWithinItsWindow) {
  Stage({});
  struct Case {
    float openedAgo;  // seconds since the relay was enabled when the particles land
    bool reported;
  };
  for (const Case c : {Case{0, true}, Case{0.3f, false}}) {
    SCOPED_TRACE("opened " + std::to_string(c.openedAgo) + " s ago");
    eng::SceneObject* o = eng::SceneObject::Create("Sparks");
    o->transform.SetPosition({-6, kFloorY + 0.5f, 0});
    o->transform.SetEulerAngles({0, 0, 180});  // straight down
    auto* emitter = o->Add<eng::ParticleEmitter>();
    emitter->loop = false;
    emitter->rateOverTime = 0;
    emitter->startSpeed = eng::MinMaxValue(8);
    emitter->startLifetime = eng::MinMaxValue(1);
    emitter->shape.type = eng::ParticleShape::Type::Point;
    emitter->collision.enabled = true;
    auto* relay = o->Add<ParticleCollisionEevent>();
    std::vector<eng::Vec3> points;
    relay->action = [&points](eng::Vec3 at) { points.push_back(at); };
    relay->nowTime = c.openedAgo;
    emitter->Emit(4);
    Frames(10);
    EXPECT_EQ(!points.empty(), c.reported);
    for (const eng::Vec3& at : points) EXPECT_NEAR(at.y, kFloorY, 0.1f);
    eng::DestroyNow(o);
  }
}

// Cast events: the player's releases the skill being cast; a monster's hands a fresh skill of
// its cast id to its AI, or logs a missing row and starts nothing.
TEST_F(AnimeEventTest, CastEventsReleaseTheSkillBeingCast) {
  stillMonsters = false;  // the slime's AI spawns its skill
  Stage({3});
  CharacterEntity* slime = Monster(0);
  Receiver(slime)->SkillBasehake = 0.5f;
  slime->castSkillID = 101;
  slime->isAtkReday = true;
  CameraController::instance()->shakeV = 0;
  // Skill 101 is the slime's spit: a projectile of its own, flying for the slime.
  auto spits = [slime] {
    int n = 0;
    for (ActionBullet* b : eng::Scene::FindAll<ActionBullet>())
      if (b->self.Get() == slime && b->isRun) ++n;
    return n;
  };
  Receiver(slime)->CastSkill();
  EXPECT_EQ(spits(), 1);
  EXPECT_FALSE(slime->isAtkReday);
  EXPECT_FLOAT_EQ(CameraController::instance()->shakeV, 0.5f);

  slime->castSkillID = 999;
  Receiver(slime)->CastSkill();
  EXPECT_EQ(spits(), 1);
  EXPECT_TRUE(log->HasError("MonsterSkills: no row 999 for the cast of"));

  auto skill = PlayerData::skillDic().Find(0);
  ASSERT_TRUE(skill && *skill);
  player->CastSkill(*skill);
  receiver->CastSkill();
  EXPECT_GT((*skill)->nowCD, 0);
  EXPECT_NE(player->transform().Find((*skill)->treasuresSkill->template_ + "(Clone)"), nullptr);
}

}  // namespace
}  // namespace combat_test
