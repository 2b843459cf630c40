/*
 * Plays scripted scenes when the player's character touches a trigger, choosing the scene by
 * `flagName`. `Run` starts a scene at most once per trigger object, and the scene then proceeds as
 * steps queued through `After`, each looking up its characters again because they may be gone by
 * then. The steps share `door_`, `story_` and `boss_`, while `Hold` and `Release` keep bosses from
 * acting until their entrance is over. A missing piece goes to `Fail`, which gives control back
 * and silences the steps still queued.
 */
#include "game/levels/event_story_trige.hpp"

#include <utility>

#include "engine/anim/timeline.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/sca_boss_door.hpp"
#include "game/levels/trigger_characters.hpp"
#include "game/levels/ui_story.hpp"

namespace {

CharacterEntity* Player() {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

// Does nothing for a null character or one without a rigidbody controller, so steps can pass
// `Player()` unchecked.
void SetControl(CharacterEntity* c, bool on) {
  if (c && c->rigidbodyCtrl) c->rigidbodyCtrl->isCanCtrl = on;
}

void ResetPhysics(CharacterEntity* c) {
  if (c && c->rigidbodyCtrl) c->rigidbodyCtrl->initState();
}

// A null target leaves the camera on what it was following.
void LookAt(eng::SceneObject* target) {
  if (CameraController* cam = CameraController::instance(); cam && target) cam->lookTarget = target;
}

// The sprite renderer of a character's child "Anime" on or off.
void ShowAnime(CharacterEntity* c, bool on) {
  if (!c) return;
  if (eng::Transform* anime = c->sceneObject()->transform.Find("Anime"))
    if (auto* view = anime->sceneObject()->Get<eng::SpriteView>()) view->SetEnabled(on);
}

}  // namespace

void Event_StoryTrige::OnCreate() {
  // Boss triggers are hidden by this test too, although `Run` does not look at `flagNeed` for
  // them.
  if (!FlagSaveData::GetFlag(flagNeed)) sceneObject()->SetActive(false);
}

void Event_StoryTrige::OnTriggerBegin(eng::Collider& other) { Run(TriggerCharacters::Owner(other)); }

// Staying counts as well as entering, so a player already inside when the needed flag gets set
// still starts the scene. `isRun` stops the repeats.
void Event_StoryTrige::OnTriggerStay(eng::Collider& other) { Run(TriggerCharacters::Owner(other)); }

const std::vector<eng::Name>* Event_StoryTrige::TriggerTags() const { return TriggerCharacters::Tags(); }

void Event_StoryTrige::After(float time, std::function<void()> action) {
  // Tied to the trigger's object, so `this` lives as long as the entry; a failed scene stops.
  GameManager::DelayAction(
      time,
      [this, action = std::move(action)] {
        // Tested when the delay ends, not when the step is queued, so steps queued before a
        // failure are dropped too.
        if (!failed_) action();
      },
      1, sceneObject());
}

// Takes control away until `Release`. One repeating step serves all held characters; `holding_`
// never goes back to false, so a later hold reuses that step instead of queuing another.
void Event_StoryTrige::Hold(CharacterEntity* c) {
  if (!c) return;
  SetControl(c, false);
  held_.emplace_back(c);
  if (holding_) return;
  holding_ = true;
  // Landing gives a character its control back: held ones lose it again every fixed step.
  GameManager::DelayAction(
      eng::Clock::fixedDelta,
      [this] {
        for (const auto& r : held_) SetControl(r.Get(), false);
      },
      -1, sceneObject());
}

void Event_StoryTrige::Release(CharacterEntity* c, bool control) {
  // Dead references are dropped along with `c`. The loop in `Fail` relies on this: for a dead last
  // entry it passes null, and the list must still get shorter for the loop to end.
  std::erase_if(held_, [c](const eng::Ref<CharacterEntity>& r) { return !r.IsAlive() || r.Get() == c; });
  // The hold's step stays queued (idle) while nothing is held: a removal from inside a step
  // would shift the list being stepped.
  SetControl(c, control);
}

// Ends the scene in a playable state: held characters and the player get control back, an open
// dialogue closes and the camera returns to the player. It does not stop its caller, which has to
// return by itself.
void Event_StoryTrige::Fail(const std::string& what) {
  eng::LogError("Event_StoryTrige \"" + flagName + "\": " + what + "; the scene stops here");
  failed_ = true;
  while (!held_.empty()) Release(held_.back().Get(), true);
  if (UI_Story* story = story_.Get(); story && !story->isEnd) story->Hide();
  story_ = nullptr;
  if (CharacterEntity* p = Player()) {
    p->sceneObject()->SetActive(true);
    SetControl(p, true);
  }
  if (PlayerController* pc = PlayerController::instance()) LookAt(pc->sceneObject());
  // A failure before the boss was handed to the door would leave the player facing a door with no
  // boss to beat, so it opens. Once a boss is set, the door is left to that fight.
  if (SCA_BOSS_Door* door = door_.Get(); door && !door->hasBoss() && !door->isDeath) door->Open();
}

// A null result means `Fail` has already run, so callers just return. The same holds for `Door`
// and `SpawnBoss`.
eng::SceneObject* Event_StoryTrige::Child(const char* name) {
  if (eng::Transform* t = sceneObject()->transform.Find(name)) return t->sceneObject();
  Fail(std::string("no child \"") + name + "\"");
  return nullptr;
}

// Looks for the door beside the trigger, under the same parent, and remembers it. Later steps read
// `door_` directly and skip the door if it has gone since.
SCA_BOSS_Door* Event_StoryTrige::Door() {
  if (SCA_BOSS_Door* door = door_.Get()) return door;
  eng::Transform* parent = sceneObject()->transform.parent();
  eng::Transform* t = parent ? parent->Find("BOSS_Door") : nullptr;
  SCA_BOSS_Door* door = t ? t->sceneObject()->Get<SCA_BOSS_Door>() : nullptr;
  if (!door) {
    Fail("no sibling \"BOSS_Door\" with a boss door");
    return nullptr;
  }
  door_ = door;
  return door;
}

CharacterEntity* Event_StoryTrige::SpawnBoss(const char* name) {
  eng::SceneObject* obj = ObjectPool::Instantiate(name);
  CharacterEntity* boss = obj ? obj->Get<CharacterEntity>() : nullptr;
  if (!boss) {
    // An instance without a character component is destroyed here, so the failed spawn leaves no
    // stray object.
    if (obj) eng::DestroyNow(obj);
    Fail(std::string("the template \"") + name + "\" gives no character");
    return nullptr;
  }
  return boss;
}

void Event_StoryTrige::Run(CharacterEntity* character) {
  if (isRun || !character || !character->isPlayer()) return;
  // Matched anywhere in the name, so "FAST_BOSS_1" to "FAST_BOSS_4" all count as boss scenes.
  const bool isBoss = flagName.find("FAST_BOSS") != std::string::npos;
  // A story scene needs its own flag unset and the needed flag set. Boss scenes skip both tests,
  // so a boss met before can come again; the level record's `isCreateBoss` limits them instead.
  if (!isBoss && (FlagSaveData::GetFlag(flagName) || !FlagSaveData::GetFlag(flagNeed))) return;
  // Set before any scene work, so the next stay contact cannot start it twice. It also stays set
  // when the boss part below returns early.
  isRun = true;
  eng::Log("Event_StoryTrige: \"" + flagName + "\" runs");
  if (flagName == "FAST_SHOP") {
    SetControl(character, false);
    if (UI_Story* story = UI_Story::instance()) {
      story->Show(false);
      story_ = story;
    }
    After(0.5f, [this] { ShopIntro(); });
  } else if (flagName == "Story_Priests") {
    // Control is taken only when there is a dialogue; without one the scene just sets its flag.
    if (UI_Story* story = UI_Story::instance()) {
      SetControl(character, false);
      story->Show(true);
      story_ = story;
      story->StartText(101, 104);
    }
  } else if (flagName == "Priests_ON") {
    if (UI_Story* story = UI_Story::instance()) {
      story->Show(false);
      story_ = story;
      eng::Ref<UI_Story> ref = story;
      After(0.2f, [ref] {
        if (UI_Story* s = ref.Get(); s && !s->isEnd) s->StartText(201, 214);
      });
    }
  }
  if (isBoss) {
    if (!LevelSaveData::body) {
      eng::LogError("Event_StoryTrige \"" + flagName + "\": no level record; no boss comes");
      return;
    }
    if (LevelSaveData::body->isCreateBoss) return;
    // Marked before the boss exists, so another boss trigger sharing this level record does
    // nothing from here on.
    LevelSaveData::body->isCreateBoss = true;
    if (flagName == "FAST_BOSS_4")
      BossDescent();
    else if (flagName == "FAST_BOSS_3")
      BossSkeletonKing();
    else if (flagName == "FAST_BOSS_2")
      BossTwins();
    else if (flagName == "FAST_BOSS_1") {
      if (SCA_BOSS_Door* door = Door()) {
        door->sceneObject()->SetActive(true);
        AudioManager::StopBGM(2);
        // Read before the flag is written at the end of `Run`: unset means a first meeting with
        // dialogue, set means the short entrance.
        if (FlagSaveData::GetFlag("FAST_BOSS_1"))
          After(1.5f, [this] { BossShort(); });
        else
          BossFirstMeeting();
      }
    }
  }
  // Written once the scene is launched, not when it ends, so the delayed steps already see it set.
  FlagSaveData::SetFlag(flagName, 1);
}

// Swaps the player for a timeline. The timeline and both markers are checked before the player's
// object is hidden, so a failure here leaves it visible.
void Event_StoryTrige::ShopIntro() {
  eng::Timeline* line = timeline.Get();
  if (!line || !line->timeline) return Fail("no timeline");
  eng::SceneObject* cameraPos = Child("CameraPos");
  if (!cameraPos) return;
  eng::SceneObject* endPos = Child("PlayerEndPos");
  if (!endPos) return;
  eng::Ref<CharacterEntity> player = Player();
  eng::Ref<eng::SceneObject> self = sceneObject(), end = endPos;
  eng::Ref<UI_Story> story = story_;
  // The listener captures references and not `this`, and does nothing if the player or the
  // trigger's object has gone by the time the timeline stops.
  line->AddStoppedListener([player, self, end, story](eng::Timeline&) {
    CharacterEntity* p = player.Get();
    if (!p || !self.IsAlive()) return;
    // The player is moved to the end marker and its physics reset while still inactive, so it
    // reappears in place.
    if (eng::SceneObject* e = end.Get()) p->sceneObject()->transform.SetPosition(e->transform.position());
    ResetPhysics(p);
    self->SetActive(false);
    p->sceneObject()->SetActive(true);
    // The dialogue gives control back when it closes; when it closed first, the end does.
    const UI_Story* s = story.Get();
    const bool talking = s && !s->isEnd;
    SetControl(p, !talking);
    if (!talking) LookAt(p->sceneObject());
  });
  line->Play();
  LookAt(cameraPos);
  if (CharacterEntity* p = player.Get()) {
    SetControl(p, false);
    p->sceneObject()->SetActive(false);
  }
  // The lines start 1.4 s into the timeline, unless the dialogue has ended by then.
  After(1.4f, [story] {
    if (UI_Story* s = story.Get(); s && !s->isEnd) s->StartText(0, 8);
  });
}

// Brings the boss in 0.2 s after the door appears and lowers it to "BOSS_END_Pos" in fixed steps,
// held and invincible, before it may fight.
void Event_StoryTrige::BossDescent() {
  SCA_BOSS_Door* door = Door();
  if (!door) return;
  door->sceneObject()->SetActive(true);
  After(0.2f, [this] {
    AudioManager::StopBGM(2);
    eng::SceneObject* pos = Child("BOSS_Pos");
    if (!pos) return;
    // Both markers and the feathers are secured before the boss is spawned, so a failure on any of
    // them leaves no boss in the battle.
    eng::SceneObject* endPos = Child("BOSS_END_Pos");
    if (!endPos) return;
    eng::SceneObject* feathers = ObjectPool::Instantiate("FeatherShower_SEF");
    if (!feathers) return Fail("no template \"FeatherShower_SEF\"");
    CharacterEntity* boss = SpawnBoss("DeathAnge_Boss");
    if (!boss) return;
    boss->teamId = 1;
    BattleManager::AddChar(boss, false);
    if (SCA_BOSS_Door* d = door_.Get()) d->SetBoss({eng::Ref<CharacterEntity>(boss)});
    boss->sceneObject()->transform.SetPosition(pos->transform.position());
    feathers->transform.SetPosition(boss->sceneObject()->transform.position());
    Hold(boss);
    boss->invincibleTime = 10;
    const float endY = endPos->transform.position().y;
    eng::Ref<CharacterEntity> ref = boss;
    After(eng::Clock::fixedDelta, [this, ref, endY] { Descend(ref, endY, eng::Clock::fixedDelta); });
  });
  // Goes through the same failure test, so an entrance that failed at 0.2 s gets no boss music at
  // 2 s.
  After(2, [] { AudioManager::PlayBGM("最终BOSS", false, 2); });
}

// One step of the descent, which queues itself again until the boss is at or below `endY` or
// `elapsed` reaches the cap. A boss that has gone ends the chain.
void Event_StoryTrige::Descend(eng::Ref<CharacterEntity> boss, float endY, float elapsed) {
  CharacterEntity* b = boss.Get();
  if (!b) return;
  if (endY < b->sceneObject()->transform.position().y) {
    if (elapsed < kDescentCap) {
      // Renewed on every step, so the protection cannot run out however long the descent takes.
      b->invincibleTime = 10;
      // Scaled by the fixed step to keep the speed independent of it: a step of 0.02 s gives 0.6
      // per call.
      b->Move(0, 0, 30 * eng::Clock::fixedDelta, false, false, false);
      After(eng::Clock::fixedDelta,
            [this, boss, endY, elapsed] { Descend(boss, endY, elapsed + eng::Clock::fixedDelta); });
      return;
    }
    eng::LogError("Event_StoryTrige \"" + flagName +
                  "\": the boss did not reach \"BOSS_END_Pos\" in 10 s; it fights where it is");
  }
  // Reached both on arrival and at the cap, so a boss stuck on the way still gets its control
  // back.
  Release(b, true);
  // Replaces what is left of the 10 set during the descent, so the boss can be hurt soon after
  // landing.
  b->invincibleTime = 0.2f;
}

void Event_StoryTrige::BossSkeletonKing() {
  SCA_BOSS_Door* door = Door();
  if (!door) return;
  door->sceneObject()->SetActive(true);
  AudioManager::StopBGM(2);
  // Both children are looked up before either is switched, so a missing one leaves the other as it
  // was.
  eng::SceneObject* warp = Child("SEF_WarpDown_D");
  if (!warp) return;
  eng::SceneObject* anime = Child("BOSS_Anime");
  if (!anime) return;
  warp->SetActive(true);
  anime->SetActive(false);
  AudioManager::PlayEffect("黑魔法蓄力", false, 1);
  // The boss takes the place of the hidden "BOSS_Anime" figure 0.2 s later. It is never held, so
  // it may act at once.
  After(0.2f, [this] {
    eng::SceneObject* pos = Child("BOSS_Pos");
    if (!pos) return;
    CharacterEntity* boss = SpawnBoss("SkeletonKing_Boss");
    if (!boss) return;
    boss->teamId = 1;
    BattleManager::AddChar(boss, false);
    if (SCA_BOSS_Door* d = door_.Get()) d->SetBoss({eng::Ref<CharacterEntity>(boss)});
    boss->sceneObject()->transform.SetPosition(pos->transform.position());
    if (eng::SceneObject* fx = ObjectPool::Instantiate("SEF_BOSS_Show"))
      fx->transform.SetPosition(boss->sceneObject()->transform.position());
    AudioManager::PlayBGM("Rock You", false, 2);
  });
}

// Spawns nothing: the two bosses already stand in the entity list, frozen, and are picked out by
// `eid` 1021 and 1022.
void Event_StoryTrige::BossTwins() {
  SCA_BOSS_Door* door = Door();
  if (!door) return;
  door->sceneObject()->SetActive(true);
  AudioManager::StopBGM(2);
  eng::Ref<CharacterEntity> blade, mage;
  // Every match is unfrozen; if an `eid` occurs twice, the door gets the later entry.
  for (const auto& r : BattleManager::entityList) {
    CharacterEntity* c = r.Get();
    if (!c) continue;
    if (c->eid == 1021) {
      c->UnFrozen();
      blade = c;
    } else if (c->eid == 1022) {
      c->UnFrozen();
      mage = c;
    }
  }
  door->SetBoss({blade, mage});
  AudioManager::PlayBGM("Rock You", false, 2);
}

// The entrance without dialogue; the player keeps control throughout. Counted from here, the boss
// appears at 0.2 s, the music starts at 1 s and the boss is free at 1.3 s.
void Event_StoryTrige::BossShort() {
  eng::SceneObject* pos = Child("BossPos");
  if (!pos) return;
  AudioManager::PlayEffect("黑魔法蓄力", false, 1);
  CharacterEntity* boss = SpawnBoss("Rogue_Boss");
  if (!boss) return;
  boss->sceneObject()->transform.SetPosition(pos->transform.position());
  // Hidden until the "Show" state starts, so the boss is not seen standing idle first.
  ShowAnime(boss, false);
  BattleManager::AddChar(boss, false);
  boss->invincibleTime = 10;
  Hold(boss);
  if (SCA_BOSS_Door* d = door_.Get()) d->SetBoss({eng::Ref<CharacterEntity>(boss)});
  eng::Ref<CharacterEntity> ref = boss;
  After(0.2f, [this, ref] {
    CharacterEntity* b = ref.Get();
    if (!b) return;
    ShowAnime(b, true);
    b->SetState(eng::Name("Show"));
    // Queued from inside the previous step, so its 1.1 s count from the appearance: 0.2 + 1.1 =
    // 1.3 s in all.
    After(1.1f, [this, ref] {
      CharacterEntity* c = ref.Get();
      if (!c) return;
      ResetPhysics(c);
      c->SetState(eng::Name(""));
      Release(c, true);
      c->invincibleTime = 0;
    });
  });
  After(1, [] { AudioManager::PlayBGM("Rock You", false, 2); });
}

void Event_StoryTrige::BossFirstMeeting() {
  if (UI_Story* story = UI_Story::instance()) {
    story->Show(false);
    story_ = story;
  }
  SetControl(Player(), false);
  After(1, [this] {
    eng::SceneObject* playerPos = Child("PlayerPos");
    if (!playerPos) return;
    eng::SceneObject* cameraPos = Child("CameraPos");
    if (!cameraPos) return;
    if (CharacterEntity* p = Player()) {
      p->Warp(playerPos->transform.position(), false);
      ResetPhysics(p);
      // Taken again after the warp and the physics reset, because the player is not in the held
      // list and nothing else repeats it.
      SetControl(p, false);
    }
    LookAt(cameraPos);
  });
  After(1.5f, [this] {
    eng::SceneObject* pos = Child("BossPos");
    if (!pos) return;
    AudioManager::PlayEffect("黑魔法蓄力", false, 1);
    CharacterEntity* boss = SpawnBoss("Rogue_Boss");
    if (!boss) return;
    ShowAnime(boss, false);
    if (SCA_BOSS_Door* d = door_.Get()) d->SetBoss({eng::Ref<CharacterEntity>(boss)});
    BattleManager::AddChar(boss, false);
    boss->sceneObject()->transform.SetPosition(pos->transform.position());
    Hold(boss);
    if (boss->aiCtrl) boss->aiCtrl->target = Player();
    // Set last, once the boss is fully placed; the later steps do nothing while this is empty.
    boss_ = boss;
  });
  After(1.6f, [this] {
    if (!boss_.IsAlive()) return;
    if (CharacterEntity* p = Player()) {
      // Landing may have given the player control back since the warp, so it is removed again
      // before the pose.
      SetControl(p, false);
      p->SetState(eng::Name("STORY_AttackReday"));
    }
  });
  After(1.7f, [this] {
    if (CharacterEntity* b = boss_.Get()) {
      ShowAnime(b, true);
      b->SetState(eng::Name("Show"));
    }
  });
  After(2.8f, [this] {
    CharacterEntity* b = boss_.Get();
    if (!b) return;
    b->SetState(eng::Name(""));
    eng::Ref<CharacterEntity> ref = b;
    // Shared by both endings below, with or without dialogue. It frees the boss and the player
    // together, so neither can strike first during the talk.
    const auto fight = [this, ref] {
      if (CharacterEntity* c = ref.Get()) {
        ResetPhysics(c);
        Release(c, true);
      }
      SetControl(Player(), true);
      AudioManager::PlayBGM("Rock You", false, 2);
      eng::Log("Event_StoryTrige: the fight with the rogue begins");
    };
    UI_Story* story = story_.Get();
    if (story && !story->isEnd) story->StartText(1001, 1007);
    // Asked again after `StartText`, because that call itself may end the dialogue.
    if (!story || story->isEnd) {
      // No dialogue left to wait for (its rows were passed over): the fight starts now.
      fight();
      return;
    }
    // With a dialogue still open, the fight waits for its end and a further 0.3 s.
    story->endAction = [this, fight] { After(0.3f, fight); };
  });
}
