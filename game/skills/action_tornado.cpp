/*
 * Drives tornado columns that hit and pull enemies until their time runs out. init resets the
 * counters and, for a player's caster, replaces authored numbers with the skill's slot values.
 * Play then fixes the column points in posList, or with isSelf places and detaches the step's own
 * object. UpTime runs TornadoAction for each point and restarts hitCD only afterwards, so all
 * columns hit on the same tick. TornadoAction first collects enemies, then deals damage, then
 * pulls.
 */
#include "game/skills/action_tornado.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_find_target.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/step_support.hpp"

namespace {

constexpr int kPullBuff = 0;
constexpr eng::Vec2 kFindRange{15, 5};
constexpr eng::Vec2 kFindFallBack{5, 0};
constexpr float kPullRate = 20;  // share of the way per second of the interpolated pull

int TruncInt(float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)) : 0; }

bool Holds(const std::vector<CharacterEntity*>& v, const CharacterEntity* c) {
  return std::find(v.begin(), v.end(), c) != v.end();
}

}  // namespace

void ActionTornado::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                         float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  posList.clear();
  hitCD = 0;
  showTimeCount = 0;
  if (step_support::CasterIsPlayer(*this)) {
    if (createCountIndex != -1) cretaeCount = TruncInt(step_support::SlotValue(*this, createCountIndex));
    if (hitCountIndex != -1) hitCount = TruncInt(step_support::SlotValue(*this, hitCountIndex));
    if (showTimeIndex != -1) showTime = step_support::SlotValue(*this, showTimeIndex);
    // One slot value sets both ranges, and TornadoAction halves each again: a value of 8 gives
    // hitRange 4 and towRange 8, so hits reach 2 from the column and the pull reaches 4 to each
    // side.
    if (rangeIndex != -1) {
      const float v = step_support::SlotValue(*this, rangeIndex);
      hitRange = v * 0.5f;
      towRange = v;
    }
  }
  // Past the step's end, so the one hit at the first tick is the only one.
  hitTime = hitCount > 0 ? showTime / static_cast<float>(hitCount) : std::max(showTime, 0.0f) + 1;
  dir = !_self || _self->transform().localScale.x > 0 ? 0.0f : 180.0f;
}

void ActionTornado::Play() {
  eng::SceneObject* o = sceneObject();
  eng::Vec3 p = ActionFindTarget::FindFloor(o->transform.position(), false);
  const CharacterEntity* caster = self.Get();
  if (isFindTagret && caster)
    p = ActionFindTarget::FindFloor(ActionFindTarget::FindTarget(*caster, kFindRange, kFindFallBack), false);
  if (isSelf) {
    o->transform.SetPosition(p);
    o->transform.SetParent(static_cast<eng::SceneObject*>(nullptr), eng::ParentMode::KeepWorld);
    return;
  }
  const float dx = dir == 0 ? disOffset.x : -disOffset.x;
  // The offset grows with the index, and x is mirrored with the facing: with dir 0, disOffset.x 2
  // and three columns, they stand 0, 2 and 4 along x from p, each set on the floor found for its
  // own point.
  for (int i = 0; i < cretaeCount; ++i) {
    const float k = static_cast<float>(i);
    const eng::Vec3 q = ActionFindTarget::FindFloor(p + eng::Vec3{dx * k, disOffset.y * k, disOffset.z * k}, false);
    if (!eftName.empty())
      if (eng::SceneObject* e = ObjectPool::Instantiate(eftName, nullptr)) e->transform.SetPosition(q);
    // Kept even when no effect was spawned, so the hits do not depend on the visuals.
    posList.push_back(q);
  }
}

void ActionTornado::UpTime(float time, int) {
  eng::Transform& t = sceneObject()->transform;
  if (moveSpd > 0) {
    eng::Vec3 p = t.position();
    p.x += dir == 0 ? moveSpd * time : -moveSpd * time;
    t.SetPosition(p);
  }
  hitCD -= time;
  if (isSelf) {
    TornadoAction(t.position());
  } else {
    for (const eng::Vec3& q : posList) TornadoAction(q);
  }
  // init leaves hitCD at 0, so the first tick already hits. With showTime 1 and hitCount 10 it
  // then restarts at 0.1 seconds.
  if (hitCD <= 0) hitCD = hitTime;
  showTimeCount += time;
  if (showTimeCount > showTime) ActionEnd();
}

void ActionTornado::TornadoAction(eng::Vec3 pos) {
  CharacterEntity* caster = self.Get();
  if (!caster) return;
  // Every step, at each point: kept lists (a hit may start another tornado's step inside this one).
  static eng::ScratchLists<CharacterEntity*> characterLists;
  static eng::ScratchLists<eng::Ref<CharacterEntity>> refLists;
  const auto hitLease = characterLists.Take();
  const auto pullLease = characterLists.Take();
  std::vector<CharacterEntity*>& hit = *hitLease;
  std::vector<CharacterEntity*>& pull = *pullLease;
  // This loop only collects. Damage waits until the walk over entityList is done, since a hit may
  // end a character.
  for (const auto& ref : BattleManager::entityList) {
    CharacterEntity* c = ref.Get();
    if (!c || !caster->isEnemy(*c)) continue;
    const eng::Vec3 tp = c->transform().position();
    const float hx = c->selfSize.x * 0.5f, hy = c->selfSize.y * 0.5f;
    const eng::Vec3 points[] = {{tp.x + hx, tp.y + hy, tp.z}, {tp.x - hx, tp.y + hy, tp.z}, {tp.x + hx, tp.y, tp.z},
                                {tp.x - hx, tp.y, tp.z},      {tp.x, tp.y, tp.z},           {tp.x, tp.y + hy, tp.z}};
    for (const eng::Vec3& q : points)
      if (eng::Vec3::Distance(q, pos) <= hitRange * 0.5f) {
        hit.push_back(c);
        break;
      }
    // The pull covers a band on each side of the column: with towRange 6.5 and towPower 1 the
    // character must be more than 1 and at most 3.25 away in x, so one already close is left
    // alone. A negative towPower removes that inner limit. In height, the column must be less than
    // minTowRange above the character, while the character may be above the column by anything
    // under towRange * yRate.
    const float ax = std::fabs(tp.x - pos.x);
    if (ax <= towRange * 0.5f && pos.y < tp.y + minTowRange && ax > towPower &&
        std::fabs(tp.y - pos.y) < towRange * yRate) {
      pull.push_back(c);
      // A flying character is hit wherever it is pulled, even outside hitRange; the check keeps it
      // from being struck twice in one tick.
      if (c->isFly && !Holds(hit, c)) hit.push_back(c);
    }
  }
  if (isTowHit) hit = pull;
  // Refs: a hit may end a character before the pull reaches it.
  const auto pulledLease = refLists.Take();
  std::vector<eng::Ref<CharacterEntity>>& pulled = *pulledLease;
  pulled.assign(pull.begin(), pull.end());
  if (hitCD <= 0) {
    const float dmg = skill ? caster->atk() * skill->pct() : 0.0f;
    const auto struckLease = refLists.Take();
    std::vector<eng::Ref<CharacterEntity>>& struck = *struckLease;
    struck.assign(hit.begin(), hit.end());
    for (const auto& ref : struck) {
      CharacterEntity* c = ref.Get();
      if (!c) continue;
      c->HitDmg(dmg, false, damageType, {}, caster, 0, false, 0, -1);
      if (!hitEft.empty())
        if (eng::SceneObject* e = ObjectPool::Instantiate(hitEft, nullptr))
          e->transform.SetPosition(c->transform().position() + eng::Vec3{0, c->selfSize.y, 0});
    }
  }
  for (const auto& ref : pulled) {
    CharacterEntity* c = ref.Get();
    if (!c) continue;
    const eng::Vec3 tp = c->transform().position();
    // The aim keeps the character's own y. At 60 frames a second the share is 20 / 60, a third of
    // the remaining way each frame. A wall skips the move, but the buff below is still added.
    if (towPower < 0) {
      eng::Vec2 point{pos.x, tp.y};
      bool wall = false;
      c->isCanMove(point, false, wall, true);
      if (!wall)
        c->transform().SetPosition(eng::Vec3::Lerp(tp, {point.x, point.y, 0}, eng::Clock::frameDelta * kPullRate));
    } else {
      // 270 moves right and 90 left, which is towards the column from either side.
      c->Move(tp.x < pos.x ? 270.0f : 90.0f, towPower, 0, false, false, false);
    }
    c->AddBuff(kPullBuff, true, nullptr, nullptr);
  }
}
