/*
 * Checks each tick which targets lie close to the step's object and reacts once to each. init
 * takes the targets, empties hitList and looks up the helper steps that isHit and isAudio call
 * for. UpTime records each newly reached target in hitList, then spawns the effect, runs the hit
 * and plays the sound. Without init before a new play, targets already in hitList would be
 * skipped.
 */
#include "game/skills/action_through_effects.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_hit_act.hpp"
#include "game/skills/step_support.hpp"

void ActionThroughEffects::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill,
                                const ActionTargets& _targets, float _hitDmg) {
  ActionBase::init(_self, _skill, _targets, _hitDmg);
  target = _targets;
  hitList.clear();
  eng::SceneObject* o = sceneObject();
  hitAct = isHit ? o->Get<ActionHitAct>() : nullptr;
  if (ActionHitAct* h = hitAct.Get()) h->init(_self, _skill, _targets, _hitDmg);
  actionAuido = isAudio ? o->Get<ActionAudio>() : nullptr;
  if (ActionAudio* a = actionAuido.Get()) a->init(_self, _skill, _targets, _hitDmg);
}

void ActionThroughEffects::UpTime(float time, int frameCount) {
  const eng::Vec3 here = sceneObject()->transform.position();
  for (const auto& ref : target) {
    eng::SceneObject* t = ref.Get();
    if (!t) continue;
    if (std::any_of(hitList.begin(), hitList.end(), [t](const auto& r) { return r.Get() == t; })) continue;
    if (eng::Vec3::Distance(t->transform.position(), here) > range) continue;
    hitList.emplace_back(t);
    if (!eftPath.empty()) {
      if (eng::SceneObject* e = ObjectPool::Instantiate(eftPath, nullptr)) {
        // Every child is set, not just the pick, so the result does not depend on what an earlier
        // use left on: with 3 children and k = 1, children 0 and 2 go off and 1 goes on.
        if (isRandom && !e->children().empty()) {
          const int k = eng::Random::Range(0, static_cast<int>(e->children().size()));
          for (int i = 0; i < static_cast<int>(e->children().size()); ++i)
            e->children()[static_cast<std::size_t>(i)]->SetActive(i == k);
        }
        e->transform.SetPosition(t->transform.position() + plusPoint);
        step_support::ReturnToPoolLater(e, delTime);
      }
    }
    if (isHit)
      if (ActionHitAct* h = hitAct.Get()) h->Run(time, frameCount, false);
    if (isAudio)
      if (ActionAudio* a = actionAuido.Get()) a->JustPlay(false, nullptr);
  }
  // With isHitEnd an empty hitList keeps the step running; one target reached is enough to end it.
  if (!_isBreak && !(isHitEnd && hitList.empty())) ActionEnd();
}
