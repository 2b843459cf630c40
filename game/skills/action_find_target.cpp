/*
 * Turns a search of the entity registry into a landing point, drops it onto the terrain with a
 * vertical ray and wraps it in a short-lived object, so that steps expecting a target can work
 * with a bare position. Play chains these helpers, prepares the steps on its object again, itself
 * included, and then advances. Without a caster or isFindFloor it only advances.
 */
#include "game/skills/action_find_target.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/game_manager.hpp"

namespace {

constexpr int kTempTargetLayer = 11;
constexpr float kTempTargetLife = 1;
constexpr float kFloorRayLift = 500;
constexpr float kFloorRayLength = 5000;
constexpr float kCeilingRayLength = 50;
constexpr float kNoCeilingLift = 20;

}  // namespace

void ActionFindTarget::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                            float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
}

void ActionFindTarget::Play() {
  CharacterEntity* caster = self.Get();
  if (isFindFloor && caster) {
    const eng::Vec3 p = FindFloor(FindTarget(*caster, maxRange, defPos), false);
    eng::SceneObject* temp = CreateTempTarget(p, &sceneObject()->transform);
    const ActionTargets list{eng::Ref<eng::SceneObject>(temp)};
    // Copies: re-preparing this step itself replaces the fields read here.
    const std::shared_ptr<SkillBase> s = skill;
    const float dmg = hitDmg;
    // Handles are gathered before the first init runs, so a step destroyed by an earlier one is
    // skipped instead of called.
    std::vector<eng::Ref<ActionBase>> steps;
    for (ActionBase* a : sceneObject()->GetAll<ActionBase>()) steps.emplace_back(a);
    for (const auto& ref : steps)
      if (ActionBase* a = ref.Get()) a->init(caster, s, list, dmg);
  }
  ActionEnd();
}

eng::Vec3 ActionFindTarget::FindTarget(const CharacterEntity& self, eng::Vec2 maxRange, eng::Vec2 defPos) {
  const eng::Vec3 c = self.transform().position();
  // The sign of the x scale is the facing direction: above zero looks right, below zero left. At
  // exactly zero no enemy counts as in front.
  const float sx = self.transform().localScale.x;
  bool found = false;
  eng::Vec3 best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& ref : BattleManager::entityList) {
    const CharacterEntity* t = ref.Get();
    if (!t || !self.isEnemy(*t)) continue;
    const eng::Vec3 p = t->transform().position();
    const bool inFront = (sx > 0 && p.x > c.x) || (sx < 0 && p.x < c.x);
    if (!inFront || std::fabs(p.x - c.x) > maxRange.x) continue;
    // The box limits x and y separately, but nearness is the full distance, z included.
    const float d = (p - c).Length();
    // The height test sits beside the distance test so that a close enemy outside the box does not
    // lower bestDistance and shut out a farther one inside it.
    if (d < bestDistance && std::fabs(p.y - c.y) <= maxRange.y) {
      best = p;
      bestDistance = d;
      found = true;
    }
  }
  if (found) return best;
  // With the caster at x 10 and defPos.x 4 the point is x 14 facing right and x 6 facing left.
  const float ahead = sx > 0 ? defPos.x : -defPos.x;
  return {c.x + ahead, c.y + defPos.y, 0};
}

eng::Vec3 ActionFindTarget::FindFloor(eng::Vec3 targetPos, bool) {
  // Cast for each effect a skill lays on the floor: a kept hit list takes no memory.
  static std::vector<eng::RayHit> hits;
  // The ray starts far above the point, so surfaces over it compete with those below. For height 3
  // it runs from 503 down to -4497; floors at 10 and 1 have gaps 7 and 2, so the one at 1 wins.
  eng::Physics::CastRayAll({targetPos.x, targetPos.y + kFloorRayLift}, {0, -1}, kFloorRayLength, eng::kAllLayers, hits);
  const eng::RayHit* best = nullptr;
  float bestGap = std::numeric_limits<float>::max();
  for (const eng::RayHit& h : hits) {
    const terrain_tags::Words words = terrain_tags::WordsOf(h.tag);
    if (!words.floor && !words.platform) continue;
    const float gap = std::fabs(h.point.y - targetPos.y);
    if (gap < bestGap) {  // strict: on a tie the higher hit, met first, stays
      best = &h;
      bestGap = gap;
    }
  }
  return best ? eng::Vec3{best->point.x, best->point.y, 0} : targetPos;
}

eng::Vec3 ActionFindTarget::FindCeiling(eng::Vec3 targetPos) {
  // The first match is returned without comparing distances, so this relies on the hits coming in
  // order along the ray.
  for (const eng::RayHit& h : eng::Physics::CastRayAll({targetPos.x, targetPos.y}, {0, 1}, kCeilingRayLength))
    if (const terrain_tags::Words words = terrain_tags::WordsOf(h.tag); words.ground || words.platform)
      return {h.point.x, h.point.y, 0};
  return targetPos + eng::Vec3{0, kNoCeilingLift, 0};
}

eng::SceneObject* ActionFindTarget::CreateTempTarget(eng::Vec3 targetPos, const eng::Transform* transform) {
  const eng::SceneObject* asker = transform ? transform->sceneObject() : nullptr;
  eng::SceneObject* o = eng::SceneObject::Create("ActionFindTarget|" + (asker ? asker->name : std::string()));
  o->layer = kTempTargetLayer;
  auto* box = o->Add<eng::BoxCollider>();
  box->size = {0.01f, 0.01f};
  o->transform.SetPosition(targetPos);
  // The delayed call holds a handle, not the pointer, so an object destroyed earlier is left
  // alone.
  eng::Ref<eng::SceneObject> ref(o);
  GameManager::DelayAction(kTempTargetLife, [ref] {
    if (eng::SceneObject* t = ref.Get()) eng::DestroyLater(t);
  });
  return o;
}
