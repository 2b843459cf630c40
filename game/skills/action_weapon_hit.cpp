/*
 * Turns trigger contacts into damage while isRun is set. init clears the lists, and Play opens the
 * box and shifts it slightly to provoke contact reports. In single-hit mode Hit strikes at once
 * and hitList blocks repeats; in loop mode Hit only fills inList, and UpTime strikes everyone in
 * it each time the cooldown runs out. UpTime also closes the box when its time is up.
 */
#include "game/skills/action_weapon_hit.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/skills/skill_base.hpp"

namespace {

constexpr eng::Vec3 kNudge{0.01f, 0.01f, 0};

// Looks on the collider's own object first, then one level up and no further. A collider nested
// deeper below its character resolves to null and is ignored by Hit.
CharacterEntity* CharacterOf(const eng::Collider& other) {
  eng::SceneObject* o = other.sceneObject();
  if (!o) return nullptr;
  if (auto* c = o->Get<CharacterEntity>()) return c;
  return o->parent() ? o->parent()->Get<CharacterEntity>() : nullptr;
}

bool Holds(const std::vector<eng::Ref<CharacterEntity>>& v, const CharacterEntity* c) {
  return std::any_of(v.begin(), v.end(), [c](const auto& r) { return r.Get() == c; });
}

}  // namespace

void ActionWeaponHit::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                           float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  hitList.clear();
  inList.clear();
  nowTime = 0;
  eng::SceneObject* o = sceneObject();
  // A run cut short before its nudge was undone must not leave the box off by the nudge.
  if (nudged_) {
    o->transform.SetLocalPosition(restPosition_);
    nudged_ = false;
  }
  if (!isHold) o->transform.SetParent(static_cast<eng::SceneObject*>(nullptr), eng::ParentMode::KeepWorld);
}

void ActionWeaponHit::Play() {
  isRun = true;
  eng::SceneObject* o = sceneObject();
  // The nudge makes the physics report contacts that were already touching the box.
  restPosition_ = o->transform.localPosition;
  o->transform.SetLocalPosition(restPosition_ + kNudge);
  nudged_ = true;
  eng::Ref<ActionWeaponHit> me(this);
  const std::uint32_t use = o->useGeneration;
  GameManager::DelayAction(2 * eng::Clock::frameDelta, [me, use] {
    ActionWeaponHit* w = me.Get();
    // Skips the undo when init has already done it, or when the object has since been put to
    // another use and its position is no longer this run's.
    if (!w || !w->nudged_ || w->sceneObject()->useGeneration != use) return;
    w->sceneObject()->transform.SetLocalPosition(w->restPosition_);
    w->nudged_ = false;
  });
}

void ActionWeaponHit::UpTime(float dt, int) {
  nowTime += dt;
  nowLoopHitCD -= dt;
  // With loopHitCD 0 this strikes on every tick. The strikes come before the time check, so the
  // closing tick can still hit.
  if (nowLoopHitCD <= 0 && isLoopHit) {
    // A copy: a hit may kill and unregister a character. Kept lists, so a loop of hits takes no memory.
    static eng::ScratchLists<eng::Ref<CharacterEntity>> copies;
    const auto lease = copies.Take();
    std::vector<eng::Ref<CharacterEntity>>& inside = *lease;
    inside.assign(inList.begin(), inList.end());
    for (const auto& ref : inside)
      if (CharacterEntity* c = ref.Get()) Strike(*c);
    nowLoopHitCD = loopHitCD;
  }
  if (nowTime >= time) {
    isRun = false;
    ActionEnd();
  }
}

void ActionWeaponHit::Strike(CharacterEntity& c) {
  CharacterEntity* caster = self.Get();
  const float dmg = caster && skill ? caster->atk() * skill->pct() : 0.0f;
  const float power = skill ? skill->power() : 0.0f;
  c.HitDmg(dmg, isNrmAtk, damageType, transform().position(), caster, power, false, 0, -1);
}

void ActionWeaponHit::Hit(eng::Collider& other) {
  if (!isRun) return;
  CharacterEntity* c = CharacterOf(other);
  const CharacterEntity* caster = self.Get();
  // Stay contacts also arrive here, so without the hitList check one enemy would be struck again
  // for as long as it touches the box.
  if (!c || Holds(hitList, c) || !caster || !caster->isEnemy(*c)) return;
  if (isLoopHit) {
    if (!Holds(inList, c)) inList.emplace_back(c);
    return;
  }
  Strike(*c);
  hitList.emplace_back(c);
}

void ActionWeaponHit::OnTriggerEnd(eng::Collider& other) {
  // Hit runs first so that a single-hit box still strikes an enemy whose contact was not handled
  // before it left. In loop mode it may add the character, and the erase below takes it out again.
  Hit(other);
  const CharacterEntity* c = CharacterOf(other);
  std::erase_if(inList, [c](const auto& r) { return r.Get() == c; });
}
