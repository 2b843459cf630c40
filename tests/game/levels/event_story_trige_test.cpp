// The story triggers in the test stage: when they stand and run, the boss flag, the boss
// entrances step by step, the shop keeper's intro with its timeline, and scripts that miss a
// piece of their scene.
#include "game/levels/event_story_trige.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/timeline.hpp"
#include "engine/assets/templates.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_view.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/sca_boss_door.hpp"
#include "tests/game/levels/story_fixture.hpp"

namespace {

// Builds a story trigger in code beside the player, sets it off by calling its Run or trigger
// callbacks directly, then steps frames and checks the scene at chosen moments. Make assembles the
// trigger with its markers and door around the player's current position, so `player` must point
// at the character in use before it is called. Mark and Until time the longer scripts against a
// frame clock, while TalkThrough taps a dialogue to its end. Tests that run several cases share
// one world, so they clear flags or the level's boss mark, or remove a boss, between cases.
class StoryTriggerTest : public story_test::StoryWorld {
 protected:
  void SetUp() override {
    StoryWorld::SetUp();
    ASSERT_TRUE(LevelSaveData::body);
    // Cleared because a boss script refuses to run while this is set: a trigger run with it true
    // sets no flag, shuts no door and makes no boss.
    LevelSaveData::body->isCreateBoss = false;
  }

  /// A trigger under an arena object with the named children at offsets from the trigger, and
  /// with `door` the sibling "BOSS_Door", shut (inactive) as the arenas place it.
  Event_StoryTrige* Make(const std::string& flag, const std::string& need,
                         const std::vector<std::pair<const char*, eng::Vec3>>& children, bool door = true) {
    eng::SceneObject* arena = eng::SceneObject::Create("Arena");
    eng::SceneObject* obj = eng::SceneObject::Create("Trigger", arena);
    // Kept inactive while it is put together, so that its flag names, markers and door are in
    // place when SetActive(true) at the end switches it on.
    obj->SetActive(false);
    obj->transform.SetPosition(Pos(player));
    auto* t = obj->Add<Event_StoryTrige>();
    t->flagName = flag;
    t->flagNeed = need;
    for (const auto& [name, at] : children) {
      eng::SceneObject* c = eng::SceneObject::Create(name, obj);
      // A world position taken from the player now: the marker belongs to the trigger and does not
      // follow the player later. With the player at x = 10, an offset of 6 puts it at 16 for good.
      c->transform.SetPosition(Pos(player) + at);
    }
    if (door) {
      eng::SceneObject* d = eng::Templates::Spawn("Prefabs/Levels/Actors/BOSS_Door", arena);
      EXPECT_NE(d, nullptr);
      if (d) {
        d->name = "BOSS_Door";
        d->transform.SetPosition(Pos(player) + eng::Vec3{12, 0, 0});
        d->SetActive(false);
        bossDoor = d->Get<SCA_BOSS_Door>();
        // The arenas name their boss; the template's 0 would be the player's id.
        if (bossDoor) bossDoor->bossEid = 1011;
      }
    }
    // This does not guarantee an active trigger: one whose needed flag is unset is found inactive
    // after Make, and setting that flag later does not bring it back.
    obj->SetActive(true);
    return t;
  }
  /// The player walks in: every collider of its own enters.
  void Enter(Event_StoryTrige* t, CharacterEntity* c) {
    // Calls the callback directly instead of moving the character through physics. A character
    // with several colliders enters several times in a row, as a trigger that must run once has to
    // withstand.
    for (eng::Collider* col : c->sceneObject()->GetAll<eng::Collider>()) t->OnTriggerBegin(*col);
  }
  /// Runs frames until `t` seconds have passed since `Mark`.
  void Until(float t) {
    // The clock moves by 1/60 s a frame and here alone: frames run by Seconds, Frames or
    // TalkThrough are not counted, so after one of those a test goes on with Seconds. Checks are
    // set 0.05 s, about three frames, to either side of an expected moment, which leaves room for
    // rounding in the sum.
    while (clock < t) {
      Frames(1);
      clock += 1.0f / 60.0f;
    }
  }
  void Mark() { clock = 0; }
  static CharacterEntity* Boss(const char* name) {
    // Objects spawned from a template are looked up with "(Clone)" in their name. Null means that
    // no such object exists yet or that it carries no CharacterEntity, so a test can also use this
    // to show that a boss has not come.
    eng::SceneObject* o = eng::Scene::FindByName(name);
    return o ? o->Get<CharacterEntity>() : nullptr;
  }
  static bool AnimeShown(CharacterEntity* c) {
    // Asks whether the sprite is drawn, not whether the character exists: a boss can be in the
    // scene, with team and target set, for a moment before it is seen. The character must have an
    // "Anime" child with a SpriteView.
    return c->sceneObject()->transform.Find("Anime")->sceneObject()->Get<eng::SpriteView>()->IsEnabled();
  }
  static eng::SceneObject* CameraTarget() { return CameraController::instance()->lookTarget.Get(); }
  static eng::SceneObject* ChildOf(Event_StoryTrige* t, const char* name) {
    return t->sceneObject()->transform.Find(name)->sceneObject();
  }
  /// Taps through the rest of the dialogue shown.
  void TalkThrough() {
    // The cap of 40 taps turns a dialogue that never closes into a failure instead of an endless
    // loop. The assertion after it leaves this helper but not the test that called it.
    for (int i = 0; i < 40 && UI_Story::isShow; ++i) {
      PastDelay();
      Accept();
    }
    ASSERT_FALSE(UI_Story::isShow);
  }

  // The door of the latest Make that asked for one. A Make with `door` false leaves the earlier
  // door here, so a test mixing both kinds must not take it for the new trigger's.
  SCA_BOSS_Door* bossDoor = nullptr;
  float clock = 0;
};

TEST_F(StoryTriggerTest, TheFlagsSayWhetherItStandsAndRuns) {
  FlagSaveData::SetFlag("NEED_SET", 1);
  FlagSaveData::SetFlag("DONE", 1);
  struct Case {
    const char* flag;
    const char* need;
    bool stands, runs;
  };
  const Case cases[] = {
      {"FREE", "", true, true},
      {"AFTER", "NEED_SET", true, true},
      {"LOCKED", "NEED_UNSET", false, false},
      {"DONE", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    Event_StoryTrige* t = Make(c.flag, c.need, {}, false);
    EXPECT_EQ(t->sceneObject()->IsActiveSelf(), c.stands);
    // Run is called even on the trigger that does not stand, so being inactive is not what holds
    // it back here: LOCKED must refuse by itself, and DONE must refuse although it stands.
    t->Run(player);
    EXPECT_EQ(t->isRun, c.runs);
    // FREE and AFTER get their flag from Run and DONE had it beforehand, so these three read as
    // set; LOCKED was refused and must leave its flag unset.
    EXPECT_TRUE(FlagSaveData::GetFlag(c.flag) == (c.runs || std::string(c.flag) == "DONE"));
  }
  // A flag set after the trigger was made leaves it as it was.
  Event_StoryTrige* late = Make("LATE", "NEED_LATER", {}, false);
  FlagSaveData::SetFlag("NEED_LATER", 1);
  Frames(2);
  EXPECT_FALSE(late->sceneObject()->IsActiveSelf());
}

TEST_F(StoryTriggerTest, AMonsterDoesNothingAndThePlayerRunsItOnceThoughItStays) {
  Speaker("Priests", Pos(player) + eng::Vec3{2, 0, 0});
  Place({Player(Pos(player)), At("Enemy_Slime", Pos(player) + eng::Vec3{1, 0, 0})});
  // Make and Enter work from `player`, so it has to be the character just placed before the
  // trigger is built.
  player = Char(0);
  CharacterEntity* slime = Char(1);
  ASSERT_TRUE(player && slime);
  Event_StoryTrige* t = Make("Story_Priests", "", {}, false);
  Enter(t, slime);
  EXPECT_FALSE(t->isRun);
  EXPECT_FALSE(UI_Story::isShow);
  Enter(t, player);
  for (int i = 0; i < 5; ++i)
    for (eng::Collider* col : player->sceneObject()->GetAll<eng::Collider>()) t->OnTriggerStay(*col);
  EXPECT_TRUE(t->isRun);
  EXPECT_TRUE(UI_Story::isShow);
  EXPECT_EQ(eng::Scene::FindAll<UI_Story>().size(), 1u) << "one dialogue";
  EXPECT_EQ(UI_Story::instance()->nowId, 101);
  EXPECT_TRUE(FlagSaveData::GetFlag("Story_Priests"));
  TalkThrough();
  EXPECT_TRUE(PlayerControl());
}

TEST_F(StoryTriggerTest, TheSkeletonKingComesOncePerLevel) {
  const std::vector<std::pair<const char*, eng::Vec3>> children = {
      {"BOSS_Pos", {6, 0, 0}}, {"SEF_WarpDown_D", {6, 0, 0}}, {"BOSS_Anime", {6, 0, 0}}};
  LevelSaveData::body->isCreateBoss = true;
  Event_StoryTrige* early = Make("FAST_BOSS_3", "", children);
  early->Run(player);
  Seconds(0.5f);
  // The second half depends on this too: it uses the same flag name, and a trigger whose own flag
  // is already set does not run.
  EXPECT_FALSE(FlagSaveData::GetFlag("FAST_BOSS_3")) << "the level's boss came already: no flag";
  EXPECT_FALSE(bossDoor->sceneObject()->IsActiveSelf());
  EXPECT_EQ(Boss("SkeletonKing_Boss(Clone)"), nullptr);

  LevelSaveData::body->isCreateBoss = false;
  Event_StoryTrige* t = Make("FAST_BOSS_3", "", children);
  // Markers are made active, so the warp effect is switched off first; otherwise finding it on
  // after Run would prove nothing. "BOSS_Anime" is left on for the opposite reason: Run has to
  // hide it.
  ChildOf(t, "SEF_WarpDown_D")->SetActive(false);
  t->Run(player);
  EXPECT_TRUE(LevelSaveData::body->isCreateBoss);
  EXPECT_TRUE(FlagSaveData::GetFlag("FAST_BOSS_3"));
  EXPECT_TRUE(bossDoor->sceneObject()->IsActiveSelf());
  EXPECT_TRUE(ChildOf(t, "SEF_WarpDown_D")->IsActiveSelf());
  EXPECT_FALSE(ChildOf(t, "BOSS_Anime")->IsActiveSelf());
  Seconds(0.3f);
  CharacterEntity* king = Boss("SkeletonKing_Boss(Clone)");
  ASSERT_NE(king, nullptr);
  EXPECT_EQ(king->teamId, 1);
  EXPECT_NEAR(Pos(king).x, Pos(player).x + 6, 0.5f);
  ASSERT_EQ(bossDoor->boss.size(), 1u);
  EXPECT_EQ(bossDoor->boss[0].Get(), king);
}

TEST_F(StoryTriggerTest, TheTwinsWakeAndAMissingTwinLeavesItsPlaceEmpty) {
  Place({Player(Pos(player)), At("TwinBlade_Boss", Pos(player) + eng::Vec3{8, 0, 0})});
  player = Char(0);
  CharacterEntity* blade = Char(1);
  ASSERT_TRUE(player && blade);
  // Just one of the twins, 1021, is in the scene. The door's list must still have two places, with
  // null in the second, and that null must not count as a dead boss.
  blade->eid = 1021;
  blade->isFrozen = true;
  Event_StoryTrige* t = Make("FAST_BOSS_2", "", {});
  t->Run(player);
  Seconds(0.6f);
  EXPECT_FALSE(blade->isFrozen);
  ASSERT_EQ(bossDoor->boss.size(), 2u);
  EXPECT_EQ(bossDoor->boss[0].Get(), blade);
  EXPECT_EQ(bossDoor->boss[1].Get(), nullptr);
  Frames(2);
  EXPECT_FALSE(bossDoor->isDeath) << "the door waits for the twin that is there";
}

TEST_F(StoryTriggerTest, TheFirstMeetingWithTheRogueStepByStep) {
  Event_StoryTrige* t =
      Make("FAST_BOSS_1", "", {{"PlayerPos", {3, 0, 0}}, {"CameraPos", {5, 2, 0}}, {"BossPos", {8, 0, 0}}});
  const eng::Vec3 playerPos = ChildOf(t, "PlayerPos")->transform.position();
  Mark();
  t->Run(player);
  EXPECT_TRUE(UI_Story::isShow);
  EXPECT_FALSE(PlayerControl());
  EXPECT_TRUE(bossDoor->sceneObject()->IsActiveSelf());
  Until(0.95f);
  // The player starts 3 units from "PlayerPos", so a distance above 1 shows that it has not been
  // moved there yet; three frames after the one-second mark it has.
  EXPECT_GT(std::abs(Pos(player).x - playerPos.x), 1);
  Until(1.05f);
  EXPECT_NEAR(Pos(player).x, playerPos.x, 0.3f);
  EXPECT_EQ(CameraTarget(), ChildOf(t, "CameraPos"));
  Until(1.45f);
  EXPECT_EQ(Boss("Rogue_Boss(Clone)"), nullptr);
  Until(1.55f);
  CharacterEntity* rogue = Boss("Rogue_Boss(Clone)");
  ASSERT_NE(rogue, nullptr);
  // Spawned at about 1.5 s but hidden until about 1.7 s; in between, at about 1.6 s, the player
  // takes its ready pose. The checks at 1.55, 1.65 and 1.75 s pin that order.
  EXPECT_FALSE(AnimeShown(rogue));
  EXPECT_EQ(rogue->teamId, 1) << "its template's team";
  EXPECT_FALSE(rogue->rigidbodyCtrl->isCanCtrl);
  ASSERT_TRUE(rogue->aiCtrl);
  EXPECT_EQ(rogue->aiCtrl->target.Get(), player);
  ASSERT_EQ(bossDoor->boss.size(), 1u);
  EXPECT_EQ(bossDoor->boss[0].Get(), rogue);
  rogue->aiCtrl.reset();  // it would attack the player, taking its control for the swing
  Until(1.65f);
  EXPECT_EQ(player->state(), eng::Name("STORY_AttackReday"));
  EXPECT_FALSE(AnimeShown(rogue));
  Until(1.75f);
  EXPECT_TRUE(AnimeShown(rogue));
  EXPECT_EQ(rogue->state(), eng::Name("Show"));
  Until(2.75f);
  EXPECT_EQ(UI_Story::instance()->nowId, 0) << "no line before 2.8 s";
  Until(2.85f);
  EXPECT_EQ(UI_Story::instance()->nowId, 1001);
  TalkThrough();
  EXPECT_FALSE(rogue->rigidbodyCtrl->isCanCtrl) << "the fight starts 0.3 s after the dialogue";
  // Counted from the end of the dialogue, whose length depends on the taps, so the clock started
  // by Mark is of no use from here on.
  Seconds(0.35f);
  EXPECT_TRUE(rogue->rigidbodyCtrl->isCanCtrl);
  EXPECT_TRUE(PlayerControl());
  EXPECT_TRUE(FlagSaveData::GetFlag("FAST_BOSS_1"));
}

TEST_F(StoryTriggerTest, TheLastBossDescendsToItsPlaceOrFightsAfterTenSeconds) {
  struct Case {
    const char* what;
    float endY;
    float controlBy;
    bool logged;
  };
  // It flies through what lies below: a place far enough down takes longer than the cap.
  const Case cases[] = {{"a place it reaches", 1, 1, false}, {"a place too far down", -400, 10.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelSaveData::body->isCreateBoss = false;
    Event_StoryTrige* t = Make("FAST_BOSS_4", "", {{"BOSS_Pos", {6, 4, 0}}, {"BOSS_END_Pos", {6, c.endY, 0}}});
    t->Run(player);
    Seconds(0.3f);
    CharacterEntity* angel = Boss("DeathAnge_Boss(Clone)");
    ASSERT_NE(angel, nullptr);
    EXPECT_EQ(angel->teamId, 1);
    EXPECT_FALSE(angel->rigidbodyCtrl->isCanCtrl);
    EXPECT_NE(eng::Scene::FindByName("FeatherShower_SEF(Clone)"), nullptr);
    angel->aiCtrl.reset();  // it would attack the player, taking its control for the swing
    if (c.logged) {
      Seconds(9);
      EXPECT_FALSE(angel->rigidbodyCtrl->isCanCtrl) << "still descending at 9.3 s";
    }
    Seconds(c.controlBy);
    EXPECT_TRUE(angel->rigidbodyCtrl->isCanCtrl);
    EXPECT_LE(angel->invincibleTime, 0.2f);
    EXPECT_EQ(log->Count("did not reach \"BOSS_END_Pos\""), c.logged ? 1 : 0);
    // Removed at once, because the next case looks its boss up by the same name and could
    // otherwise find this one.
    eng::DestroyNow(angel->sceneObject());
    Frames(1);
  }
}

TEST_F(StoryTriggerTest, TheShopIntroGivesControlBackWhicheverEndsLast) {
  Speaker("ShopMaster", Pos(player) + eng::Vec3{4, 1, 0});
  for (const bool dialogueFirst : {false, true}) {
    SCOPED_TRACE(dialogueFirst ? "the dialogue closes first" : "the timeline ends first");
    // The pass before has set this flag, and a trigger whose flag is set does not run.
    FlagSaveData::SetFlag("FAST_SHOP", 0);
    Event_StoryTrige* t =
        Make("FAST_SHOP", "", {{"PlayerTimeLine", {0, 0, 0}}, {"CameraPos", {3, 2, 0}}, {"PlayerEndPos", {2, 0.5f, 0}}},
             false);
    auto* line = t->sceneObject()->Add<eng::Timeline>();
    // The timeline is attached to a trigger that is already active, and it is Run that has to
    // start it, so it must not play by itself.
    line->playOnEnable = false;
    line->timeline = eng::Assets::Load<eng::TimelineAsset>("Timeline/ShopIntro");
    ASSERT_NE(line->timeline, nullptr);
    t->timeline = line;
    const eng::Vec3 end = ChildOf(t, "PlayerEndPos")->transform.position();
    Mark();
    t->Run(player);
    Until(0.6f);
    EXPECT_TRUE(line->IsPlaying());
    EXPECT_FALSE(player->sceneObject()->IsActiveSelf()) << "the stand-in walks in its place";
    EXPECT_EQ(CameraTarget(), ChildOf(t, "CameraPos"));
    if (dialogueFirst) {
      // Closed at 0.6 s with the timeline still playing, so control must wait for the timeline. In
      // the other branch the timeline is over by 2.7 s and control must wait for the dialogue.
      // Ending one of the two is not enough in either order.
      UI_Story::instance()->Hide();
      Until(2.7f);
      EXPECT_FALSE(line->IsPlaying());
      EXPECT_TRUE(PlayerControl()) << "the timeline's end gives control back";
    } else {
      Until(2.0f);
      EXPECT_EQ(UI_Story::instance()->nowId, 0);
      Until(2.7f);
      EXPECT_FALSE(line->IsPlaying());
      EXPECT_FALSE(PlayerControl()) << "the dialogue is still up";
      TalkThrough();
      EXPECT_TRUE(PlayerControl());
    }
    EXPECT_TRUE(player->sceneObject()->IsActiveSelf());
    EXPECT_FALSE(t->sceneObject()->IsActiveSelf());
    EXPECT_NEAR(Pos(player).x, end.x, 0.3f);
    EXPECT_EQ(CameraTarget(), player->sceneObject());
    Seconds(1);
  }
}

TEST_F(StoryTriggerTest, AScriptMissingAPieceLogsAndGivesControlBack) {
  struct Case {
    const char* flag;
    std::vector<std::pair<const char*, eng::Vec3>> children;
    const char* logged;
  };
  // The first two cases lack a marker that the script needs at about 1 s and 1.5 s. The third is
  // given its markers, but `t->timeline` is never set. The three messages differ, so each can be
  // expected exactly once although the log runs on through the loop.
  const std::vector<Case> cases = {
      {"FAST_BOSS_1", {{"CameraPos", {5, 2, 0}}, {"BossPos", {8, 0, 0}}}, "no child \"PlayerPos\""},
      {"FAST_BOSS_1", {{"PlayerPos", {3, 0, 0}}, {"CameraPos", {5, 2, 0}}}, "no child \"BossPos\""},
      {"FAST_SHOP", {{"CameraPos", {3, 2, 0}}, {"PlayerEndPos", {2, 0, 0}}}, "no timeline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    LevelSaveData::body->isCreateBoss = false;
    FlagSaveData::SetFlag(c.flag, 0);
    Event_StoryTrige* t = Make(c.flag, "", c.children, std::string(c.flag) != "FAST_SHOP");
    t->Run(player);
    // Long enough to pass the steps at which the rogue's script uses its markers, so a script that
    // carried on regardless would show by now.
    Seconds(3);
    EXPECT_EQ(log->Count(c.logged), 1);
    EXPECT_FALSE(UI_Story::isShow) << "its dialogue closed";
    EXPECT_TRUE(PlayerControl());
    EXPECT_TRUE(player->sceneObject()->IsActiveSelf());
    EXPECT_EQ(CameraTarget(), player->sceneObject());
    EXPECT_TRUE(t->isRun) << "the trigger stays spent";
    EXPECT_TRUE(FlagSaveData::GetFlag(c.flag));
    if (bossDoor && std::string(c.flag) != "FAST_SHOP") {
      EXPECT_FALSE(bossDoor->sceneObject()->IsActiveSelf()) << "a door with no boss opens";
    }
    // A second Run on the spent trigger must do nothing: if it began the script again, the player
    // would lose control once more.
    t->Run(player);
    Seconds(0.5f);
    EXPECT_TRUE(PlayerControl());
  }
}

}  // namespace

namespace {

// The cave's twins, as their arena places them, fight with their own skills once woken.
TEST_F(StoryTriggerTest, TheTwinsCastTheirSkills) {
  Place({Player(Pos(player)), At("TwinBlade_Boss", Pos(player) + eng::Vec3{2, 0, 0}),
         At("TwinMage_Boss", Pos(player) + eng::Vec3{6, 0, 0})});
  player = Char(0);
  ASSERT_TRUE(player && Char(1) && Char(2));
  // The ids are set before initChar is called on each twin, so that it works with rows 1021 and
  // 1022. No trigger takes part here: the test readies the twins and gives them their target
  // itself.
  Char(1)->eid = 1021;
  Char(2)->eid = 1022;
  for (CharacterEntity* twin : {Char(1), Char(2)}) {
    twin->initChar(false, twin->uid());
    ASSERT_TRUE(twin->aiCtrl);
    twin->aiCtrl->target = player;
  }
  bool whirl = false, fireRain = false;
  // At most 1200 frames, 20 s of play, and fewer once both skills have been seen.
  for (int i = 0; i < 60 * 20 && !(whirl && fireRain); ++i) {
    // Renewed each frame, since a single second of it would run out long before the 20 s are over.
    player->invincibleTime = 1;  // the test watches the twins, not the player's health
    Frames(1);
    // Once seen, a skill stays noted: its object may be gone again by the time the other twin
    // casts, and the two need not be in the scene together.
    whirl = whirl || eng::Scene::FindByName("BSkill_TwinWhirl(Clone)");
    fireRain = fireRain || eng::Scene::FindByName("BSkill_TwinFireRain(Clone)");
  }
  EXPECT_TRUE(whirl) << "row 1021's skill 211";
  EXPECT_TRUE(fireRain) << "row 1022's skill 212";
}

}  // namespace
