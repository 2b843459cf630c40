#pragma once
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

namespace eng {
class Transform;
}

/// Chooses where a skill lands when it was started without a usable target: the nearest enemy in
/// front of the caster within a box, else a fixed point ahead; with `isFindFloor` the point is
/// dropped to the floor, a temporary target is put there and every step on this object is
/// prepared again with it as their one target. Always advances in Play.
///
/// The statics serve other steps too (effect spawners, tornadoes).
class ActionFindTarget : public ActionBase {
 public:
  /// Half-widths of the search box: x horizontal, y vertical, from the caster.
  eng::Vec2 maxRange;
  /// Fall-back point from the caster, x counted in its facing direction.
  eng::Vec2 defPos;
  bool isFindFloor = false;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;

  /// The position of the nearest registered enemy strictly in front of `self` within the box
  /// (ties keep the earlier in the registry), else the fall-back point at z 0. An enemy standing
  /// at the world origin counts: the search keeps a "found" flag rather than testing for zero.
  static eng::Vec3 FindTarget(const CharacterEntity& self, eng::Vec2 maxRange, eng::Vec2 defPos);
  /// The point tagged "Floor" or "Platform" on the vertical line through `targetPos` nearest to
  /// its height (z 0), or `targetPos` unchanged when there is none. `isSubCheck` is not used.
  static eng::Vec3 FindFloor(eng::Vec3 targetPos, bool isSubCheck = false);
  /// The first point tagged "Ground" or "Platform" up to 50 units straight above `targetPos`
  /// (z 0), else `targetPos` + (0, 20, 0).
  static eng::Vec3 FindCeiling(eng::Vec3 targetPos);
  /// A temporary target at `targetPos`: an empty object "ActionFindTarget|" + the name of
  /// `transform`'s object on layer 11 with a 0.01 box collider, destroyed 1 s of game time later.
  static eng::SceneObject* CreateTempTarget(eng::Vec3 targetPos, const eng::Transform* transform);
};
