/*
 * Deals a total damage share to the targets in several portions, paced by a speed curve over the
 * frames up to endFrame. init builds the target list and each target's base damage, Run decides
 * when a portion is due, and HitDmg spreads it over the list with shake, effect and sound. HitOne
 * is a separate way in for a hit on one known object; it leaves the running share untouched.
 */
#include "game/skills/action_hit_act.hpp"

#include <algorithm>
#include <string>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/state_controller.hpp"
#include "game/combat/state_names.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_hit.hpp"
#include "game/skills/action_hit_heal.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/step_support.hpp"

namespace {

// The targets walked by a hit, one list per nesting level (a hit may start another).
eng::ScratchLists<eng::Ref<CharacterEntity>> targetCopies;

void Shake(float v) {
  if (v == 0) return;
  if (CameraController* cam = CameraController::instance()) cam->PlusShake(v);
}

}  // namespace

void ActionHitAct::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                        float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  nowRate = 0;
  list.clear();
  dmgDic.clear();
  // Damage handed down wins; otherwise attack times the skill's factor is used, or 0 without a
  // caster or skill. Attack 200 and factor 1.5 give 300, so a portion of 0.3 deals 90. The member
  // skill is read because _skill was moved away above.
  const float base = _hitDmg > 0 ? _hitDmg : (_self && skill ? _self->atk() * skill->pct() : 0.0f);
  bool foundNonCharacter = false;
  for (const auto& t : _targets) {
    eng::SceneObject* o = t.Get();
    CharacterEntity* c = o ? o->Get<CharacterEntity>() : nullptr;
    if (!c) {
      foundNonCharacter = true;
      continue;
    }
    list.emplace_back(c);
    // A target listed twice stays twice in the list, and is hit twice per portion, but needs only
    // one base damage entry.
    const bool known = std::any_of(dmgDic.begin(), dmgDic.end(), [c](const auto& e) { return e.first.Get() == c; });
    if (!known) dmgDic.emplace_back(c, base);
  }
  if (foundNonCharacter) step_support::LogContentError(*this, "a target without a character is skipped");
  eng::SceneObject* o = sceneObject();
  actionHit = HitEft ? o->Get<ActionHit>() : nullptr;
  // The helper steps are prepared here because their Create, Heal and JustPlay are called directly
  // during hits.
  if (ActionHit* h = actionHit.Get()) h->init(_self, skill, _targets, _hitDmg);
  actionHitHeal = isHeal ? o->Get<ActionHitHeal>() : nullptr;
  if (ActionHitHeal* h = actionHitHeal.Get()) h->init(_self, skill, _targets, _hitDmg);
  actionAuido = isAuido ? o->Get<ActionAudio>() : nullptr;
  if (ActionAudio* a = actionAuido.Get()) a->init(_self, skill, _targets, _hitDmg);
}

void ActionHitAct::UpTime(float time, int frameCount) { Run(time, frameCount, true); }

void ActionHitAct::Run(float, int frameCount, bool isTure) {
  // An endFrame of zero or less would divide by zero or run backwards, so the curve is read at its
  // end.
  const float at =
      endFrame <= 0 ? 1.0f : std::clamp(static_cast<float>(frameCount) / static_cast<float>(endFrame), 0.0f, 1.0f);
  const float v = speedCurve.Evaluate(at);
  // The curve value stretches the gap between hits: coldFrame 10 at value 0.5 gives one hit every
  // 5 calls. The counter restarts even when no full portion is left.
  if (v * static_cast<float>(coldFrame) <= static_cast<float>(cdF)) {
    cdF = 0;
    // Only whole portions are dealt here. With oncePct 0.3 and totalPct 1 three hits reach 0.9,
    // and a fourth would overshoot.
    if (nowRate + oncePct <= totalPct) {
      HitDmg(0, oncePct, v, false);
      nowRate += oncePct;
    }
  }
  cdF += 1;
  if (frameCount < endFrame) return;
  // The last frame pays out the rest, 0.1 in that example, so the shares add up to totalPct. With
  // endFrame 0 this happens in the very first call.
  if (totalPct > nowRate) {
    HitDmg(0, totalPct - nowRate, 1, true);
    nowRate = totalPct;
  }
  // A caller passing false gets the hits without the step advancing.
  if (isTure && !_isBreak) ActionEnd();
}

float ActionHitAct::BaseOf(const CharacterEntity* c) const {
  for (const auto& [ref, d] : dmgDic)
    if (ref.Get() == c) return d;
  return 0;
}

void ActionHitAct::HitTarget(CharacterEntity& c, float d, float rate) {
  // Targets already lying down or dead keep their state but still take the damage call below.
  const eng::Name state = c.state();
  if (state != state_names::BodyDown && state != state_names::Die)
    c.SetState(downHit ? state_names::BodyDown : state_names::Hit);
  c.HitDmg(d * rate, isShot, damageType, {}, self.Get(), 0, false, 0, -1);
  // Healing follows the computed damage of each target hit, so more targets heal more.
  if (isHeal)
    if (ActionHitHeal* h = actionHitHeal.Get()) h->Heal(d * rate);
}

void ActionHitAct::HitDmg(float, float rate, float speed, bool) {
  Shake(shake);
  if (ActionHit* h = actionHit.Get()) h->Create(nullptr, {});
  if (isAuido)
    if (ActionAudio* a = actionAuido.Get()) a->JustPlay(false, nullptr);
  // Copies: a hit may kill a target, and its death may change the lists.
  const auto targetsNow = targetCopies.Take();
  eng::AssignKeepingRoom(*targetsNow, list.begin(), list.end());
  for (const auto& ref : *targetsNow) {
    CharacterEntity* c = ref.Get();
    if (!c) continue;
    // The curve value also becomes the target's state speed, set before the hit changes its state.
    if (c->stateCtrl) c->stateCtrl->SetSpeed(speed);
    HitTarget(*c, BaseOf(c), rate);
  }
}

void ActionHitAct::HitOne(eng::SceneObject* hitTarget) {
  if (playRate <= eng::Random::Value()) {
    Shake(shake);
    if (isAuido)
      if (ActionAudio* a = actionAuido.Get()) a->JustPlay(false, nullptr);
  }
  const auto targetsNow = targetCopies.Take();
  eng::AssignKeepingRoom(*targetsNow, list.begin(), list.end());
  for (const auto& ref : *targetsNow) {
    CharacterEntity* c = ref.Get();
    // The whole list is walked instead of stopping at the first match, and an object not in it
    // takes no damage.
    if (!c || c->sceneObject() != hitTarget) continue;
    HitTarget(*c, BaseOf(c), oncePct);
    if (ActionHit* h = actionHit.Get()) h->Create(nullptr, {});
  }
}
