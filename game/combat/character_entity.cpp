/*
 * Builds a character from its scene object and runs it step by step, for the player and monsters
 * alike. initChar wires colliders, team, drawing order and sprite, and has LoadAttr build a fresh
 * stat record unless a saved game is being restored. The accessors read that record's battleDatas,
 * the live copy of the base stats in charData. The fixed step then counts down buffs,
 * invincibility and unbalance before it moves the body and lets the AI act. A frozen character
 * skips nearly all of this until UnFrozen ends. Delayed actions hold a Ref, since the character
 * may be gone when they fire.
 */
#include "game/combat/character_entity.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/anim/clip_player.hpp"
#include "engine/assets/assets.hpp"
#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/render/material.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/shot_contoller.hpp"
#include "game/combat/state_controller.hpp"
#include "game/combat/state_names.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/system_seting_save_data.hpp"
#include "game/levels/frozen_monster_event_box.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/windows/battle_ui_manager.hpp"

namespace {

// The number in a "Team" + n parent name, parsed as the whole remaining text.
bool ParseTeamNumber(std::string name, int& out) {
  // Searching again from the start also removes a "Team" that an erasure has just joined together,
  // so "TeTeamam1" ends as "1".
  for (std::size_t at = name.find("Team"); at != std::string::npos; at = name.find("Team")) name.erase(at, 4);
  const char* first = name.data();
  const char* last = first + name.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  // from_chars takes no leading plus sign, so it is skipped by hand.
  if (first < last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  // The number must use up the whole rest: "Team 2" gives 2, while "Team2b" or a bare "Team" is
  // refused.
  return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

CharacterEntity::CharacterEntity() {
  // Accessors may be read before the stats are loaded; they see an all-zero record then.
  if (!entityData) entityData = std::make_shared<EntityData>();
}

CharacterEntity::~CharacterEntity() = default;

// ---------------------------------------------------------------------------------------------
// Accessors

std::string CharacterEntity::charName() const {
  if (isPlayer()) return "Player";
  auto row = entityData ? entityData->config() : nullptr;
  return row ? CFG_Text::GetText(row->nameID) : std::string();
}

// Clamped at 0, so a speed pushed below zero stops the character instead of moving it backwards.
// Like its neighbours it reads entityData unchecked and relies on the constructor having made a
// record.
float CharacterEntity::speed() const { return std::max(entityData->battleDatas.spd, 0.0f); }
float CharacterEntity::atk() const { return entityData->battleDatas.atk; }
int CharacterEntity::uid() const { return entityData->uid; }
void CharacterEntity::SetUid(int value) { entityData->uid = value; }
float CharacterEntity::hp() const { return entityData->battleDatas.hp; }
float CharacterEntity::hpMax() const { return entityData->battleDatas.hpMax; }
float CharacterEntity::mp() const { return entityData->battleDatas.mp; }
float CharacterEntity::mpMax() const { return entityData->battleDatas.mpMax; }

// A zero maximum would give no finite ratio; 0 keeps talents, buffs and the HUD finite.
float CharacterEntity::hpPct() const { return hpMax() == 0 ? 0.0f : hp() / hpMax(); }
float CharacterEntity::mpPct() const { return mpMax() == 0 ? 0.0f : mp() / mpMax(); }

// Built on first use and then kept, so later callers get the same object. The character owns it;
// the reference must not outlive the character.
BodyData& CharacterEntity::bodyData() {
  if (!_bodyData) {
    _bodyData = std::make_unique<BodyData>();
    _bodyData->init(sceneObject());
  }
  return *_bodyData;
}

eng::Name CharacterEntity::state() const { return stateCtrl ? stateCtrl->stateText() : eng::Name(); }

void CharacterEntity::SetState(const eng::Name& value) {
  if (stateCtrl) stateCtrl->SetState(value);
}

// ---------------------------------------------------------------------------------------------
// Creation and set-up

void CharacterEntity::OnCreate() {
  eng::SceneObject* obj = sceneObject();
  if (!obj) return;
  // Set only once an object exists, so initChar can still run the set-up if an earlier call found
  // none.
  created_ = true;
  selfRigidbody = obj->Get<eng::Body>();
  if (auto* box = obj->Get<eng::BoxCollider>()) {
    eng::Vec3 scale = obj->transform.localScale;
    // The sign of the x scale is the facing, so only its size counts here. A 1 by 2 box at scale
    // (-2, 2) gives 2.2 by 4.4, the tenth on top being a margin.
    selfSize = eng::Vec3{box->size.x * std::fabs(scale.x), box->size.y * scale.y, 0} * 1.1f;
  } else {
    eng::LogError(obj->name + ": a character needs a box collider for its size");
  }
  ReadColliders();
  _isStoic = isStoic;
  // Colliders added by the template's other components during creation are seen a moment later.
  eng::Ref<CharacterEntity> self(this);
  GameManager::DelayAction(
      eng::Clock::frameDelta * 2,
      [self] {
        if (CharacterEntity* c = self.Get()) c->ReadColliders();
      },
      1, this);
  for (auto* capsule : obj->GetAll<eng::CapsuleCollider>()) capsule->size.x = 0.02f;
}

void CharacterEntity::ReadColliders() {
  // This runs again two frames after creation; without the clear each collider would be listed
  // twice.
  selfColliders.clear();
  if (eng::SceneObject* obj = sceneObject())
    for (auto* c : obj->GetAll<eng::Collider>()) selfColliders.emplace_back(c);
}

// Can run more than once on the same object: the creation step, the default size and the ice are
// each guarded against being done again. The order matters, as the stats must be loaded before the
// uid and the skills are set.
void CharacterEntity::initChar(bool isLaodGame, int _uid) {
  eng::SceneObject* obj = sceneObject();
  if (!obj) return;
  if (!created_) OnCreate();
  OnUpdateFunc(true);
  OnFixedUpdateFunc(true);

  eng::SceneObject* parent = obj->parent();
  int team = 0;
  if (parent && ParseTeamNumber(parent->name, team)) {
    // Team names count from 1 and teamId from 0, so "Team1" becomes 0, the team that gets no AI
    // run and drops nothing. When the name can't be parsed, teamId keeps its earlier value.
    teamId = team - 1;
  } else {
    eng::LogError(obj->name + ": a character's parent must be named \"Team\" and a number, not \"" +
                  (parent ? parent->name : std::string()) + "\"");
  }

  init(obj);
  isDeath = false;
  // The engine is 2D only: the three-dimensional collider and body of the set-up do not exist.

  const bool player = isPlayer();
  if (player && PlayerData::body) bulletData = PlayerData::body->bulletData;
  // A zero vector means not recorded yet. Only the first set-up stores the scale, so a later one
  // can't take a changed scale for the default.
  if (defaultSize == eng::Vec3{}) defaultSize = obj->transform.localScale;
  obj->tag = terrain_tags::CharEntity();
  obj->layer = player ? 13 : 10;
  if (isFly)
    if (eng::Body* body = selfRigidbody.Get()) {
      // Holds a flyer in the air; DeathHide lifts the position lock again so that the body is free
      // to move.
      body->freezePosition = true;
      body->freezeRotation = true;
    }

  // Drawing order: far-right characters draw above near-left ones, the player above both.
  int order = 900;
  if (!player) {
    float n = std::fabs(std::trunc(obj->transform.position().x * 0.5f));
    // Half the distance from x = 0, on either side: x = 37 gives 18. NaN is caught first and the
    // cap is applied before the cast, because converting NaN or a float too large for int is
    // undefined.
    order = std::isnan(n) ? 0 : static_cast<int>(std::min(n, 1000.0f));
  }
  order = std::min(order, 1000);
  // Puts flyers above the 1000 that caps characters on the ground.
  if (isFly) order += 8000;
  eng::SpriteView* orderView = nullptr;
  if (stateCtrl && !stateCtrl->animator.empty())
    if (eng::AnimStateMachine* machine = stateCtrl->animator.front().Get())
      orderView = machine->sceneObject()->Get<eng::SpriteView>();
  if (orderView)
    orderView->sortingOrder = order;
  else
    eng::LogError(obj->name + ": no sprite on the object of the first animation state machine");

  if (isFrozen) {
    // The animation stands still until UnFrozen sets the speed back to 1.
    if (stateCtrl) stateCtrl->SetSpeed(0);
    // The check for living ice keeps a repeated set-up from stacking a second block and a second
    // trigger box on the character.
    if (eid < 100 && !obj_EFT_Frozen.IsAlive()) {
      if (eng::SceneObject* ice = ObjectPool::Instantiate("EFT_Frozen", obj)) {
        ice->transform.SetLocalPosition({});
        obj_EFT_Frozen = ice;
      }
      if (eng::SceneObject* box = ObjectPool::Instantiate("FrozenMonsterEventBox", obj)) {
        box->transform.SetLocalPosition({});
        if (auto* trigger = box->Get<FrozenMonsterEventBox>()) {
          obj_event_FrozenBox = trigger;
          trigger->init(this);
        } else {
          eng::LogError("FrozenMonsterEventBox: the template has no FrozenMonsterEventBox component");
        }
      }
    }
  }

  // A restored character keeps the record it already has; LoadAttr would replace it with fresh
  // stats and full HP.
  if (!isLaodGame) LoadAttr();
  // Must follow LoadAttr, which swaps in a new record and would lose a uid written earlier.
  SetUid(_uid);
  if (eng::Body* body = selfRigidbody.Get()) body->simulated = true;
  if (!player && aiCtrl) aiCtrl->initSkill();
  if (isLaodGame && player) {
    // A player restored with no HP left dies once the stage stands again.
    eng::Ref<CharacterEntity> self(this);
    // Death returns at once while HP is above 0, so this does nothing to a player restored alive.
    GameManager::DelayAction(
        1.0f,
        [self] {
          if (CharacterEntity* c = self.Get()) c->Death(nullptr);
        },
        1, this);
  }

  // The animated child carries the sprite; it gets a material of its own for flash and outline.
  eng::SpriteView* view = orderView ? orderView : obj->GetInChildren<eng::SpriteView>(true);
  spriteRenderer = view;
  if (view) {
    const bool level6 = LevelSaveData::body && LevelSaveData::body->nowScenenName.find("Level_6") != std::string::npos;
    const char* path = level6 && !player && eid <= 100 ? "Mat/LumivexMat_Level_6" : "Mat/LumivexMat";
    if (auto mat = eng::Assets::Load<eng::Material>(path)) {
      view->material = *mat;
    } else {
      eng::LogError(std::string("找不到材质:") + path);
      // An empty material stands in when loading fails, because the keyword call below needs one
      // to work on.
      if (!view->material) view->material = eng::Material{};
    }
    view->material->DisableKeyword(eng::Material::kOutline);
  } else {
    eng::LogError(obj->name + ": a character needs a sprite");
  }
}

// Fills charData with the base stats, then copies them to battleDatas with full HP. A player's
// stats come from PlayerData or the previous stage; a monster's from the level row, scaled by
// difficulty and by its own row.
void CharacterEntity::LoadAttr() {
  entityData = std::make_shared<EntityData>();
  entityData->eid = eid;
  Datas& charData = entityData->charData;

  if (isPlayer()) {
    PlayerData* run = PlayerData::body.get();
    if (run) charData = run->playerData;
    entityData->eid = -1;
    LevelSaveData* level = LevelSaveData::body.get();
    // A non-zero attack marks stats handed over by the previous stage. They are used once: the
    // hand-over record is zeroed, the buff list is passed on and released, and the early return
    // skips the refill below, so HP and MP carry over as they were.
    if (level && level->playerBattleData.atk != 0) {
      // Stats carried over from the previous stage, buffs included.
      entityData->battleDatas = level->playerBattleData;
      level->playerBattleData = Datas(0);
      if (run && run->buffList) entityData->buffList = run->buffList;
      if (run) run->buffList = nullptr;
      return;
    }
    // charData is a copy, so the talent's bonus does not build up in PlayerData from one load to
    // the next. A talent value of 0.1 gives 1.1 times the speed.
    charData.spd *= 1 + TalentTreeSaveData::GetTalentData(107, 0);
  } else {
    UserSaveData* user = UserSaveData::body.get();
    LevelSaveData* level = LevelSaveData::body.get();
    auto readBalance = [&](float& hpRate, float& atkRate) {
      const int balance = user ? user->gameBalance() : 0;
      if (auto row = Configs::gameBalance.Item(balance)) {
        hpRate = row->hpRate;
        atkRate = row->atkRate;
      } else {
        eng::LogError("GameBalance: no row for difficulty " + std::to_string(balance));
        hpRate = atkRate = 1;
      }
    };
    float rHp = 1, rAtk = 1;
    readBalance(rHp, rAtk);

    const bool endless = level && level->isEndless;
    const bool noScene = !level || level->nowScenenName.empty();
    int c = 0;
    int index = 0;
    if (endless) {
      const int layer = RunTimeSaveData::body ? RunTimeSaveData::body->layerCount : 0;
      // Layer 41 gives 34.85, rounded up to 35. The table row stops at 30, and the 5 levels beyond
      // it are added as a percentage further down.
      c = static_cast<int>(std::ceil(static_cast<float>(layer) * 0.85f));
      index = std::min(c, 30);
    } else if (!noScene) {
      if (level->sceneData)
        index = level->sceneData->lv + plusLv;
      else
        eng::LogError("LoadAttr: no scene row for \"" + level->nowScenenName + "\"");
    }
    if (noScene) {
      // Without a scene the difficulty itself is reset to 0, so the rates must be read again;
      // those read above may belong to another difficulty. Level 1 then replaces any index chosen
      // before.
      if (user) user->gameBalance(0);
      readBalance(rHp, rAtk);
      index = 1;
    }

    if (auto attr = Configs::monsterAttr.Item(index))
      charData = attr->datas;
    else
      eng::LogError("MonsterAttr: no row for level " + std::to_string(index));

    auto row = entityData->config();
    if (row) {
      // Speed and maximum MP are taken from the monster's row as they are, while HP and attack
      // multiply the level's values: 100 HP at a difficulty rate of 1.5 and a share of 2 gives
      // 300.
      charData.spd = row->datas.spd;
      charData.hpMax *= rHp * row->hpPct;
      charData.mpMax = row->mpMax;
      charData.atk *= rAtk * row->atkPct;
    } else {
      eng::LogError("EnemyData: no row for monster " + std::to_string(eid));
    }

    if (charData.atk > 200)
      eng::LogError(std::to_string(user ? user->gameBalance() : 0) + "|" + std::to_string(index) + "|" +
                    std::to_string(plusLv));

    if (endless && c > 30) {
      // The sum below scales the whole record, so speed and maximum MP are saved and put back.
      // With c at 35 the other stats grow by 5 * 0.025, to 1.125 times.
      const float spd = charData.spd, mpMax = charData.mpMax;
      charData = charData + charData * (static_cast<float>(c - 30) * 0.025f);
      charData.spd = spd;
      charData.mpMax = mpMax;
    }
    // Applies to every endless layer, after the growth above: at c = 35 attack ends at 1.125 *
    // 0.75, about 0.84 times.
    if (endless) charData.atk *= 0.75f;

    entityData->skillList.clear();
    if (row && row->skills)
      for (int id : *row->skills)
        entityData->skillList.Add(std::make_shared<SkillBase>(Configs::monsterSkills.Item(id)));
  }

  Datas& battle = entityData->battleDatas;
  battle = charData;
  battle.hp = battle.hpMax;
  // The player starts with full MP, a monster with none.
  battle.mp = isPlayer() ? battle.mpMax : 0;
  battle.atkDMG = 1;
  battle.mgcDMG = 1;
}

// ---------------------------------------------------------------------------------------------
// Sound

void CharacterEntity::PlayEffect(const std::string& se, bool, float) {
  // A null clip is logged only when the lookup reports it missing; otherwise the call ends
  // quietly.
  bool missing = false;
  std::shared_ptr<eng::SoundClip> clip = AudioManager::FindEffect(se, &missing);
  if (!clip) {
    if (missing) eng::Log("找不到音效:" + se);
    return;
  }
  // By name a sound always plays once at full factor, whatever the caller asked.
  PlayEffect(clip, false, 1);
}

// Reuses the first source that is not playing and adds a new one only when all are busy, so
// overlapping sounds don't cut each other off. A looping sound holds its source until it is
// stopped.
void CharacterEntity::PlayEffect(const std::shared_ptr<eng::SoundClip>& clip, bool isLoop, float v) {
  if (!clip) return;
  eng::SceneObject* obj = sceneObject();
  if (!obj) return;
  // Worked out when the sound starts; a change of the volume setting reaches only later sounds.
  const float volume = SystemSetingSaveData::body().gameSeting.eftVoice * v;
  for (auto& ref : efSource) {
    eng::SoundSource* source = ref.Get();
    if (!source || source->IsPlaying()) continue;
    source->SetVolume(volume);
    source->SetClip(clip);
    source->SetLoop(isLoop);
    source->Play();
    return;
  }
  auto* source = obj->Add<eng::SoundSource>();
  source->playOnEnable = false;
  source->spatialBlend = 1;  // fully positional, linear roll-off
  auto row = entityData ? entityData->config() : nullptr;
  // Bosses are heard twice as far, to 60 instead of 30. The distances are set when the source is
  // made and stay with it on reuse.
  const bool boss = row && row->isBoss && !isPlayer();
  source->minDistance = boss ? 10.0f : 5.0f;
  source->maxDistance = boss ? 60.0f : 30.0f;
  source->SetClip(clip);
  source->SetLoop(isLoop);
  source->SetVolume(volume);
  source->Play();
  efSource.emplace_back(source);
}

// ---------------------------------------------------------------------------------------------
// Frozen start, unbalance, colliders, texts

void CharacterEntity::UnFrozen() {
  // Thaws in one of two ways, by eid: ice that breaks over seven ticks, or a short show with one
  // delay. isFrozen is cleared only at the end, so the fixed step and frame update stay off during
  // the thaw.
  eng::Ref<CharacterEntity> self(this);
  if (eid <= 100) {
    if (eng::SceneObject* ice = obj_EFT_Frozen.Get())
      if (auto* player = ice->GetInChildren<eng::ClipPlayer>()) player->Play("EFT_Frozen_Down");
    // The trigger box is returned at once, while the ice stays for its animation and goes back on
    // the last tick.
    if (FrozenMonsterEventBox* box = obj_event_FrozenBox.Get()) ObjectPool::Return(box->sceneObject());
    if (CameraController* cam = CameraController::instance()) cam->shakeV = 2;
    SetState(state_names::Run);
    if (aiCtrl)
      if (PlayerController* pc = PlayerController::instance()) aiCtrl->target = pc->entity;
    AudioManager::PlayEffect("石门打开", true, 1);
    // Shared, so the count survives between ticks even if the callback is copied.
    auto count = std::make_shared<int>(0);
    GameManager::DelayAction(
        0.2f,
        [self, count] {
          if (CameraController* cam = CameraController::instance()) cam->shakeV = 2;
          // Ticks one to six only shake the camera; the seventh, about 1.4 seconds in, releases
          // the character.
          if (++*count < 7) return;
          CharacterEntity* c = self.Get();
          if (!c) return;
          if (c->stateCtrl) c->stateCtrl->SetSpeed(1);
          c->SetState(state_names::Idle);
          if (eng::SceneObject* ice = c->obj_EFT_Frozen.Get()) ObjectPool::Return(ice);
          c->isFrozen = false;
          AudioManager::StopEffect("石门打开");
        },
        7, this);
    return;
  }
  PlayEffect("黑魔法蓄力");
  if (eng::SceneObject* show = ObjectPool::Instantiate("SEF_BOSS_Show"))
    show->transform.SetPosition(transform().position());
  GameManager::DelayAction(
      0.5f,
      [self] {
        CharacterEntity* c = self.Get();
        if (!c) return;
        if (c->stateCtrl && !c->stateCtrl->animator.empty())
          if (eng::AnimStateMachine* machine = c->stateCtrl->animator.front().Get())
            if (auto* view = machine->sceneObject()->Get<eng::SpriteView>()) view->color = eng::Color::White();
        if (c->stateCtrl) c->stateCtrl->SetSpeed(1);
        c->SetState(state_names::Idle);
        c->isFrozen = false;
      },
      1, this);
}

// initState goes first because it resets the controller's action flags; Dash has to save
// isDashJump around it. Control is given back by FixedUpdateFunc when unbalanceTime runs out.
void CharacterEntity::UnBalance() {
  if (rigidbodyCtrl) rigidbodyCtrl->initState();
  unbalanceTime = isShield ? 3.0f : 2.0f;
  SetState(state_names::Unbalance);
  if (rigidbodyCtrl) rigidbodyCtrl->isCanCtrl = false;
  ShowText(CFG_Text::GetText(75), "FF0000", 25);
}

void CharacterEntity::UnBlanceHitCount() {
  ++unbalanceHitCount;
  // With a talent value of 3, hits one and two are only counted and the third unbalances. Without
  // the talent, 0 > 1 fails and the first hit does it.
  if (!(TalentTreeSaveData::GetTalentData(204, 0) > static_cast<float>(unbalanceHitCount))) {
    UnBalance();
    unbalanceHitCount = 0;
  }
}

void CharacterEntity::OnColliders(bool isOn) {
  for (auto& ref : selfColliders)
    if (eng::Collider* c = ref.Get()) c->SetEnabled(isOn);
}

void CharacterEntity::ShowText(const std::string& msg, const std::string& color, float l) {
  BattleUIManager::ShowHealingTips(msg, l, color, sceneObject());
}

// ---------------------------------------------------------------------------------------------
// Fixed step and frame

void CharacterEntity::FixedUpdateFunc() {
  const float dt = eng::Clock::fixedDelta;
  // Counted before the frozen check, so this timer runs out even while the character is frozen.
  if (attackKeyDownTime > 0) attackKeyDownTime -= dt;
  if (isFrozen) return;
  if (!stateCtrl || !rigidbodyCtrl) return;  // not set up yet
  UpBuffLief(dt);
  rigidbodyCtrl->UpdateGravityScale();

  const bool player = isPlayer();
  if (invincibleTime > 0) {
    invincibleTime -= dt;
    // The material is touched only when invincibility begins or ends, not on each step.
    // lastInvincible holds the previous step's answer.
    if (!lastInvincible && player && spriteRenderer && spriteRenderer->material)
      spriteRenderer->material->EnableKeyword(eng::Material::kOutline);
    lastInvincible = true;
  } else {
    if (lastInvincible && player && spriteRenderer && spriteRenderer->material)
      spriteRenderer->material->DisableKeyword(eng::Material::kOutline);
    lastInvincible = false;
  }

  // Testing the state as well releases a character left in Unbalance with no time remaining. The
  // dead are left out, so they are neither pulled from their death state nor given control back.
  if (!isDeath && (unbalanceTime > 0 || state() == state_names::Unbalance)) {
    unbalanceTime -= dt;
    if (unbalanceTime > 0) {
      rigidbodyCtrl->isCanCtrl = false;
      SetState(state_names::Unbalance);
    } else {
      rigidbodyCtrl->isCanCtrl = true;
      SetState(eng::Name());
    }
  }

  // Comes after the unbalance block, so the controller's step already sees this step's isCanCtrl.
  rigidbodyCtrl->FixedUpdateFunc();
  if (teamId != 0 && aiCtrl) aiCtrl->Run();
  // Last, so that a move made by the controller or the AI in this step is counted before the run
  // is wound down.
  ReSetMove();
}

void CharacterEntity::ReSetMove() {
  if (isRun <= 0) return;
  // isRun counts the steps a move still lasts: at 2 the first call leaves 1 and returns, and the
  // second reaches 0 and stops the run.
  if (--isRun > 0) return;
  const eng::Name s = state();
  // The state is cleared only when nothing else owns it. The pause after a cutting dash, for one,
  // ends through EndDash's own delayed action. moveSpeed drops to 0 either way.
  if (rigidbodyCtrl && rigidbodyCtrl->isStand() && !isAttack && !isShot && s != state_names::JumpStand &&
      s != state_names::IISen)
    SetState(eng::Name());
  moveSpeed = 0;
}

void CharacterEntity::UpdateFunc() {
  if (isFrozen) return;
  if (!isDeath) {
    if (shotCtrl) shotCtrl->Update();
  } else if (state() != state_names::Death) {
    SetState(state_names::Death);
  }
}
