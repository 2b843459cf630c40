/*
 * Launches pooled projectiles in timed volleys until enough are counted. init arms the timer and
 * Play ends the step at once without a caster or target. UpTime then calls Fire for each shot, and
 * Fire's running count picks the shot's angle, muzzle or place. The handed-down target only gates
 * the start: homing shots lock on the player's object.
 */
#include "game/skills/action_create_bullet.hpp"

#include "engine/core/random.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/step_support.hpp"

void ActionCreateBullet::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                              float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  target = _targets.empty() ? nullptr : _targets.front().Get();
  if (!target.Get()) step_support::LogContentError(*this, "no target handed down; the step is skipped");
  // A full timer makes the first tick fire.
  nowTime = createTime;
  nowCount = 0;
  actionAudio = sceneObject()->Get<ActionAudio>();
}

void ActionCreateBullet::Play() {
  if (!target.Get() || !self.Get()) {
    ActionEnd();
    return;
  }
  if (isinitParent) {
    // Reparenting comes first because the local position is measured from the new parent.
    transform().SetParent(self.Get()->sceneObject(), eng::ParentMode::KeepWorld);
    transform().SetLocalPosition({0.1f, 4.92f, 0});
  }
}

void ActionCreateBullet::UpTime(float time, int) {
  if (!self.Get()) {
    ActionEnd();  // the caster is gone: no one to shoot for
    return;
  }
  nowTime += time;
  if (nowTime >= createTime) {
    for (int i = 0; i < oneCount; ++i) Fire();
    // The surplus is dropped, so one tick fires at most one volley: 0.25 seconds against a
    // `createTime` of 0.1 still gives one.
    nowTime = 0;
    if (ActionAudio* audio = actionAudio.Get()) audio->JustPlay(false, nullptr);
  }
  // Checked after a whole volley, so the count can overshoot: `oneCount` 3 and `createCount` 10
  // give 12 shots.
  if (nowCount >= createCount) ActionEnd();
}

// Starts one shot, then sets its course and place. In the fan, a `createCount` of 5 gives 0, 45,
// 90, 135 and 180 degrees for counts 0 to 4.
void ActionCreateBullet::Fire() {
  CharacterEntity* caster = self.Get();
  eng::SceneObject* o = ObjectPool::Instantiate(bulletName, nullptr);
  if (!o) return;  // the pool logged the missing template
  ActionBullet* b = o->Get<ActionBullet>();
  if (!b) {
    step_support::LogContentError(*this, "\"" + bulletName + "\" carries no ActionBullet");
    ObjectPool::Return(o);
    ++nowCount;  // counted, so a broken template cannot hold the step for ever
    return;
  }
  const float dmg = skill ? caster->atk() * skill->pct() : 0.0f;
  b->init(caster, 0, dmg, 0, true);
  const eng::Vec3 chest = caster->transform().position() + eng::Vec3{0, caster->selfSize.y * 0.5f, 0};
  if (isUseObjPos) {
    b->SetTarget(BattleManager::PlayerObject());
    // Angle and decay rate are equal, so the curve straightens after about one second whatever the
    // draw.
    b->startDir = b->minsDir = static_cast<float>(eng::Random::Range(0, 180));
    eng::Transform* muzzle = transform().GetChild(nowCount);
    if (!muzzle) step_support::LogContentError(*this, "no child " + std::to_string(nowCount) + " to shoot from");
    o->transform.SetPosition(muzzle ? muzzle->position() : transform().position());
  } else if (is180Dir) {
    // A single shot of a fan fires straight ahead rather than at 180 / 0.
    b->dir = createCount > 1 ? 180.0f / static_cast<float>(createCount - 1) * static_cast<float>(nowCount) : 0.0f;
    o->transform.SetPosition(chest);
  } else if (isDwon2Top) {
    b->dir = 90;
    // Pairs spread outward: counts 0 and 1 at the centre, 2 and 3 one spacing out, and so on.
    const int pair = nowCount / 2;
    // With `offset.x` 2, count 2 stands at -2 and count 3 at +2.
    const float side = nowCount % 2 != 0 ? 1.0f : -1.0f;
    o->transform.SetPosition(transform().position() +
                             eng::Vec3{side * offset.x * static_cast<float>(pair), offset.y, 0});
  } else {
    b->SetTarget(BattleManager::PlayerObject());
    b->startDir = b->minsDir = static_cast<float>(eng::Random::Range(0, 360));
    o->transform.SetPosition(chest);
  }
  o->transform.SetLocalScale({1, 1, 1});
  o->transform.SetEulerAngles({});
  o->transform.SetLocalScale({caster->transform().localScale.x > 0 ? 1.0f : -1.0f, 1, 1});
  ++nowCount;
}
