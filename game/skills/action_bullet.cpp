/*
 * Flies a pooled projectile from launch to its return to the pool. init resets whatever the last
 * use left behind, Play sets the shot going, and each tick runs UpTime, Move, HitCheck and Hit,
 * with End as the common way out. isRun guards the flight, and hitList keeps a character from
 * being struck twice in one use. Since objects are reused, delayed work on a tail or on the speed
 * compares useGeneration before touching them.
 */
#include "game/skills/action_bullet.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scratch.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_sensor.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/config/number_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_add_buff.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_barrage.hpp"
#include "game/skills/action_create_eft.hpp"
#include "game/skills/action_hit.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/step_support.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

constexpr float kUnlockedAimLift = 0.75f;  // aim height on a target without a character
// Steps and step size belong together: 20 × 0.05 covers the return ramp from 0 to 1.
constexpr int kReturnRampSteps = 20;
constexpr float kReturnRampStep = 0.05f;
constexpr float kReturnSlow = 0.1f;
constexpr float kTrailReturnDelay = 0.4f;
constexpr float kEndEftReturnDelay = 1.0f;
constexpr int kMarkHitAction = 2001;
constexpr int kKunaiHitAction = 2002;
constexpr int kMarkBuff = 102001;
constexpr int kStunDashEffect = 19;
constexpr int kStunBuff = 1003;

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// The angle from `from` to `to` in degrees, in (0, 360].
float AngleTo(eng::Vec3 from, eng::Vec3 to) {
  // atan2 yields -180 to 180, so a target straight below comes out as 270 instead of -90, and one
  // straight to the right as 360 instead of 0.
  float a = std::atan2(to.y - from.y, to.x - from.x) * eng::kRad2Deg;
  if (a <= 0) a += 360;
  return a;
}

}  // namespace

// Rolls for the mark effect and puts its buff on a character the shot has just hurt. Parameter 2
// is the chance, 1 the duration and 0 the damage share.
void ActionBullet::MarkTarget(CharacterEntity& c, CharacterEntity* caster) {
  std::shared_ptr<HitActionData> mark;
  if (!TreasuresManager::GetHitActData(kMarkHitAction, mark) || !mark) return;
  // With a chance of 0.3, draws up to 0.3 mark the target and higher ones do not.
  if (eng::Random::Value() > mark->GetPara(2, true, 0, nullptr)) return;
  const float duration = mark->GetPara(1, false, 0, nullptr);
  // A share of 0.25 becomes the entry "BEDMG(25%)".
  const std::string entry = "BEDMG(" + FloatText(mark->GetPara(0, true, 0, nullptr) * 100) + "%)";
  if (const auto b = c.AddBuff(kMarkBuff, true, caster)) {
    b->duration = duration;
    if (b->datas.empty())
      b->datas.push_back(entry);
    else
      b->datas.front() = entry;
    b->UpDuration();
  }
}

bool ActionBullet::IsEnemyOfCaster(const CharacterEntity& c) const { return c.teamId != casterTeam_; }

bool ActionBullet::InHitList(const CharacterEntity* c) const {
  // A reference whose character is gone yields null and so cannot match a living one.
  return std::any_of(hitList.begin(), hitList.end(), [c](const eng::Ref<CharacterEntity>& r) { return r.Get() == c; });
}

void ActionBullet::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                        float _hitDmg) {
  ActionBase::init(_self, _skill, _targets, _hitDmg);
  const float dmg = _self && skill ? _self->atk() * skill->pct() : 0.0f;
  // The step form launches with a fan of 0, which makes a formation's automatic angles 0, and with
  // isSP false, so the shot waits for Play.
  init(_self, 0, dmg, 0, false);
}

// Prepares one use of the shot. skill, targets and count are read from the members, so a starter
// calling this form directly has to set them beforehand; without a skill the slot values are
// skipped.
void ActionBullet::init(CharacterEntity* _self, int maxCount, float _hitDmg, float _power, bool isSP) {
  eng::SceneObject* o = sceneObject();
  power = _power;
  // A return ramp cut short by the last use's end would leave this use slow.
  if (ramping_) {
    speed = rampFullSpeed_;
    ramping_ = false;
  }
  useGeneration_ = o->useGeneration;
  if (ActionAddBuff* add = o->Get<ActionAddBuff>()) {
    actionAddBuff = add;
    add->init(_self, skill, targets, hitDmg);
  } else {
    actionAddBuff = nullptr;
  }
  if (ActionBarrage* b = o->GetInChildren<ActionBarrage>()) {
    // The formation only places the shot; the projectile still flies on its own tick.
    barrage = b;
    b->init(this, _self, count, maxCount);
  } else {
    barrage = nullptr;
  }
  isPlay = false;
  if (isStartHide) o->SetActive(false);
  nowL = 0;
  isFast = true;
  isRun = false;
  hitList.clear();
  // Room for every character now, so a shot's first hit, late in its flight, finds it.
  eng::KeepRoom(hitList, BattleManager::entityList.size());
  target = nullptr;
  self = _self;
  casterTeam_ = _self ? _self->teamId : 0;
  casterWasPlayer_ = _self && _self->isPlayer();
  hitDmg = _hitDmg;
  useSize = size;
  useEftSzie = eftSzie;
  // The caster's x scale is its facing: positive shoots at 0 degrees, otherwise at 180. Without a
  // caster the shot goes right.
  const bool facingRight = !_self || _self->transform().localScale.x > 0;
  dir = facingRight ? 0.0f : 180.0f;
  if (ActionCreateEFT* eft = o->Get<ActionCreateEFT>()) {
    actionCreateEFT = eft;
    eft->init(_self, skill, targets, hitDmg);
  } else {
    actionCreateEFT = nullptr;
  }
  isLockTarget = false;
  tar_target = nullptr;
  // Must come after isRun and isPlay are cleared above, or the launch would be undone.
  if (isSP) Play();
  if (casterWasPlayer_ && skill) {
    auto slot = [this](int i) { return skill->GetPara(i, 0, true, nullptr, false); };
    if (disIndex != -1) maxL = slot(disIndex);
    if (boomSizeIndex != -1) bombSize = slot(boomSizeIndex);
    if (bulletSize != -1) {
      // The slot is a factor on the template's size: size 0.5 and slot value 2 give useSize 1 and
      // a scale of 2.
      const float v = slot(bulletSize);
      useSize = size * v;
      o->transform.SetLocalScale({v, v, v});
    }
  }
  if (o->parent()) {
    // Detached so that it no longer moves with its parent. The local scale is read only
    // afterwards, because keeping the world pose can change it, and its x sign is then set from
    // the facing.
    o->transform.SetParent(static_cast<eng::SceneObject*>(nullptr), eng::ParentMode::KeepWorld);
    eng::Vec3 s = o->transform.localScale;
    s.x = std::fabs(s.x) * (facingRight ? 1.0f : -1.0f);
    o->transform.SetLocalScale(s);
  }
  nowlifeTime = 0;
  passActId = -1;
  // True means no turn back is left, so a shot that does not return finishes at its first End.
  isReturnEnd = !isReturn;
  endInvoked_ = false;
}

void ActionBullet::Play() {
  isPlay = true;
  sceneObject()->SetActive(true);
  isRun = true;
  if (tailPar.empty()) return;
  eng::SceneObject* tail = ObjectPool::Instantiate(tailPar, nullptr);
  tailObj = tail;
  if (!tail) return;  // the pool logged the missing template
  // The tail stays hidden for one frame. The pool may have handed it to another user by then,
  // hence the use count in the callback.
  tail->SetActive(false);
  tail->transform.SetPosition(transform().position());
  eng::Ref<eng::SceneObject> ref(tail);
  const std::uint32_t use = tail->useGeneration;
  GameManager::DelayAction(eng::Clock::frameDelta, [ref, use] {
    eng::SceneObject* t = ref.Get();
    if (t && t->useGeneration == use) t->SetActive(true);
  });
  eng::Vec3 s = tail->transform.localScale;
  s.x = dir == 90 ? std::fabs(s.x) : -std::fabs(s.x);
  tail->transform.SetLocalScale(s);
  if (tailDir.size() > 1) tail->transform.SetLocalRotation(eng::Quat::Euler(dir != 0 ? tailDir[1] : tailDir[0]));
}

void ActionBullet::OnFrame() { UpTime(eng::Clock::frameDelta, 0); }

void ActionBullet::UpTime(float time, int) {
  if (!isRun) return;
  float d = dir;
  if (isLockTarget) {
    // A target destroyed, switched off or back in the pool ends the shot as its range would.
    eng::SceneObject* t = tar_target.Get();
    if (!t || !t->IsActiveInTree()) {
      eng::Log("ActionBullet " + sceneObject()->name + ": its target is gone; the shot ends");
      End(true, false);
      return;
    }
    CharacterEntity* c = target.Get();
    // Aims at half the character's height instead of its origin.
    const float lift = c ? c->selfSize.y * 0.5f : kUnlockedAimLift;
    d = AngleTo(transform().position(), t->transform.position() + eng::Vec3{0, lift, 0}) + startDir;
  }
  Move(time, d, false);
  // Move may already have ended the shot, and the lifetime check must not end it a second time.
  if (!isRun) return;
  if (lifeTime > 0) {
    nowlifeTime += time;
    if (nowlifeTime >= lifeTime) End(true, false);
  }
}

void ActionBullet::Move(float time, float moveDir, bool isHitOnley) {
  const float a = isDown ? 270.0f : moveDir;
  if (isLockTarget) {
    // The launch offset fades until the shot heads straight for its target: 30 degrees with
    // minsDir 60 and a tick of 0.1 s drops to 24. Within the last step it becomes 0, so it cannot
    // swing past.
    const float decay = std::fabs(minsDir) * time;
    startDir = std::fabs(startDir) <= decay ? 0.0f : startDir - Sign(startDir) * decay;
  }
  // WasSet tells a shot that had a sensor and lost it, which ends, from one that never had any,
  // which flies on.
  if (entitySensor.WasSet()) {
    EntitySensor* sensor = entitySensor.Get();
    if (!sensor || !sensor->isTrigger()) {
      End(true, false);
      return;
    }
  }
  if (eng::SceneObject* spin = rotTarget.Get())
    spin->transform.SetLocalRotation(
        eng::Quat::Euler(spin->transform.localEulerAngles() + rotSpeed * eng::Clock::frameDelta));

  const eng::Vec3 p = transform().position();
  const float rad = a * eng::kDeg2Rad;
  const float step = speed * time;
  const eng::Vec3 next = p + eng::Vec3{std::cos(rad) * step, std::sin(rad) * step, 0};
  // Tests the path before moving along it, so a fast shot cannot skip over a thin target.
  if (HitCheck(p, next)) return;
  if (useSize > 0) {
    // Vertical flight spreads its rays across x, all else across y.
    const bool vertical = a == 90 || a == 270;
    // These rays add to the centre one. useSize 2 gives four, at -1, -0.5, 0 and 0.5; below 0.5
    // there are none.
    const int n = static_cast<int>(2 * useSize);
    for (int i = 0; i < n; ++i) {
      const float o = -useSize * 0.5f + static_cast<float>(i) * 0.5f;
      const eng::Vec3 off = vertical ? eng::Vec3{o, 0, 0} : eng::Vec3{0, o, 0};
      if (HitCheck(p + off, next + off)) return;
    }
  }
  if (!isHitOnley) {
    transform().SetPosition(next);
    if (eng::SceneObject* tail = tailObj.Get()) tail->transform.SetPosition(next);
  }
  nowL += step;
  // Range does not stop a locked shot; that one ends by its hit, its lifetime or the loss of its
  // target.
  if (nowL >= maxL && !isLockTarget) {
    // Cleared so that it shows whether the End below ran the continuation, which must not run
    // twice.
    endInvoked_ = false;
    End(true, false);
    if (isTemp || isJustMaxOnly) {
      ReturnToPool();
      isRun = false;  // pooled mid-return: a runner's tick must not fly it on
      if (!endInvoked_ && action) action();
    }
  }
}

bool ActionBullet::HitCheck(eng::Vec3 origin, eng::Vec3 pos) {
  const eng::Vec2 way = (pos - origin).xy();
  // A step of 0.2 with useSize 0.5 looks 0.7 ahead.
  const float reach = way.Length() + useSize;
  // Every shot every step: one list for them all that keeps its capacity. Hits may end the shot
  // and even start other shots, whose own tests take lists of their own.
  static eng::ScratchLists<eng::RayHit> hitLists;
  const auto rayHits = hitLists.Take();
  eng::Physics::CastRayAll(origin.xy(), way, reach, eng::kAllLayers, *rayHits);
  for (std::size_t i = 0; i < rayHits->size(); ++i) {
    const eng::RayHit& hit = (*rayHits)[i];
    // Stopping here relies on the hits being ordered by distance.
    if (hit.distance > reach) break;
    if (!hit.object) continue;
    const eng::Vec3 at{hit.point.x, hit.point.y, origin.z};
    // True also ends this tick's Move before the position changes, so a piercing shot flies on
    // from the same place at the next tick.
    if (Hit(hit.object, at)) {
      if (!isJustMaxOnly) transform().SetPosition(at);
      return true;
    }
  }
  return false;
}

// Decides what one touched object means for the shot. False lets it pass through, true stops the
// tick. Characters are handled first, terrain after.
bool ActionBullet::Hit(eng::SceneObject* hitTarget, eng::Vec3 pos) {
  if (isTemp || !isRun || hitTarget->tag == terrain_tags::WallSub()) return false;
  CharacterEntity* c = hitTarget->Get<CharacterEntity>();
  CharacterEntity* caster = self.Get();
  if (c && c == caster) return false;
  if (c && (c->isDeath || (isJustHitFlay && !c->isFly) || c->invincibleTime > 0)) return false;
  // A locked shot passes through other characters while its target character exists.
  if (isLockTarget && target.Get() && c != target.Get()) return false;

  if (c && !InHitList(c)) {
    if (!IsEnemyOfCaster(*c)) return false;
    // A bomb deals no direct damage; it moves to the point of contact and End sets off the blast
    // there.
    if (isBomb) {
      transform().SetPosition(pos);
    } else {
      if (CameraController* cam = CameraController::instance()) cam->PlusShake(shake);
      // HitDmg may remove the character, so the reference is tested again before each further
      // effect.
      eng::Ref<CharacterEntity> hitRef(c);
      const bool landed =
          c->HitDmg(hitDmg, false, damageType, transform().position(), caster, power, false, 0, passActId);
      if (landed && hitRef.IsAlive()) {
        // The treasure effects are the player's: a monster's shot never marks or stuns with them.
        if (casterWasPlayer_) MarkTarget(*c, caster);
        if (hitRef.IsAlive() && c->isAtkReday && isRunKunai) {
          std::shared_ptr<TreasuresDashData> stun;
          // The stun takes the place of the kunai effect: with the dash effect present, the
          // unbalance and extra damage below are skipped.
          if (casterWasPlayer_ && TreasuresManager::GetDashData(kStunDashEffect, stun) && stun) {
            const float duration = stun->GetPara(0, false, 0, nullptr);
            if (const auto b = c->AddBuff(kStunBuff, true, caster)) {
              b->duration = duration;
              b->UpDuration();
            }
          } else if (isKunai) {
            c->UnBalance();
            std::shared_ptr<HitActionData> act;
            if (casterWasPlayer_ && TreasuresManager::GetHitActData(kKunaiHitAction, act) && act && c->isUnbalance()) {
              // A pct of 0.5 and an attack of 100 add a second hit of 50.
              const float atk = caster ? caster->atk() : 0.0f;
              c->HitDmg(act->pct() * atk, false, DamageType::Shuriken, {}, caster, 0);
            }
          }
        }
        if (hitRef.IsAlive())
          if (ActionAddBuff* add = actionAddBuff.Get()) add->AddBuff(c);
        HitEFT(true);
      }
      // Runs even when the damage did not land, unlike the mark, buff and hit effects above.
      if (hitAction) {
        static eng::ScratchLists<CharacterEntity*> targetLists;
        const auto hits = targetLists.Take();
        hits->push_back(c);
        hitAction(sceneObject(), *hits, hitDmg);
      }
    }
    if (!isBomb) {
      // Each character is hit at most once: room for all of them ends the list's growth.
      eng::KeepRoom(hitList, BattleManager::entityList.size());
      hitList.emplace_back(c);
    }
    if (!isJustMaxOnly) End(false, false);
    return true;
  }

  if (isLockTarget) return false;
  const eng::Name& tag = hitTarget->tag;
  // A falling shot is stopped by platforms and floors but not by walls.
  if (isDown) {
    if (tag != terrain_tags::Platform() && tag != terrain_tags::Floor()) return false;
    if (isBomb) transform().SetPosition(pos);
    if (!isJustMaxOnly) End(false, false);
    return true;
  }
  if (tag != terrain_tags::Wall() && tag != terrain_tags::Ground()) return false;
  if (isJustMaxOnly && !isTouchWallStop) return false;
  End(false, true);
  return true;
}

// isApply marks an end the shot must obey, such as range, lifetime or a lost target. Without it
// the end comes from a hit, which temporary and piercing shots ignore unless the latter stop at
// walls.
void ActionBullet::End(bool isApply, bool isWall) {
  if (!isApply && (isTemp || (isJustMaxOnly && !isTouchWallStop))) return;
  if (!isReturnEnd) {
    // The first end of a returning shot only turns it round: 0 becomes -180, and the range counts
    // afresh. hitList is kept, so characters struck on the way out are not struck on the way back.
    dir -= 180;
    const float s = speed;
    speed *= kReturnSlow;
    ramping_ = true;
    rampFullSpeed_ = s;
    eng::Ref<ActionBullet> me(this);
    const std::uint32_t use = sceneObject()->useGeneration;
    auto k = std::make_shared<float>(0.0f);
    GameManager::DelayAction(
        eng::Clock::fixedDelta,
        [me, use, k, s] {
          ActionBullet* b = me.Get();
          // A ramp from an earlier use must not speed a new throw.
          if (!b || b->sceneObject()->useGeneration != use) return;
          *k += kReturnRampStep;
          const float t = std::clamp(*k, 0.0f, 1.0f);
          // A speed of 10 drops to 1, is 5.5 halfway through the ramp and 10 at its end.
          b->speed = kReturnSlow * s + (s - kReturnSlow * s) * t;
          if (t >= 1) b->ramping_ = false;
        },
        kReturnRampSteps);
    isReturnEnd = true;
    nowL = 0;
    AudioManager::PlayEffect("剑砍命中", false, 1);
    return;
  }

  // Cleared before the effects, the blast and the continuation, since Hit and UpTime do nothing
  // once it is false.
  isRun = false;
  // A direct character hit has already shown its effect in Hit and arrives with both flags false,
  // so it is not shown twice.
  if (isApply || isWall) HitEFT(isWall);
  if (ActionCreateEFT* eft = actionCreateEFT.Get()) eft->UpTime(0, 0);
  if (isBomb) BoomHit(false);
  // Read before the object goes back to the pool, where its position may change; the end effect
  // below needs it.
  const eng::Vec3 at = transform().position();
  if (!isResident) {
    ReturnToPool();
    if (action) {
      endInvoked_ = true;
      action();
    }
  }
  if (eng::SceneObject* tail = tailObj.Get()) {
    // Forgotten at once, though the tail lingers for 0.4 seconds, so this shot no longer drags it
    // along.
    tailObj = nullptr;
    step_support::ReturnToPoolLater(tail, kTrailReturnDelay);
  }
  if (!endEft.empty())
    if (eng::SceneObject* eft = ObjectPool::Instantiate(endEft, nullptr)) {
      eft->transform.SetPosition(at);
      step_support::ReturnToPoolLater(eft, kEndEftReturnDelay);
    }
}

void ActionBullet::ReturnToPool() {
  // A formation on its own child object goes back separately; one on the shot itself goes with the
  // shot and must not be returned twice.
  if (ActionBarrage* b = barrage.Get())
    if (b->sceneObject() != sceneObject()) ObjectPool::Return(b->sceneObject());
  ObjectPool::Return(sceneObject());
}

void ActionBullet::HitEFT(bool isHit) {
  if (isEffectNeedHit && !isHit) return;
  eng::SceneObject* o = sceneObject();
  // Not tied to the pool's use count: the shot is usually back in the pool when this runs.
  if (ActionHit* hit = o->Get<ActionHit>()) {
    eng::Ref<ActionHit> ref(hit);
    // Copied now, because the shot may have a new size by the time the effect appears.
    const float s = useEftSzie;
    GameManager::DelayAction(eng::Clock::frameDelta, [ref, s] {
      if (ActionHit* h = ref.Get()) h->Create({s, s, s});
    });
  }
  if (ActionAudio* audio = o->Get<ActionAudio>()) audio->JustPlay(false, nullptr);
}

// Sets off the blast through the caster and passes those found to hitAction, which runs with an
// empty list when the caster is gone. hits is filled by reference, so the callback has to run
// before the caster's BoomHit returns.
void ActionBullet::BoomHit(bool) {
  CharacterEntity* caster = self.Get();
  std::vector<CharacterEntity*> hits;
  if (caster) {
    caster->BoomHit(
        hitDmg, bombSize, transform().position(), damageType, boomShake, 0,
        [&hits](std::vector<CharacterEntity*>& found) { hits = found; }, boomEFT, "", true);
  } else {
    eng::LogError("ActionBullet " + sceneObject()->name + ": its caster is gone, the blast hits nobody");
  }
  if (hitAction) hitAction(sceneObject(), hits, hitDmg);
}

// Call after init, which clears the lock. A null target still locks, and the next tick then ends
// the shot.
void ActionBullet::SetTarget(eng::SceneObject* _target) {
  target = _target ? _target->Get<CharacterEntity>() : nullptr;
  tar_target = _target;
  isLockTarget = true;
}

// Scales from the template's values, so calls do not add up: with size 0.5, UpSize(2) gives 1 and
// a following UpSize(3) gives 1.5. The x sign keeps the shot mirrored with its caster.
void ActionBullet::UpSize(float _size) {
  useSize = size * _size;
  useEftSzie = eftSzie * _size;
  const CharacterEntity* caster = self.Get();
  const float sign = caster && caster->transform().localScale.x < 0 ? -1.0f : 1.0f;
  transform().SetLocalScale({_size * sign, _size, _size});
}
