/*
 * Decides once per fixed step what a monster does. Run stops at the first thing that takes the
 * step: a warp under way, a skill cast, a normal attack, then movement. `target` ties these
 * together: the finders set it together with `hatredTime`, Run drops it when that time runs out,
 * and Attack and Move act on it. A chosen skill is only started on the character here; CastSkill
 * later builds its object and works out the targets again. initSkill must come before the first
 * fight, since it sets the cooldowns and fills the pool and the markers that ReleaseCasts and
 * ReleaseMarkers give up.
 */
#include "game/combat/ai_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/templates.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/config/configs.hpp"
#include "game/config/number_text.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_create_bullet.hpp"
#include "game/skills/action_particle_collision.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"

namespace {

constexpr float kWakeDistance = 35;  // farther from the player, a monster that cannot warp idles
constexpr float kWarpDelay = 0.3f;
constexpr float kWarpAfterIdle = 3;  // seconds without an attack before a warper warps
constexpr float kWarpHeight = 2;
constexpr float kWarpDistance = 15;
// Seconds a target is kept after a cast or a full-range find; a find by ray keeps it for
// kSightHatred.
constexpr float kCastHatred = 4;
constexpr float kSightHatred = 5;
constexpr float kHatredMpPerSecond = 3;
// Cooldown given to a skill whose row has none, so that it is not ready again on the very next
// step.
constexpr float kZeroCdBlock = 0.1f;
// Seconds a skill cast holds back the next normal attack.
constexpr float kCastAttackCD = 0.2f;
constexpr float kHeightShare = 0.25f;  // height counts a quarter in the attack distance
// Factor on the larger of atkRange and alertRange; a target beyond that is given up.
constexpr float kLoseTargetRange = 1.5f;
constexpr float kNearPoint = 0.5f;
constexpr float kPatrolLegCd = 10;
constexpr float kAfterAttackPatroCd = 2;
constexpr float kCacheMarkerLife = 10;
constexpr float kParticleSkillLife = 4;
constexpr int kMostCastsAtOnce = 4;      // of one skill by one monster, made ready when it is set up
constexpr int kMostBulletsPerCast = 64;  // a broken row reserves no more than this for one cast
constexpr float kFaceLeft = 90, kFaceRight = 270;
constexpr int kPlayerRank = 5;  // monsters of this rank always pursue the player

int Balance() { return UserSaveData::body ? UserSaveData::body->gameBalance() : 0; }

bool IsStanding(const CharacterEntity& c) { return c.rigidbodyCtrl && c.rigidbodyCtrl->isStand(); }

}  // namespace

AIController::AIController(eng::SceneObject* obj) {
  init(obj);
  // Room for what a step uses, made once here rather than on the first cast.
  targets_.reserve(1);
}

// Keeps at most one skill per row, matched by the row's pointer and not by its id. A replaced
// skill lives on for as long as a run still holds its shared pointer.
std::shared_ptr<SkillBase> AIController::FreshSkill(std::shared_ptr<const CFGName::MonsterSkills> row) {
  // Runs keep their skill after they end, so one is shared while it stands as a new one would
  // (nothing running changes a monster's skill); one that was changed is replaced.
  for (std::shared_ptr<SkillBase>& s : castSkills_) {
    if (s->monsterSkill != row) continue;
    // These are the values a cast could find altered; if one differs from a new skill's, the
    // stored object cannot stand in for a new one.
    const bool fresh = s->nowCD == 0 && s->lv == 1 && s->effectRate == 1 && !s->treasuresSkill;
    if (!fresh) s = std::make_shared<SkillBase>(std::move(row));
    return s;
  }
  castSkills_.push_back(std::make_shared<SkillBase>(std::move(row)));
  return castSkills_.back();
}

CharacterEntity* AIController::Player() const {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

// With no entity data the id is -1, which also clears a row read earlier, so callers must be ready
// for null.
const CFGName::EnemyData* AIController::EnemyRow() {
  CharacterEntity* me = entity();
  const EntityData* data = me ? me->entityData.get() : nullptr;
  const int eid = data ? data->eid : -1;
  if (eid != rowEid_) {
    rowEid_ = eid;
    enemyRow_ = data ? data->config() : nullptr;
  }
  return enemyRow_.get();
}

namespace {

// A cached cast's marker is held for its life; casts of the skill come a cooldown apart.
int MarkersAtOnce(const CFGName::MonsterSkills& row) {
  // A cooldown that is zero, negative or not finite gives the maximum of 4. Otherwise one marker
  // is added to the rounded-up count: a cooldown of 4 s gives ceil(10 / 4) + 1 = 4, and one of 10
  // s gives 2.
  const float cd = std::isfinite(row.cd) ? row.cd : 0;
  return cd > 0 ? std::clamp(static_cast<int>(std::ceil(kCacheMarkerLife / cd)) + 1, 1, kMostCastsAtOnce)
                : kMostCastsAtOnce;
}

// Volleys of oneCount go until createCount have flown, so the last may overshoot it.
int BulletsPerCast(const ActionCreateBullet& shooter) {
  // Rounds the count up to whole volleys: oneCount 3 with createCount 10 gives (10 + 2) / 3 * 3 =
  // 12. A oneCount below 1 counts as 1, and a createCount of 0 or less gives 0, which reserves
  // nothing.
  const int volley = std::max(shooter.oneCount, 1);
  const int count = std::clamp(shooter.createCount, 0, kMostBulletsPerCast);
  return (count + volley - 1) / volley * volley;
}

}  // namespace

void AIController::ReserveCasts(const CFGName::MonsterSkills& row) {
  // A cast lives at most a particle skill's life; a crowd's casts may all be out at once.
  if (row.fileName.empty()) return;
  const float cd = std::isfinite(row.cd) ? row.cd : 0;
  // A cooldown of 1.5 s gives ceil(4 / 1.5) = 3 casts out at once, one of 5 s gives 1, and one
  // without a usable value gives 4.
  const int atOnce =
      cd > 0 ? std::clamp(static_cast<int>(std::ceil(kParticleSkillLife / cd)), 1, kMostCastsAtOnce) : kMostCastsAtOnce;
  // Each ask is noted so that the monster gives it back when it goes.
  auto reserve = [this](const std::string& name, int count) {
    ObjectPool::ReserveMore(name, count);
    // The pool's clear count is stored with each ask, because ReleaseMore is told when the ask was
    // made as well as how much it was for.
    castReserves_.push_back({name, count, ObjectPool::clears});
  };
  reserve(row.fileName, atOnce);
  // The bullets a cast fires outlive it: each cast out may have all of its own in flight.
  const auto proto = ObjectPool::Prototype(row.fileName);
  if (!proto || !proto->root) return;
  proto->root->VisitInChildren<ActionCreateBullet>(
      [&](const ActionCreateBullet& shooter) {
        const int fired = BulletsPerCast(shooter);
        if (shooter.bulletName.empty() || fired <= 0) return false;
        // Casts times bullets: 3 casts out at once with 12 bullets each reserve 36 of this bullet.
        reserve(shooter.bulletName, atOnce * fired);
        return false;
      },
      true);
}

void AIController::ReleaseCasts() {
  for (const CastReserve& r : castReserves_) ObjectPool::ReleaseMore(r.fileName, r.count, r.askedAt);
  castReserves_.clear();
}

void AIController::initSkill() {
  skillCDDic.clear();
  // Comes before the early return and before any new ask, so setting up twice does not hold two
  // shares and a character without data keeps none.
  ReleaseCasts();
  CharacterEntity* me = entity();
  if (!me || !me->entityData) return;
  int markersNeeded = 0;
  for (const auto& skill : me->entityData->skillList)
    if (skill) {
      skillCDDic[skill->id()] = 0;
      // Made now, so the first cast of each skill in a fight allocates nothing.
      if (skill->monsterSkill) {
        FreshSkill(skill->monsterSkill);
        ReserveCasts(*skill->monsterSkill);
        if (skill->monsterSkill->useCache) markersNeeded += MarkersAtOnce(*skill->monsterSkill);
      }
    }
  // The markers a fight's cached casts hold at once, free from the start.
  std::erase_if(markers_, [](const CacheMarker& m) { return !m.object.IsAlive(); });
  // Only the shortfall is made, as live markers from an earlier setup count too. A freeAt of 0
  // leaves the new ones free at once. The owner is checked because MakeMarker reads its name.
  if (markersNeeded > 0 && gameObject())
    while (static_cast<int>(markers_.size()) < markersNeeded) markers_.push_back({MakeMarker(), 0});
}

void AIController::Run() {
  CharacterEntity* me = entity();
  CharacterEntity* player = Player();
  if (!me || !me->entityData || !me->rigidbodyCtrl || !player) return;
  const float dt = eng::Clock::fixedDelta;
  const eng::Vec3 pos = transform().position();
  const bool endless = LevelSaveData::body && LevelSaveData::body->isEndless;
  // This return and the next come before the countdowns, so an idle or helpless monster's
  // cooldowns, hatred and patrol pause stand still as well.
  if (eng::Vec3::Distance(pos, player->transform().position()) > kWakeDistance && !endless && !me->isCanWarp) return;
  if (!me->rigidbodyCtrl->isCanCtrl || !me->rigidbodyCtrl->isStand() || me->isDeath || me->isVTGO()) return;

  if (isWarpIng) {
    warpDelyTime += dt;
    // Both must hold: the delay is over and the player is standing. While the player is in the air
    // the warp goes on waiting, and the monster does nothing else.
    if (warpDelyTime >= kWarpDelay && IsStanding(*player)) {
      // A warper's target is the player; lost meanwhile, the warp lands where it began.
      const CharacterEntity* t = target.Get();
      const eng::Vec3 at = t ? t->transform().position() : pos;
      transform().SetPosition(at);
      if (eng::SceneObject* eft = ObjectPool::Instantiate("SEF_Warp_D")) eft->transform.SetPosition(at);
      isWarpIng = false;
      warpDelyTime = 0;
      noAttackTime = 0;
    }
    return;
  }

  const CFGName::EnemyData* row = EnemyRow();
  // Set again on each step that gets here, so when hatred runs out or Move gives up, such a
  // monster loses the player only until its next step.
  if (row && row->rank == kPlayerRank) target = player;
  if (me->isCanWarp) {
    target = player;
    noAttackTime += dt;
    // Only starts the warp. The rest of this step still runs, and the branch above takes over from
    // the next one.
    if (noAttackTime >= kWarpAfterIdle) Warp();
  }
  if (hatredTime > 0) {
    // A warper's hatred is not counted down here, so once it has any, its MP goes on recovering at
    // 3 per second.
    if (!me->isCanWarp) {
      hatredTime -= dt;
      if (hatredTime <= 0) target = nullptr;
    }
    me->HealMP(kHatredMpPerSecond * dt);
  }

  const int balance = Balance();
  // From balance 4 on, skills cool down twice as fast. Normal attacks below do so from balance 3,
  // while the patrol pause keeps its pace at any balance.
  for (auto& [id, cd] : skillCDDic)
    if (cd > 0) cd -= balance >= 4 ? 2 * dt : dt;
  if (attackCD > 0) attackCD -= balance > 2 ? 2 * dt : dt;
  if (patroCd > 0) patroCd -= dt;

  auto& skills = me->entityData->skillList;
  // Even a skill aimed at the monster itself needs a living target and a living player before it
  // is considered.
  if (!me->isAttack && target.IsAlive() && skills.Count() > 0 && !player->isDeath) {
    bool anyReady = false;
    for (int i = 0; i < skills.Count(); ++i) {
      const std::shared_ptr<SkillBase>& skill = skills[i];
      if (!skill || !skill->monsterSkill) continue;
      const int id = skill->id();
      auto cd = skillCDDic.find(id);
      // An id missing from the map counts as ready.
      if (cd != skillCDDic.end() && cd->second > 0) continue;
      // Means off cooldown, not castable: a skill that then fails its conditions or lacks MP still
      // counts, and so keeps the early return below the loop from ending the step.
      anyReady = true;
      // Points into targets_, which the next call clears, so the target's position is copied out
      // before the loop goes on.
      const ActionTargets* targets = isCanCastSkill(*skill, true);
      const float cost = skill->mpCost();
      if (!targets || me->mp() < cost) continue;
      const eng::SceneObject* first = targets->front().Get();
      if (!first) continue;
      const eng::Vec3 at = first->transform.position();
      // Must come before the cast starts: the cast event reads skilCachePos later and aims at
      // where the target stood now.
      if (skill->monsterSkill->useCache) CacheTarget(at);
      // A skill aimed at the monster itself leaves its facing alone.
      if (first != gameObject()) me->Rotation2Target(at, false);
      if (!me->isCanMp(cost, true)) continue;
      me->CastSkill(i);
      hatredTime = kCastHatred;
      const float rowCd = skill->cd();
      skillCDDic[id] = rowCd > 0 ? rowCd : kZeroCdBlock;
      noAttackTime = 0;
      attackCD = kCastAttackCD;
      // The first skill in list order that passes every check wins, and the step ends without a
      // normal attack or a move.
      return;
    }
    // With every skill cooling down and neither attacking nor moving in the meantime allowed, the
    // monster stands still.
    if (!anyReady && !me->isCanAttack && !me->isCanColdMove) return;
  }

  // Attack's result decides about movement: true holds the monster in place, false lets it chase
  // or patrol in this same step.
  if (!Attack()) Move();
}

// Takes the first live marker whose time is over, so one that an earlier cast may still aim at is
// not moved. Only the newest is remembered in skilCachePos.
void AIController::CacheTarget(eng::Vec3 at) {
  const float now = eng::Clock::time;
  eng::SceneObject* marker = nullptr;
  for (CacheMarker& m : markers_)
    if (eng::SceneObject* o = m.object.Get(); o && now >= m.freeAt) {
      marker = o;
      m.freeAt = now + kCacheMarkerLife;
      break;
    }
  // All are in use or gone: dead entries are dropped first, so the list does not grow with them.
  if (!marker) {
    std::erase_if(markers_, [](const CacheMarker& m) { return !m.object.IsAlive(); });
    marker = MakeMarker();
    markers_.push_back({marker, now + kCacheMarkerLife});
  }
  marker->transform.SetPosition(at);
  skilCachePos = marker;
}

eng::SceneObject* AIController::MakeMarker() {
  return eng::SceneObject::Create("skilCachePos|" + gameObject()->name + "|" + FloatText(eng::Clock::fixedDelta));
}

// The delayed action captures only the marker's reference, not this controller, so it can run
// after the monster is gone. A marker with freeAt 12 released at time 5 goes 7 seconds later; one
// already free gets a delay of 0. skilCachePos is left as it is, so a cast already under way can
// still find its marker.
void AIController::ReleaseMarkers() {
  const float now = eng::Clock::time;
  for (const CacheMarker& m : markers_) {
    eng::Ref<eng::SceneObject> ref = m.object;
    if (!ref.IsAlive()) continue;
    GameManager::DelayAction(std::max(m.freeAt - now, 0.0f), [ref] {
      if (eng::SceneObject* o = ref.Get()) eng::DestroyLater(o);
    });
  }
  markers_.clear();
}

void AIController::Warp() {
  isWarpIng = true;
  if (eng::SceneObject* eft = ObjectPool::Instantiate("SEF_WarpDown_D"))
    eft->transform.SetPosition(transform().position());
  warpDelyTime = 0;
}

const ActionTargets* AIController::isCanCastSkill(const SkillBase& skill, bool isTrigger) {
  const CFGName::MonsterSkills* row = skill.monsterSkill.get();
  CharacterEntity* me = entity();
  if (!row || !me) return nullptr;
  targets_.clear();
  // A locked skill returns before the conditions are looked at, so they do not restrict it.
  if (row->useLock) {
    CharacterEntity* player = Player();
    if (!player) return nullptr;
    targets_.emplace_back(player->sceneObject());
    return &targets_;
  }

  CharacterEntity* t = nullptr;
  if (row->ai == "MIN_ENEMY_POS") {
    // Without a parameter the reach is 0, which only an enemy at the very same position meets.
    const float minL = row->aiPars && !row->aiPars->empty() ? row->aiPars->front() : 0.0f;
    t = FIND_MIN_ENEMY(minL);
  } else if (row->ai == "ATTACK") {
    // Not a plain query: a find also changes `target` and renews its hatred, even if the
    // conditions then fail.
    t = FindAttackTarget();
  } else {
    t = me;
  }
  if (!t) return nullptr;
  targets_.emplace_back(t->sceneObject());
  // A row without a condition list may be cast at once, but one whose list is present and empty is
  // refused, since nothing in it can hold. CastSkill passes false so that a cast already begun is
  // not judged again.
  if (!row->conditions || !isTrigger) return &targets_;

  const eng::Vec3 own = transform().position();
  const eng::Vec3 tp = t->transform().position();
  const std::vector<std::string>& conditions = *row->conditions;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    // A condition without its threshold never holds.
    if (!row->condPar || i >= row->condPar->size()) break;
    const float threshold = (*row->condPar)[i];
    const std::string& c = conditions[i];
    // A name that matches none of the tests stays false. Despite its name, MIN_DIS holds when the
    // target is farther away than the threshold, while X_DIS_MIN and Y_DIS_MIN hold up to and
    // including it.
    bool holds = false;
    if (c == "HP_LOW")
      holds = me->hpPct() <= threshold;
    else if (c == "X_DIS_MIN")
      holds = std::fabs(own.x - tp.x) <= threshold;
    else if (c == "Y_DIS_MIN")
      holds = std::fabs(own.y - tp.y) <= threshold;
    else if (c == "MIN_DIS")
      holds = eng::Vec3::Distance(own, tp) > threshold;
    else if (c == "MP_OVER")
      holds = me->mp() >= threshold;
    if (holds) return &targets_;
  }
  return nullptr;
}

CharacterEntity* AIController::FIND_MIN_ENEMY(float minL) {
  CharacterEntity* me = entity();
  if (!me) return nullptr;
  const eng::Vec3 own = transform().position();
  // Starting at the limit rejects anything farther without a separate test: with minL 10 and
  // enemies at 12, 7 and 7, the second 7 is returned. Unlike FindAttackTarget, this leaves
  // `target` alone.
  float best = minL;
  CharacterEntity* found = nullptr;
  for (const auto& ref : BattleManager::entityList) {
    CharacterEntity* c = ref.Get();
    if (!c || !me->isEnemy(*c)) continue;
    const float d = eng::Vec3::Distance(own, c->transform().position());
    if (d <= best) {
      best = d;
      found = c;
    }
  }
  return found;
}

CharacterEntity* AIController::FindAttackTarget() {
  CharacterEntity* me = entity();
  if (!me) return nullptr;
  const eng::Vec3 own = transform().position();
  // The full-range find looks only for the player, by distance alone and in any direction. When
  // nothing is found, here or by the rays below, the earlier `target` stays.
  if (me->isFullRangeFind) {
    CharacterEntity* player = Player();
    if (!player || eng::Vec3::Distance(own, player->transform().position()) > me->alertRange) return nullptr;
    target = player;
    hatredTime = kCastHatred;
    return player;
  }
  const eng::Vec2 dir{transform().localScale.x > 0 ? 1.0f : -1.0f, 0};
  // One list for every monster's looks: it reaches the longest row of hits once, not once each.
  static eng::ScratchLists<eng::RayHit> hitLists;
  const auto rayHits = hitLists.Take();
  for (int i = 0; i < 3; ++i) {
    // Feet, middle and top of the body, with the lowest ray lifted to 0.1: a height of 2 gives
    // rays at 0.1, 1 and 2.
    const float h = std::max(static_cast<float>(i) * 0.5f * me->selfSize.y, 0.1f);
    eng::Physics::CastRayAll(eng::Vec2{own.x, own.y + h}, dir, me->alertRange, eng::kAllLayers, *rayHits);
    for (const eng::RayHit& hit : *rayHits) {
      // Other hits are skipped and do not end the search, so an enemy listed after a piece of
      // terrain is still found.
      if (!hit.object || hit.tag != terrain_tags::CharEntity()) continue;
      CharacterEntity* c = hit.object->Get<CharacterEntity>();
      if (!c || !me->isEnemy(*c)) continue;
      target = c;
      hatredTime = kSightHatred;
      return c;
    }
  }
  return nullptr;
}

bool AIController::Attack() {
  // Between checks this answers false, which leaves those steps to Move.
  if (attackCheckCD > 0) {
    attackCheckCD -= eng::Clock::fixedDelta;
    return false;
  }
  CharacterEntity* me = entity();
  CharacterEntity* player = Player();
  if (!me || me->isDeath || !player || player->isDeath) return false;
  const eng::Vec3 own = transform().position();
  if (eng::Vec3::Distance(own, player->transform().position()) > me->alertRange) return false;
  // Set only once the player is within alertRange; before that the cheap distance test runs again
  // on each step. The random gap also keeps monsters from searching in step with each other.
  attackCheckCD = eng::Random::Range(0.1f, 0.25f);
  // The result is not needed: a find lands in `target`, and without one the target from before is
  // still used below.
  FindAttackTarget();
  if (!me->isCanAttack) return false;

  const CharacterEntity* t = target.Get();
  if (!t) return false;
  const eng::Vec3 p = t->transform().position();
  me->Rotation2Target(p, false);
  // A target 3 to the side and 4 up counts as sqrt(9 + 1), about 3.2 away instead of 5, so height
  // matters less for reach than sideways distance.
  const eng::Vec3 ownLow{own.x, own.y * kHeightShare, own.z};
  const eng::Vec3 pLow{p.x, p.y * kHeightShare, p.z};
  const float d = eng::Vec3::Distance(ownLow, pLow);
  // While the attack cools down, a target in reach keeps the monster in place and one out of reach
  // lets it follow.
  if (attackCD > 0) return d <= me->atkRange;
  if (d > me->atkRange) return false;

  // Kept as it stands: with both z at 0 this names 90 or -90, and -90 turns nobody (the turn
  // above already faced the target).
  me->Rotation(std::atan2(own.x - p.x, own.z - p.z) * eng::kRad2Deg, false);
  const CFGName::EnemyData* row = EnemyRow();
  // Without a row the cooldown is 0, and the return below then reports true. A positive cooldown
  // reports false, so Move still runs in the step of the blow.
  attackCD = row ? row->attackCD : 0.0f;
  me->Attack();
  patroCd = kAfterAttackPatroCd;
  // Makes the next patrol leg take its start from where the monster stands by then.
  patroCount = 0;
  noAttackTime = 0;
  return attackCD <= 0;
}

bool AIController::Move() {
  CharacterEntity* me = entity();
  if (!me) return false;
  const eng::Vec3 own = transform().position();
  eng::Vec3 p;
  bool hasP = false;
  if (const CharacterEntity* t = target.Get()) {
    p = t->transform().position();
    if (me->isFly) p.y += me->followMinY;
    hasP = true;
    // With atkRange 2 and alertRange 10 the target is lost beyond 15. A warper keeps it but does
    // not walk after it in this step.
    if (eng::Vec3::Distance(own, p) > kLoseTargetRange * std::max(me->atkRange, me->alertRange)) {
      hasP = false;
      patroCount = 0;
      patroCd = eng::Random::Range(3.0f, 4.0f);
      if (!me->isCanWarp) target = nullptr;
    }
  }

  bool patrolling = false;
  if (!hasP && me->patroMax > 0) {
    if (patroCd <= 0) {
      // Only a new patrol takes a new start and picks its first side from the facing; later legs
      // swing around the same start. From x 10 with patroMax 4 and patroMin -4, the legs end at 14
      // and 6.
      if (patroCount == 0) {
        startPos = own;
        patroCount = transform().lossyScale().x > 0 ? 1 : 2;
      }
      patrolPos = startPos + eng::Vec3{patroCount == 1 ? me->patroMax : me->patroMin, 0, 0};
      hasPatrolPos_ = true;
      // If the leg is not finished in this time, the same point is set again, because patroCount
      // changes only on arrival or when blocked.
      patroCd = kPatrolLegCd;
    }
    if (hasPatrolPos_) {
      p = patrolPos;
      hasP = true;
      patrolling = true;
      // On arrival the side is swapped and the point dropped, so the monster pauses for 2 to 3
      // seconds before the next leg.
      if (eng::Vec3::Distance(p, own) <= kNearPoint) {
        hasP = false;
        patrolPos = {};
        hasPatrolPos_ = false;
        patroCount = patroCount == 1 ? 2 : 1;
        patroCd = eng::Random::Range(2.0f, 3.0f);
      }
    }
  }
  if (!hasP) return false;
  // A walker right above or below its goal cannot get closer by walking; without this it would
  // keep turning from side to side.
  if (!me->isFly && std::fabs(p.x - own.x) <= kNearPoint) return false;

  const float d = eng::Vec3::Distance(own, p);
  if (me->isCanWarp) {
    const CharacterEntity* player = Player();
    // A goal 2 or more higher or lower, or 15 or more away, is warped to instead, but only while
    // the player stands, as the landing waits for that too.
    if (player && IsStanding(*player) && (std::fabs(p.y - own.y) >= kWarpHeight || d >= kWarpDistance)) {
      Warp();
      return false;
    }
  }
  // followRange stops only a chase; applied to a patrol, it would end a leg before the point is
  // reached and the sides would never swap there.
  if (!patrolling && d <= me->followRange) return false;

  // A flyer's angle is 0 for a goal straight below, 90 to the left and 180 straight above. A
  // walker knows only left and right.
  const float dir =
      me->isFly ? std::atan2(own.x - p.x, own.y - p.y) * eng::kRad2Deg : (own.x > p.x ? kFaceLeft : kFaceRight);
  const bool moved = me->Move(dir, 0, 0, false, false, false);
  // A patrolling walker that could not move is taken as blocked: it turns to the other side after
  // a pause. A chasing one keeps trying.
  if (patrolling && !me->isFly && !moved) {
    patroCount = patroCount == 1 ? 2 : 1;
    patrolPos = {};
    hasPatrolPos_ = false;
    patroCd = eng::Random::Range(2.0f, 3.0f);
  }
  me->Rotation2Target(p, false);
  return true;
}

void AIController::CastSkill(std::shared_ptr<SkillBase> skill) {
  CharacterEntity* me = entity();
  eng::SceneObject* obj = gameObject();
  if (!me || !obj) return;
  const CFGName::MonsterSkills* row = skill ? skill->monsterSkill.get() : nullptr;
  if (!row) {
    eng::LogError(obj->name + ": a monster cast without a MonsterSkills row; nothing spawns");
    return;
  }
  // Spawned as the monster's child, so that bulletPos below is an offset in the monster's own
  // space. The last line detaches it with its world placement kept, so it no longer follows the
  // monster.
  eng::SceneObject* o = ObjectPool::Instantiate(row->fileName, obj);
  if (!o) return;  // the pool logged the missing template

  // A cast every few steps: the list keeps its capacity.
  static eng::ScratchLists<eng::Ref<eng::SceneObject>> targetLists;
  const auto lease = targetLists.Take();
  // A list of its own instead of targets_, whose contents the next isCanCastSkill call would
  // clear.
  ActionTargets& targets = *lease;
  if (row->useCache) {
    if (eng::SceneObject* marker = skilCachePos.Get())
      targets.emplace_back(marker);
    else
      eng::Log(obj->name + ": the cached target of skill " + std::to_string(row->id) +
               " is gone; aiming at the player");
  } else if (const ActionTargets* found = isCanCastSkill(*skill, false)) {
    targets = *found;
  }
  // The last resort for a lost marker or a search that found no one. Without a player the list
  // stays empty and is passed on like that.
  if (targets.empty())
    if (CharacterEntity* player = Player()) targets.emplace_back(player->sceneObject());

  o->transform.SetLocalRotation(eng::Quat{});
  o->transform.SetLocalScale({1, 1, 1});
  if (row->bulletPos) o->transform.SetLocalPosition(MyMathf::Float2Vec3(row->bulletPos));

  ActionSequence* seq = o->Get<ActionSequence>();
  // A sequence takes precedence, and a bullet is looked up only without one. Particles are started
  // in addition to either.
  ActionBullet* bullet = seq ? nullptr : o->Get<ActionBullet>();
  ActionParticleCollision* particles = o->Get<ActionParticleCollision>();
  if (!seq && !bullet && !particles) {
    eng::LogError("Skill template \"" + row->fileName + "\" has no ActionSequence, ActionBullet or " +
                  "ActionParticleCollision; it goes back to the pool");
    ObjectPool::Return(o);
    return;
  }
  if (seq)
    seq->init(me, skill, nullptr, 0, targets, 0);
  else if (bullet)
    bullet->init(me, 0, me->atk() * skill->pct(), skill->power(), true);
  if (particles) {
    particles->init(me, skill);
    // With neither a sequence nor a bullet, this timer is what gives the object back to the pool.
    if (!seq && !bullet) {
      eng::Ref<eng::SceneObject> ref(o);
      // The object may have been returned and handed out again before the 4 seconds are over.
      // Comparing the use number keeps the timer from taking it away from its new user.
      const std::uint32_t use = o->useGeneration;
      GameManager::DelayAction(kParticleSkillLife, [ref, use] {
        eng::SceneObject* e = ref.Get();
        if (e && e->useGeneration == use) ObjectPool::Return(e);
      });
    }
  }
  // A run that ended at once has already gone back to the pool; it stays there.
  if (o->parent() == obj) o->transform.SetParent(static_cast<eng::SceneObject*>(nullptr), eng::ParentMode::KeepWorld);
}
