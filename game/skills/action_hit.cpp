/*
 * Play spawns one effect per init through Create, which other steps may also call directly as
 * often as they like, since it does not look at isEnd.
 */
#include "game/skills/action_hit.hpp"

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "game/skills/step_support.hpp"

void ActionHit::init(CharacterEntity* _self, std::shared_ptr<SkillBase>, const ActionTargets& _targets, float) {
  targets = _targets;
  isPlay = false;
  isEnd = false;
  selfTrans = _self ? _self->sceneObject() : nullptr;
}

void ActionHit::Play() {
  isPlay = true;
  if (!isEnd) {
    isEnd = true;
    Create(nullptr, {});
  }
  if (!_isBreak) ActionEnd();
}

void ActionHit::UpTime(float, int) {
  // Covers a Play that ran during a break: the step advances at the first tick after the break is
  // lifted.
  if (!_isBreak && isEnd) ActionEnd();
}

void ActionHit::Create(eng::SceneObject*, eng::Vec3 size) {
  if (size == eng::Vec3{}) size = {1, 1, 1};
  if (HitEft.empty()) return;
  eng::SceneObject* e = ObjectPool::Instantiate(HitEft, nullptr);
  eft = e;
  if (!e) return;  // the pool logged the missing template
  const eng::Transform& t = sceneObject()->transform;
  // The point turns with the object, while the random shift below is added along world axes. With
  // the object turned 90 degrees about z, point (1, 0, 0) lands one unit above it.
  eng::Vec3 p = t.rotation() * point + t.position();
  if (randomMin != eng::Vec3{} || randomMax != eng::Vec3{}) {
    p += {eng::Random::Range(randomMin.x, randomMax.x), eng::Random::Range(randomMin.y, randomMax.y),
          eng::Random::Range(randomMin.z, randomMax.z)};
  }
  // With both limits zero the effect keeps the angles it came with instead of being reset.
  if (randomMinElu != eng::Vec3{} || randomMaxElu != eng::Vec3{}) {
    e->transform.SetLocalEulerAngles({eng::Random::Range(randomMinElu.x, randomMaxElu.x),
                                      eng::Random::Range(randomMinElu.y, randomMaxElu.y),
                                      eng::Random::Range(randomMinElu.z, randomMaxElu.z)});
  }
  e->transform.SetPosition(p);
  e->transform.SetLocalScale(size);
  // An effect with its own EffectAutoReturn gets no second timer here.
  if (!e->Get<EffectAutoReturn>()) step_support::ReturnToPoolLater(e, timeCount);
}
