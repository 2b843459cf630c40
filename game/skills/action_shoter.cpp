/*
 * Launches pooled projectiles from the caster on a timer. Init stores what a shot needs and builds
 * the shot action, Play resets the timer and counter, and each tick that finds the wait over calls
 * the action once. The action reads the caster's place and facing at that moment, so shots follow
 * a caster who moves. The step does not wait for its projectiles to land.
 */
#include "game/skills/action_shoter.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/step_support.hpp"

void ActionShoter::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                        float _hitDmg) {
  ActionBase::init(_self, _skill, _targets, _hitDmg);
  shotCaster_ = _self;
  shotSkill_ = _skill;
  shotTargets_ = _targets;
  shotHitDmg_ = _hitDmg;
  // The action holds a handle instead of `this` and looks the caster up at each shot; if either is
  // gone nothing is fired, though UpTime still counts the shot.
  eng::Ref<ActionShoter> me(this);
  createAction = [me](int) {
    ActionShoter* step = me.Get();
    CharacterEntity* c = step ? step->shotCaster_.Get() : nullptr;
    if (!step || !c) return;
    eng::SceneObject* o = ObjectPool::Instantiate(step->shotTemplateName, nullptr);
    if (!o) return;  // the pool logged the missing template
    ActionBullet* b = o->Get<ActionBullet>();
    if (!b) {
      step_support::LogContentError(*step, "\"" + step->shotTemplateName + "\" carries no ActionBullet");
      // An object that cannot fly goes straight back, or it would stay out of the pool.
      ObjectPool::Return(o);
      return;
    }
    const eng::Transform& ct = c->transform();
    const bool facingRight = ct.localScale.x > 0;
    o->transform.SetLocalScale({facingRight ? 1.0f : -1.0f, 1, 1});  // the art faces the flight
    o->transform.SetLocalEulerAngles({0, ct.eulerAngles().y, 0});
    // An offset x of 1 becomes -1 for a caster facing left, before the caster's rotation is
    // applied.
    const eng::Vec3 muzzle{facingRight ? step->offset.x : -step->offset.x, step->offset.y, step->offset.z};
    o->transform.SetPosition(ct.position() + ct.rotation() * muzzle);
    // Called once scale, angles and position are set, so the projectile starts from its final
    // pose.
    b->init(c, step->shotSkill_, step->shotTargets_, step->shotHitDmg_);
    b->Play();
    // A draw below 0.1 leaves the shot silent.
    if (step->clip && eng::Random::Value() >= 0.1f) AudioManager::PlayEffect(step->clip, false, 1);
  };
}

void ActionShoter::Play() {
  _delay = dealyTime;
  nowIndex = 0;
}

void ActionShoter::UpTime(float time, int) {
  // The limit is a float: a shotNum of 2.5 gives three shots, at counts 0, 1 and 2.
  if (static_cast<float>(nowIndex) < shotNum) {
    _delay -= time;
    if (_delay <= 0) {
      // The wait restarts in full, so a tick longer than the interval does not catch up on missed
      // shots.
      _delay = dealyTime;
      ++nowIndex;
      if (createAction) createAction(nowIndex);
    }
  } else if (actList.empty()) {
    ActionEnd();
  }
  for (const auto& done : endList) std::erase(actList, done);
  endList.clear();
}
