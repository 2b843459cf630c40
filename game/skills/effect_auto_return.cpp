#include "game/skills/effect_auto_return.hpp"

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"

namespace {

// Waits to the end of each frame until the watched particles are gone. The routine ends with its
// host when the object goes back to the pool (deactivated) or is destroyed.
eng::Routine WatchParticles(eng::Ref<EffectAutoReturn> self) {
  while (true) {
    co_await eng::EndOfFrame();
    EffectAutoReturn* e = self.Get();
    if (!e) co_return;
    e->CheckFinished();
  }
}

}  // namespace

void EffectAutoReturn::OnEnabled() {
  // A pooled effect may be taken again in the frame it was returned; one watcher per use.
  StopAllRoutines();
  eng::SceneObject* obj = sceneObject();
  if (!obj) return;
  eng::ParticleEmitter* found = obj->GetInChildren<eng::ParticleEmitter>();
  particle = found;
  if (!found) {
    eng::LogError(obj->name + "没有粒子组件");
    watching_ = false;
    return;
  }
  watching_ = true;
  StartRoutine(WatchParticles(eng::Ref<EffectAutoReturn>(this)));
}

void EffectAutoReturn::OnDisabled() {
  watching_ = false;
  StopAllRoutines();
}

void EffectAutoReturn::CheckFinished() {
  if (!watching_) return;
  eng::ParticleEmitter* p = particle.Get();
  eng::SceneObject* obj = sceneObject();
  if (!obj) return;
  // A watched system destroyed with part of the effect counts as finished.
  if (p && p->IsAlive(true)) return;
  watching_ = false;
  ObjectPool::Return(obj);
}
