// The world actors in the test stage, from their templates: switches and doors, the boss door,
// the dark fog, the hidden area, needle traps and the frozen-monster box; then the scenery:
// parallax, depth sorting and the blinking buff effect.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/tile_map_view.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/frozen_monster_event_box.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/sca_bg_move.hpp"
#include "game/levels/sca_boss_door.hpp"
#include "game/levels/sca_dark_fog.hpp"
#include "game/levels/sca_door.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "game/levels/sca_dynamic_oder.hpp"
#include "game/levels/sca_eft_blink.hpp"
#include "game/levels/sca_hide_area.hpp"
#include "game/levels/traps_needling.hpp"
#include "game/levels/user_save_data.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

// Puts a player and a slime in the test stage and sets single level actors against them. Actors
// that react to touch are driven by handing colliders straight to OnTriggerBegin and OnTriggerEnd,
// which fixes exactly what is inside; doors, the hidden area and the timed effects are driven by
// letting frames pass. Save bodies, the needle cooldown, the key bindings and the clock's time
// scale are static state, so tests set the values they depend on before they check. The depth
// sorting test needs no world and calls its static function directly.
class WorldActorsTest : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    // Char(0) and Char(1) follow the order of this list, so the player must stay first.
    Start({Player({-4.5f, kFloorY + 1}), At("Enemy_Slime", {-1.5f, kFloorY + 0.5f})});
    player = Char(0);
    slime = Char(1);
    ASSERT_TRUE(player && slime);
    // Play runs for half a second so that positions and lastStandPos are read after the characters
    // have had time to come to rest.
    Seconds(0.5f);
  }
  // Returns null when the template is missing or its root has no T, so tests check the pointer
  // before using it.
  template <class T>
  T* Spawn(const char* name, eng::Vec3 at) {
    eng::SceneObject* o = eng::Templates::Spawn(std::string("Prefabs/Levels/Actors/") + name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return nullptr;
    o->transform.SetPosition(at);
    return o->Get<T>();
  }
  /// The colliders on a character's own object, and one of a child (a sensor or the weapon).
  static std::vector<eng::Collider*> Own(CharacterEntity* c) { return c->sceneObject()->GetAll<eng::Collider>(); }
  // The search also yields colliders on the character's own object, which are skipped. The first
  // one on a child is returned, or null if there is none.
  static eng::Collider* ChildCollider(CharacterEntity* c) {
    for (eng::Collider* col : c->sceneObject()->GetAllInChildren<eng::Collider>(true))
      if (col->sceneObject() != c->sceneObject()) return col;
    return nullptr;
  }
  // Calls the handler once per own collider with no frame between, as when a whole body enters at
  // once. An actor has to treat these calls as one entry.
  static void EnterAll(eng::Component* trigger, CharacterEntity* c) {
    for (eng::Collider* col : Own(c)) trigger->OnTriggerBegin(*col);
  }
  // The counterpart of EnterAll. Actors that keep track of who is inside need it before a second
  // entry can count as new.
  static void LeaveAll(eng::Component* trigger, CharacterEntity* c) {
    for (eng::Collider* col : Own(c)) trigger->OnTriggerEnd(*col);
  }
  // A missing child gives false just like a hidden one, so a false result does not prove that the
  // child exists.
  static bool Shown(eng::SceneObject* o, const char* child) {
    eng::Transform* t = o->transform.Find(child);
    return t && t->sceneObject()->IsActiveSelf();
  }
  float Hp(CharacterEntity* c) const { return c->entityData->battleDatas.hp; }

  CharacterEntity* player = nullptr;
  CharacterEntity* slime = nullptr;
};

TEST_F(WorldActorsTest, SwitchOpensItsDoorOnceAndTakesAFreeUid) {
  auto* a = Spawn<SCA_DoorSwitch>("DoorSwitch", {2, 1, 0});
  // The two places differ, yet both lead to uid 1200, which the clash below needs. Moving either
  // switch can undo that.
  auto* b = Spawn<SCA_DoorSwitch>("DoorSwitch", {12, 0, 0});
  eng::SceneObject* door = eng::Templates::Spawn("Prefabs/Levels/Actors/Door");
  ASSERT_TRUE(a && b && door);
  a->door = door;
  SCA_DoorSwitch::TakeUids();
  // Both would be 1200; the later one counts on, and again the same way.
  EXPECT_EQ(a->uid, 1200);
  EXPECT_EQ(b->uid, 1201);
  EXPECT_TRUE(log->HasOrdinary("would share uid 1200"));
  SCA_DoorSwitch::TakeUids();
  // A second run must not count b on to 1202, or a saved uid would no longer match its switch.
  EXPECT_EQ(b->uid, 1201);

  // With fewer than two colliders EnterAll could not show that a pressed switch stays on through
  // repeated entries.
  ASSERT_GE(Own(player).size(), 2u) << "the player has a trigger box and a capsule";
  ASSERT_NE(ChildCollider(player), nullptr);
  a->OnTriggerBegin(*ChildCollider(player));
  EXPECT_FALSE(a->isOn) << "a sensor child alone presses nothing";
  EnterAll(a, slime);
  EXPECT_FALSE(a->isOn) << "monsters press nothing";
  EnterAll(a, player);
  EXPECT_TRUE(a->isOn);
  EXPECT_FALSE(Shown(door, "Close"));
  EXPECT_TRUE(Shown(door, "Open"));
  EXPECT_FALSE(b->isOn) << "of two switches only the pressed one";

  // The level save keeps both; restoring switches only the recorded one on.
  LevelSaveData::body->doorSwitchList.clear();
  LevelSaveData::body->SaveData();
  int on = 0;
  // Adds up the uids of the switches saved as on. With a alone on the sum is 1200; if b were on
  // too it would be 2401.
  for (const auto& d : LevelSaveData::body->doorSwitchList) on += d->isOn ? d->uid : 0;
  EXPECT_EQ(on, 1200);

  // A switch without a door is logged and still counts as pressed.
  b->OnSwitch(false);
  EXPECT_TRUE(b->isOn);
  EXPECT_TRUE(log->HasError("has no door"));
}

TEST_F(WorldActorsTest, DoorOpensWhenItsTargetDiesOrGoesNeverWithoutOne) {
  auto* watched = Spawn<SCA_Door>("Door", {10, kFloorY, 0});
  auto* unset = Spawn<SCA_Door>("Door", {12, kFloorY, 0});
  ASSERT_TRUE(watched && unset);
  EXPECT_TRUE(Shown(watched->sceneObject(), "Close"));
  ASSERT_NE(watched->sceneObject()->transform.Find("Close")->sceneObject()->Get<eng::Collider>(), nullptr);
  // The closed door blocks the way with this collider, so it has to be solid and not a trigger.
  EXPECT_FALSE(watched->sceneObject()->transform.Find("Close")->sceneObject()->Get<eng::Collider>()->isTrigger);
  watched->SetTarget(slime);
  Seconds(0.5f);
  EXPECT_FALSE(watched->isOn);
  // The flag is set directly, without a killing hit, and one frame is enough for the door to
  // notice it.
  slime->isDeath = true;
  Frames(1);
  EXPECT_TRUE(watched->isOn);
  EXPECT_FALSE(Shown(watched->sceneObject(), "Close"));
  EXPECT_TRUE(Shown(watched->sceneObject(), "Open"));
  Seconds(1);
  EXPECT_FALSE(unset->isOn) << "a door whose target was never set stays shut";

  // A target destroyed counts as dead.
  auto* gone = Spawn<SCA_Door>("Door", {14, kFloorY, 0});
  eng::SceneObject* dummy = eng::Templates::Spawn("Prefabs/Characters/Enemy_Slime");
  ASSERT_TRUE(gone && dummy);
  gone->SetTarget(dummy->Get<CharacterEntity>());
  Frames(1);
  // The living target must leave the door shut first, or the opening after the destruction would
  // prove nothing.
  EXPECT_FALSE(gone->isOn);
  eng::DestroyNow(dummy);
  Frames(1);
  EXPECT_TRUE(gone->isOn);

  // A door without "Close" is logged as it opens.
  eng::DestroyNow(unset->sceneObject()->transform.Find("Close")->sceneObject());
  // This door has no target and would not open by itself, so the switch is called by hand.
  unset->OnSwitch();
  EXPECT_TRUE(log->HasError("has no \"Close\""));
}

TEST_F(WorldActorsTest, BossDoorWaitsForEveryPresentBossOrGivesUpAfterTwentySeconds) {
  auto* lost = Spawn<SCA_BOSS_Door>("BOSS_Door", {10, kFloorY, 0});
  ASSERT_NE(lost, nullptr);
  // No boss is meant to have this id, so the door keeps looking until its time runs out. The
  // checks at 19.9 s and 20.1 s enclose the limit of 20 s.
  lost->bossEid = 999;
  Seconds(19.9f);
  EXPECT_FALSE(lost->isDeath);
  Seconds(0.2f);
  EXPECT_TRUE(lost->isDeath);
  EXPECT_FALSE(lost->sceneObject()->IsActiveSelf());

  auto* arena = Spawn<SCA_BOSS_Door>("BOSS_Door", {12, kFloorY, 0});
  eng::SceneObject* other = eng::Templates::Spawn("Prefabs/Characters/Enemy_Slime");
  ASSERT_TRUE(arena && other);
  // The bosses are handed over directly, so the search by bossEid plays no part in this half.
  arena->SetBoss({slime, other->Get<CharacterEntity>()});
  slime->isDeath = true;
  Seconds(1);
  EXPECT_FALSE(arena->isDeath) << "one boss still stands";
  eng::DestroyNow(other);  // no longer present: ignored
  Frames(1);
  EXPECT_TRUE(arena->isDeath);

  auto* empty = Spawn<SCA_BOSS_Door>("BOSS_Door", {14, kFloorY, 0});
  empty->SetBoss({});
  // 21 s is longer than the limit for a boss that cannot be found, which shows that the limit does
  // not open a door with an empty list.
  Seconds(21);
  EXPECT_FALSE(empty->isDeath) << "an empty boss list keeps the door shut";
}

TEST_F(WorldActorsTest, FogTakesATenthAndWarpsBackOncePerFall) {
  auto* fog = Spawn<SCA_DarkFog>("DarkFog", {0, kFloorY, 0});
  ASSERT_NE(fog, nullptr);
  // The loss must be a tenth at both difficulties, unlike the needles, whose damage grows with the
  // balance.
  for (int balance : {0, 5}) {
    UserSaveData::body->gameBalance(balance);
    // Grace left from the previous pass would refuse the hit and spoil the damage check.
    player->invincibleTime = 0;
    player->entityData->battleDatas.hp = player->hpMax();
    // Read before the player is moved. The new place is 3 units to the side, so being back at this
    // x can come only from the warp.
    const eng::Vec3 stand = player->rigidbodyCtrl->lastStandPos;
    player->transform().SetPosition(stand + eng::Vec3{3, 1, 0});
    fog->OnTriggerBegin(*ChildCollider(player));
    EXPECT_FLOAT_EQ(Hp(player), player->hpMax()) << "a swing or sensor alone in the fog does nothing";
    EnterAll(fog, player);  // three colliders, one fall
    // One hit leaves 0.9 of the full hp. Three hits of a tenth of hpMax() would leave 0.7, far
    // outside the tolerance of 1.
    EXPECT_NEAR(Hp(player), player->hpMax() * 0.9f, 1) << "difficulty " << balance;
    EXPECT_NEAR(Pos(player).x, stand.x, 0.01f);
    // Ends the fall, so that the entry in the next pass counts as a new one.
    LeaveAll(fog, player);
    Seconds(0.5f);
  }
  // A last stand on the pit's very edge (a body slid off it) puts it back clear of the pit, on
  // the side it stood, so it does not drop straight in again.
  const eng::Vec3 kept = player->rigidbodyCtrl->lastStandPos;
  for (float edge : {-0.9f, 0.9f}) {
    player->invincibleTime = 0;
    player->rigidbodyCtrl->lastStandPos = {edge, kFloorY + 1, 0};
    EnterAll(fog, player);
    // The fog lies at x 0 and is 1.7 wide, so its edge is at 0.85 and a stand at 0.9 is just 0.05
    // clear of it. The expected place is 0.85 plus kEdgeMargin, with the sign of the side the
    // player stood on.
    EXPECT_NEAR(Pos(player).x, std::copysign(1.7f / 2 + SCA_DarkFog::kEdgeMargin, edge), 0.01f) << edge;
    LeaveAll(fog, player);
    Seconds(0.5f);
  }
  player->rigidbodyCtrl->lastStandPos = kept;
  // A refused hit still warps; a killing one leaves the body where it fell.
  player->invincibleTime = 5;
  const float hp = Hp(player);
  const eng::Vec3 stand = player->rigidbodyCtrl->lastStandPos;
  player->transform().SetPosition(stand + eng::Vec3{3, 1, 0});
  EnterAll(fog, player);
  EXPECT_FLOAT_EQ(Hp(player), hp);
  EXPECT_NEAR(Pos(player).x, stand.x, 0.01f);
  LeaveAll(fog, player);
  player->invincibleTime = 0;
  // With 1 hp left, a tenth of hpMax() is enough to kill.
  player->entityData->battleDatas.hp = 1;
  player->transform().SetPosition(stand + eng::Vec3{3, 1, 0});
  EnterAll(fog, player);
  EXPECT_TRUE(player->isDeath);
  // Still 3 units from the last stand, so the warp has to be skipped once the hit has killed.
  EXPECT_NEAR(Pos(player).x, stand.x + 3, 0.01f);
}

TEST_F(WorldActorsTest, HiddenAreaDimsAndClearsInThreeTenthsAndHoldsWhilePaused) {
  auto* area = Spawn<SCA_HideArea>("HideArea", Pos(player) + eng::Vec3{5, 0, 0});
  ASSERT_NE(area, nullptr);
  Frames(1);
  eng::TileMapView* cover = area->target.Get();
  ASSERT_NE(cover, nullptr);
  EXPECT_FLOAT_EQ(cover->color.a, 1);
  const eng::Vec3 outside = Pos(player);
  player->transform().SetPosition(outside + eng::Vec3{5, 0, 0});
  Seconds(0.3f);
  // From 1 to 0.4 in 0.3 s is a change of 2 per second. The way back is checked over the same
  // time.
  EXPECT_NEAR(cover->color.a, 0.4f, 0.021f);
  EXPECT_FALSE(area->isShow);
  // The player stays inside while the time scale is 0, so a fade that ignored the pause would go
  // on. The scale must return to 1, or the fade back would not run.
  eng::Clock::timeScale = 0;
  const float held = cover->color.a;
  Seconds(1);
  EXPECT_FLOAT_EQ(cover->color.a, held);
  eng::Clock::timeScale = 1;
  player->transform().SetPosition(outside);
  Seconds(0.3f);
  EXPECT_NEAR(cover->color.a, 1, 0.021f);

  // Without a covering layer: logged once, nothing else happens.
  area->target = nullptr;
  Seconds(0.5f);
  EXPECT_EQ(log->Count("has no covering layer"), 1);
}

TEST_F(WorldActorsTest, NeedlesHurtThePlayersSideOnceAcrossTrapsAndPush) {
  // Indexed by the game balance, 0 to 5.
  const float multipliers[] = {1, 1.25f, 1.5f, 2, 2.5f, 3};
  for (int b = 0; b <= 5; ++b) EXPECT_FLOAT_EQ(Traps_Needling::Multiplier(b), multipliers[b]) << b;
  // The trap comes first and the character second. The angles count from straight down: 0 is down,
  // 90 left and -90 right.
  EXPECT_FLOAT_EQ(Traps_Needling::PushDirection({5, 0, 0}, {3, 0, 0}), 90) << "trap to the right: pushed left";
  EXPECT_FLOAT_EQ(Traps_Needling::PushDirection({1, 0, 0}, {3, 0, 0}), -90) << "trap to the left: pushed right";
  EXPECT_FLOAT_EQ(Traps_Needling::PushDirection({3, 0, 0}, {3, 0, 0}), 0) << "same x: pushed down";

  // Away from the player: only the colliders a test hands over are inside.
  auto* one = Spawn<Traps_Needling>("Traps_Needling", Pos(player) + eng::Vec3{12, 0, 0});
  auto* two = Spawn<Traps_Needling>("Traps_Needling", Pos(player) + eng::Vec3{14, 0, 0});
  ASSERT_TRUE(one && two);
  // Balance 5 has the factor 3, the largest in the table, and the 45 % loss below belongs to it.
  UserSaveData::body->gameBalance(5);
  const float full = player->hpMax();
  player->entityData->battleDatas.hp = full;
  player->invincibleTime = 0;
  EnterAll(one, slime);
  EXPECT_FLOAT_EQ(Hp(slime), slime->hpMax()) << "monsters are immune";
  EnterAll(one, player);
  // No frame runs between the two entries, so the second trap meets the cooldown the first has
  // just started. A hit by both would take far more than 45 %.
  EnterAll(two, player);
  // The slime is listed although it takes no damage, so being in the list does not mean being
  // hurt.
  EXPECT_EQ(one->inList().size(), 2u) << "the player and the slime, each once";
  EXPECT_NEAR(Hp(player), full * 0.55f, 1) << "45 % once: the first hit starts the shared cooldown";
  EXPECT_FLOAT_EQ(Traps_Needling::hitCdTime, 0.75f);

  // Still inside the first: hit again once the 1 s grace has ended, within a sweep after it.
  LeaveAll(two, player);
  int frames = 0;
  const float after = Hp(player);
  // The limit of 120 frames ends the loop if the second hit never comes; the upper bound below
  // then fails.
  while (Hp(player) == after && frames < 120) {
    // Cleared before every frame so that the player's own invincibility cannot delay the hit and
    // the trap's timing is what gets measured.
    player->invincibleTime = 0;
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 58);
  // 60 frames stand for the 1 s grace and the 7 more leave room for the next sweep. The lower
  // bound of 58 allows for rounding.
  EXPECT_LE(frames, 60 + 7);
  LeaveAll(one, player);
  EXPECT_FALSE(one->inList().Contains(player)) << "out with the last collider";

  // isGround spares a character in the air.
  Traps_Needling::hitCdTime = 0;
  // With the shared cooldown at 0 and this list empty, neither can be the reason that hp stays the
  // same below.
  one->hitList.clear();
  one->isGround = true;
  player->transform().SetPosition(Pos(player) + eng::Vec3{0, 2, 0});
  Frames(2);
  // The check means something only for a body off the ground, so it is left out if the player
  // counts as standing after the two frames.
  if (!player->rigidbodyCtrl->isStand()) {
    const float before = Hp(player);
    one->Hit(player);
    EXPECT_FLOAT_EQ(Hp(player), before);
  }
}

TEST_F(WorldActorsTest, FrozenBoxShowsItsPromptAndFreesAtAFullGauge) {
  auto* box = eng::Templates::Spawn("Prefabs/Levels/Actors/FrozenMonsterEventBox")->Get<FrozenMonsterEventBox>();
  ASSERT_NE(box, nullptr);
  // Set before init so that the box is given a monster that is already frozen.
  slime->isFrozen = true;
  box->init(slime);
  EnterAll(box, player);
  EXPECT_TRUE(box->isShow);
  EXPECT_TRUE(GameInput::keyEventList.count(GameInput::interactKey()[0]));
  // Just under the full 100, to show that the gauge is not rounded up. The attempt leaves the
  // slime frozen and logs a message.
  LevelSaveData::body->demonBlod = 99.9f;
  box->Interact();
  EXPECT_TRUE(slime->isFrozen);
  EXPECT_TRUE(log->HasOrdinary("the demon-blood gauge is not full"));
  LevelSaveData::body->demonBlod = 100;
  box->Interact();
  // Freeing uses up the whole gauge.
  EXPECT_FLOAT_EQ(LevelSaveData::body->demonBlod, 0);
  EXPECT_FALSE(box->isShow);
  EXPECT_FALSE(GameInput::keyEventList.count(GameInput::interactKey()[0])) << "no binding outlives the box";
}

TEST(SceneryTest, DepthOrdersAndClamps) {
  struct Case {
    float z;
    int order;
  };
  // The first three results fit 100 * -0.2 / z held to at most 100: -0.4 gives 50, -0.1 gives 200
  // and so 100. Depth 0 cannot be divided by and gives 100 as well, and -0.2 is exactly 100.
  for (const Case& c : {Case{-0.4f, 50}, Case{-0.1f, 100}, Case{0, 100}, Case{-0.2f, 100}})
    EXPECT_EQ(SCA_DynamicOder::OrderAt({0, 100}, -0.2f, c.z), c.order) << c.z;
  // Here -0.2 / 1e-30 * 100 is about -2e31, far below what an int holds, and converting it
  // unclamped would be undefined. The result also shows that the 0 in the range is no lower bound.
  EXPECT_EQ(SCA_DynamicOder::OrderAt({0, 100}, -0.2f, 1e-30f), std::numeric_limits<int>::min())
      << "a depth just above 0 is clamped, not overflowed";
}

TEST_F(WorldActorsTest, ParallaxMovesOnlyItsLayersAndBlinkRunsOutItsBuff) {
  eng::SceneObject* root = eng::SceneObject::Create("Parallax");
  auto* bg = root->Add<SCA_BGMove>();
  // Speeds go to layers by child order, so with four speeds the fifth child, Still, has none.
  for (const char* n : {"A", "B", "C", "BG3_SEF", "Still"}) {
    eng::SceneObject* layer = eng::SceneObject::Create(n, root);
    layer->transform.SetPosition({1, 2, 0});
  }
  bg->moveSpdX = {0.05f, 0.1f, 0.07f, 0.1f};
  bg->starCameratPos = {0, 0, -10};
  // Records the layers' places, so it must come before the first UpPos, which works from the
  // record.
  bg->initPos();
  bg->UpPos({0, 0, -10});
  auto at = [&](int i) { return root->transform.GetChild(i)->position(); };
  EXPECT_EQ(at(0), (eng::Vec3{2, 4, 0})) << "at the start camera: twice the recorded position";
  bg->UpPos({10, 10, -10});
  // The camera moves 10 and the layer follows by 10 * (1 - 0.1) = 9, on top of the doubled x of 2.
  // Vertically half the factor applies: 10 * (1 - 0.05) = 9.5.
  EXPECT_NEAR(at(1).x, 2 + 9, 1e-4f) << "factor 0.1 moves 9 of 10";
  EXPECT_NEAR(at(1).y, 4 + 9.5f, 1e-4f);
  EXPECT_FLOAT_EQ(at(3).y, 0) << "BG3_SEF stays at height 0";
  EXPECT_EQ(at(4), (eng::Vec3{1, 2, 0})) << "no factor, no move";

  // Fewer layers than speeds: logged once, the layers there are move.
  eng::SceneObject* thin = eng::SceneObject::Create("Thin");
  auto* few = thin->Add<SCA_BGMove>();
  eng::SceneObject::Create("Only", thin);
  few->initPos();
  // A second call on purpose: the message about missing layers must still be counted once.
  few->initPos();
  few->UpPos({10, 0, -10});
  EXPECT_EQ(log->Count("has 1 layers for 3 speeds"), 1);
  // 9.5 of 10 matches a factor of 0.05, taken from the speeds the component has when none are set.
  EXPECT_NEAR(thin->transform.GetChild(0)->position().x, 9.5f, 1e-4f);

  // Blink: steady until 2 s before the end, then dim phases of 0.1 s; hidden after.
  eng::SceneObject* eft = eng::SceneObject::Create("Eft");
  auto* view = eft->Add<eng::SpriteView>();
  auto* blink = eft->Add<SCA_EFT_Blink>();
  blink->init(1.5f);
  Frames(1);
  EXPECT_TRUE(blink->isShow) << "a 1.5 s buff blinks at once";
  int dims = 0;
  // Enough frames to pass the end of the 1.5 s buff, so the loop sees the dim phases and the
  // hiding that follows.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    // The comparison adds 1 for a dim frame and 0 otherwise.
    dims += view->color.a < 0.1f;
  }
  EXPECT_GT(dims, 0);
  EXPECT_FALSE(eft->IsActiveSelf());
  // A time of -999 stands for a buff without an end: after 3 s the effect is still up and fully
  // opaque. The call also has to bring back the object hidden just before.
  blink->init(-999);
  Seconds(3);
  EXPECT_TRUE(eft->IsActiveSelf());
  EXPECT_FLOAT_EQ(view->color.a, 1);
}

}  // namespace
