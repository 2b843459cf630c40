/*
 * Fires totalShot bullets at randomly picked targets, paced by coldFrame and speedCurve, and
 * releases any left over together at endFrame. Each bullet runs its own ActionSequence; bulletList
 * holds the runs still going, and their end callbacks strike them off. With targets present, the
 * step advances once the end frame is reached and that list is empty.
 */
#include "game/skills/action_random_attack.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_hit_act.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "game/skills/step_support.hpp"

void ActionRandomAttack::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                              float _hitDmg) {
  target = _targets;
  hitDmg = _hitDmg;
  count = ActionBase::count;
  slef = _self;
  skill = std::move(_skill);
  bulletList.clear();
  hitList.clear();
  shares_.clear();
  nowCount = 0;
  if (target.empty()) step_support::LogContentError(*this, "no targets handed down; the step is skipped");
}

void ActionRandomAttack::Play() {
  if (target.empty()) ActionEnd();
}

void ActionRandomAttack::UpTime(float, int frameCount) {
  if (target.empty()) return;
  // Read at 1 once the end frame is 0 or less, rather than at 0 / 0.
  const float at =
      endFrame > 0 ? std::clamp(static_cast<float>(frameCount) / static_cast<float>(endFrame), 0.0f, 1.0f) : 1.0f;
  // At a curve value of 1 and coldFrame 5 a shot leaves every 5 ticks; at 0.4 the threshold is 2,
  // so every 2 ticks.
  if (nowCount < totalShot && speedCurve.Evaluate(at) * static_cast<float>(coldFrame) <= static_cast<float>(cdF)) {
    cdF = 0;
    CreateEft();
    CreateBullet();
  }
  ++cdF;
  if (frameCount < endFrame) return;
  while (nowCount < totalShot) {
    CreateEft();
    CreateBullet();
  }
  // Tested on every tick from the end frame on, so the step waits here for its last bullet.
  if (bulletList.empty()) ActionEnd();
}

void ActionRandomAttack::CreateEft() {
  if (shotEft.empty()) return;
  eng::Transform* parent = transform().parent();
  eng::SceneObject* e = ObjectPool::Instantiate(shotEft, parent ? parent->sceneObject() : nullptr);
  if (!e) return;  // the pool logged the missing template
  eng::Vec3 p = eftPos + transform().localPosition;
  // Both corners at zero mean no scatter. Otherwise each axis is sorted on its own, so the corners
  // may be given in either order.
  if (minPos != eng::Vec3{} || maxPos != eng::Vec3{}) {
    const eng::Vec3 r{eng::Random::Range(std::min(minPos.x, maxPos.x), std::max(minPos.x, maxPos.x)),
                      eng::Random::Range(std::min(minPos.y, maxPos.y), std::max(minPos.y, maxPos.y)),
                      eng::Random::Range(std::min(minPos.z, maxPos.z), std::max(minPos.z, maxPos.z))};
    p += r * transform().lossyScale().x;
  }
  e->transform.SetLocalPosition(p);
  // A pooled effect may still carry the component from an earlier use.
  if (!e->Get<EffectAutoReturn>()) e->Add<EffectAutoReturn>();
}

void ActionRandomAttack::CreateBullet() {
  // Counted first: a broken template must not hold the step for ever.
  ++nowCount;
  if (shake != 0)
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(shake);
  eng::SceneObject* o = ObjectPool::Instantiate(bullet, sceneObject());
  if (!o) return;  // the pool logged the missing template
  eng::Transform* parent = transform().parent();
  o->transform.SetEulerAngles(parent ? parent->eulerAngles() : eng::Vec3{});
  // Set while the bullet is still a child, so bulletPos is relative to this step; the detach below
  // then frees it from the step's later movement.
  o->transform.SetLocalPosition(bulletPos);
  o->transform.SetParent(static_cast<eng::Transform*>(nullptr), eng::ParentMode::KeepWorld);

  const int k = eng::Random::Range(0, static_cast<int>(target.size()));
  // Shots are counted by index in target. With fastRate 0.4 and totalShot 4, a target's first shot
  // carries 0.4 and each further one 0.6 / 3 = 0.2: four on one target add up to 1, while two
  // targets share 1.2 between them.
  const int shots = ++hitList[k];
  // A lone shot at a target that is shot again cannot happen with one shot in all; 0 then.
  const float share = shots == 1 ? fastRate : totalShot > 1 ? (1 - fastRate) / static_cast<float>(totalShot - 1) : 0.0f;
  shares_.push_back(share);
  // Written for each shot before its run starts, since a pooled bullet can still hold an earlier
  // share.
  if (ActionHitAct* hit = o->Get<ActionHitAct>()) hit->totalPct = hit->oncePct = share;

  ActionSequence* run = o->Get<ActionSequence>();
  if (!run) {
    step_support::LogContentError(*this, "\"" + bullet + "\" has no ActionSequence on its root");
    ObjectPool::Return(o);
    return;
  }
  eng::Ref<ActionRandomAttack> me(this);
  eng::Ref<ActionSequence> runRef(run);
  // Listed before init, so an end callback that fires inside init has an entry to strike off.
  bulletList.push_back(runRef);
  run->init(
      slef.Get(), skill,
      [me, runRef] {
        if (ActionRandomAttack* step = me.Get()) std::erase(step->bulletList, runRef);
      },
      count, {target[static_cast<std::size_t>(k)]}, hitDmg);
  // A run that ended (or was refused) inside its init is over: it must not hold the step.
  if (run->isEnd) std::erase(bulletList, runRef);
}
