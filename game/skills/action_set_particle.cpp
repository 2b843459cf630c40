/*
 * Applies a time factor and a size factor to particle effects in a single pass during Play. The
 * first init records each system's duration and lifetime, and later factors multiply that record
 * instead of the live values. For a player caster, init first replaces the factors with slot
 * values, so Play sees the current ones.
 */
#include "game/skills/action_set_particle.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "game/skills/step_support.hpp"

namespace {

void ScaleTree(eng::SceneObject* o, eng::Vec3 scale) {
  o->transform.SetLocalScale(scale);
  for (const auto& child : o->children()) ScaleTree(child.get(), scale);
}

}  // namespace

void ActionSetParticle::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                             float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  if (isFast) {
    parDic.clear();
    for (eng::ParticleEmitter* p : GetList())
      parDic.emplace_back(eng::Ref<eng::ParticleEmitter>(p), ParData{p->duration, p->startLifetime});
    // Recording again on a reused object would take in values that SetTime has already scaled.
    isFast = false;
  }
  if (step_support::CasterIsPlayer(*this)) {
    if (timeIndex != -1) showTime = step_support::SlotValue(*this, timeIndex);
    if (sizeIndex != -1) size = step_support::SlotValue(*this, sizeIndex);
  }
}

void ActionSetParticle::Play() {
  if (showTime != 0) SetTime(showTime);
  if (startSize != eng::Vec3{}) SetSize(size);
  ActionEnd();
}

void ActionSetParticle::SetTime(float timeZoom) {
  for (auto& [ref, data] : parDic) {
    eng::ParticleEmitter* p = ref.Get();
    if (!p) continue;
    // A recorded duration of 2 with factor 1.5 gives 3 on every play, not 3 and then 4.5.
    p->duration = data.duration * timeZoom;
    eng::MinMaxValue life = data.startLifetime;
    // Works on a copy, so the recorded lifetime stays as the base for the next play.
    life.SetConstant(data.startLifetime.constant() * timeZoom);
    p->startLifetime = life;
  }
}

void ActionSetParticle::SetSize(float _size) {
  eng::SceneObject* root = targetEFT.Get();
  if (!root) return;
  ScaleTree(root, startSize * _size);
  // ScaleTree has scaled the root as well; back at 1, it no longer passes the factor on to its
  // children a second time.
  root->transform.SetLocalScale({1, 1, 1});
}

std::vector<eng::ParticleEmitter*> ActionSetParticle::GetList() const {
  // GetAllInChildren covers the object's own system once; the recording must not hold it twice.
  return sceneObject()->GetAllInChildren<eng::ParticleEmitter>(false);
}
