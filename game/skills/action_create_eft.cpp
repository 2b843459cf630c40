/*
 * Spawns pooled effects in waves, spaced by a cooldown, around a base point. The base is this
 * step's object for bullets, else the target, else alternating sides of the step, else the caster.
 * init records the caster's and target's positions once, so later movement does not shift the
 * effects. SpawnOne scales, turns and places each effect while it is inactive, then enables it and
 * starts the projectile if it carries one.
 */
#include "game/skills/action_create_eft.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_find_target.hpp"
#include "game/skills/action_particle_collision.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "game/skills/step_support.hpp"

namespace {

// Truncation toward zero kept inside int's range, so a wild editor value cannot overflow.
int TruncInt(float v) {
  // Casting NaN to int is undefined and clamp would let it through, so it becomes 0 here.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

// Every level gets the same local scale, so they multiply down the tree: a scale of 2 makes a
// direct child 4 times its size relative to the root's parent.
void ScaleTree(eng::SceneObject* o, eng::Vec3 scale) {
  o->transform.SetLocalScale(scale);
  for (const auto& child : o->children()) ScaleTree(child.get(), scale);
}

}  // namespace

void ActionCreateEFT::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                           float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  actionParticleCollision = sceneObject()->Get<ActionParticleCollision>();
  if (ActionParticleCollision* pc = actionParticleCollision.Get()) pc->init(_self, skill);
  nowCount = 0;
  nowCD = 0;
  useRandomMax = randomMax;
  useRandomMin = randomMin;
  if (step_support::CasterIsPlayer(*this)) {
    if (countIndex != -1) createCount = TruncInt(step_support::SlotValue(*this, countIndex));
    if (randomRangeIndex != -1) {
      // Scaled into the working copies, so a repeated init starts from the editor range again: a
      // maximum of 4 with a slot value of 3 gives 6.
      const float k = step_support::SlotValue(*this, randomRangeIndex) * 0.5f;
      useRandomMax = randomMax * k;
      useRandomMin = randomMin * k;
    }
    if (sizeIndex != -1) sefSize = parentSize * step_support::SlotValue(*this, sizeIndex);
  }
  const CharacterEntity* caster = self.Get();
  selfPos = caster ? caster->transform().position() : sceneObject()->transform.position();
  noTarget_ = false;
  if (isTarget) {
    const eng::SceneObject* first = targets.empty() ? nullptr : targets.front().Get();
    if (first) {
      targetPos = first->transform.position();
    } else {
      noTarget_ = true;
      step_support::LogContentError(*this, "isTarget without a target; no effect spawned");
    }
  }
}

void ActionCreateEFT::Play() {
  if (isBullet) sceneObject()->transform.SetParent(static_cast<eng::SceneObject*>(nullptr), eng::ParentMode::KeepWorld);
}

void ActionCreateEFT::UpTime(float time, int) {
  if (EFTName.empty() || noTarget_) {
    ActionEnd();
    return;
  }
  if (nowCD <= 0) {
    if (isLeftaRight)
      if (ActionAudio* audio = sceneObject()->Get<ActionAudio>()) audio->JustPlay(false, nullptr);
    const CharacterEntity* caster = self.Get();
    const bool facingRight = !caster || caster->transform().localScale.x > 0;
    for (int i = 0; i < onceCrateCount; ++i) SpawnOne(facingRight);
  }
  // SpawnOne has just refilled the cooldown, so the spawning tick counts too: with `createCD` 0.5
  // and ticks of 0.25, every second tick spawns.
  nowCD -= time;
  if (nowCount >= createCount) ActionEnd();
}

void ActionCreateEFT::SpawnOne(bool facingRight) {
  // Counted before spawning, so numbering starts at 1 and a missing template still brings the step
  // to its end.
  nowCount += 1;
  eng::SceneObject* eft = ObjectPool::Instantiate(EFTName, nullptr);
  if (!eft) {
    // The pool logged the missing template; the wave goes on, the effect counted.
    eng::Log("ActionCreateEFT: effect \"" + EFTName + "\" could not be spawned");
    return;
  }
  if (childSize != eng::Vec3{}) ScaleTree(eft, childSize * step_support::SlotValue(*this, sizeIndex));
  // Replaces the root's scale only; children keep what ScaleTree gave them.
  if (sefSize != eng::Vec3{}) eft->transform.SetLocalScale(sefSize);
  eng::Vec3 euler = facingRight ? rotA : rotB;
  // A zero maximum switches the random turn off, whatever the minimum holds.
  if (randomEulMax != eng::Vec3{}) {
    euler.x += eng::Random::Range(randomEulMin.x, randomEulMax.x);
    euler.y += eng::Random::Range(randomEulMin.y, randomEulMax.y);
    euler.z += eng::Random::Range(randomEulMin.z, randomEulMax.z);
  }
  eft->transform.SetEulerAngles(euler);
  // Kept inactive until it is placed, so it is never active at its previous spot.
  eft->SetActive(false);

  const eng::Vec3 own = sceneObject()->transform.position();
  eng::Vec3 base = selfPos;
  if (isBullet) {
    base = own;
  } else if (isTarget) {
    base = targetPos;
  } else if (isLeftaRight) {
    const int pairs = nowCount / 2;  // whole pairs: effects 2 and 3 stand one step out
    // With `offset.x` 2, the bases of effects 1, 2 and 3 lie at 0, -2 and +2 from the step, before
    // the common offset is added below.
    const float side = offset.x * static_cast<float>(pairs);
    base = {own.x + (nowCount % 2 == 0 ? -side : side), own.y + offset.y, own.z};
  }
  eng::Vec3 r;
  if (randomMax != eng::Vec3{}) {
    // A non-zero `minRangDis` snaps x to whole multiples: 0.5 with a drawn 3 gives 1.5.
    r.x = minRangDis != 0
              ? minRangDis * static_cast<float>(eng::Random::Range(TruncInt(useRandomMin.x), TruncInt(useRandomMax.x)))
              : eng::Random::Range(useRandomMin.x, useRandomMax.x);
    r.y = eng::Random::Range(useRandomMin.y, useRandomMax.y);
  }
  eng::Vec3 o = offset;
  eng::Vec3 d = disOffset;
  if (isRot && !facingRight) {
    o.x = -o.x;
    r.x = -r.x;
    d.x = -d.x;
  }
  // The count is already 1 for the first effect, so it stands one `disOffset` out, the third
  // three.
  eng::Vec3 p = base + o + r + d * static_cast<float>(nowCount);
  if (isFindFloor) p = ActionFindTarget::FindFloor(p, false);
  ActionParticleCollision* pc = actionParticleCollision.Get();
  // Taking `o` off again puts the temporary target at the effect's place without its offset.
  if (isUseTarget && pc && pc->isNeedCollisionTarget) ActionFindTarget::CreateTempTarget(p - o, &transform());
  eft->transform.SetPosition(p);
  eft->SetActive(true);
  if (pc) pc->AddEFT(eft);
  nowCD = createCD;

  // A projectile returns itself to the pool; another effect gets the returning component once, as
  // a reused object may already carry it.
  if (ActionBullet* bullet = eft->Get<ActionBullet>()) {
    bullet->init(self.Get(), skill, targets, hitDmg);
    bullet->Play();
  } else if (!eft->Get<EffectAutoReturn>()) {
    eft->Add<EffectAutoReturn>();
  }
}
