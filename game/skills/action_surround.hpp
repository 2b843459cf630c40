#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/skills/action_base.hpp"

/// Flies the step's own object on a closing orbit around a centre: the first target, or with
/// `isSelf` the object itself (which then drifts on each tick). The radius shrinks by a speed
/// that grows by `plusSpeed` a second; the angles turn by `minusDeg` scaled by that speed; the
/// step advances when the radius reaches 0. With `_isBreak` it circles on without closing in.
class ActionSurround : public ActionBase {
 public:
  float speed = 2;      // initial closing speed, units per second
  float plusSpeed = 0;  // closing acceleration, units per second per second
  bool isGrid = false;  // carried by templates; not read
  bool isSelf = false;
  bool isMove = true;
  bool isJustIint = false;  // only place the object and advance
  float nowSpeed = 0;
  float startDistance = 2;
  float nowDistance = 1;
  float plusDegSpeed = 1;
  eng::Vec3 startDeg;
  eng::Vec3 plusDeg;   // per instance number on the axes whose plus flag is clear
  eng::Vec3 minusDeg;  // turn rate per axis
  eng::Vec3 randomMin, randomMax;
  bool plusX = true, plusY = true, plusZ = true;
  bool isInit = false;  // place the object once during init
  bool isDownStopRot = false;
  eng::Vec3 nowDeg;
  eng::Vec3 target_Body;  // the current centre
  eng::Ref<eng::SceneObject> target;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  /// A `time` of 0 means the current frame time.
  void UpTime(float time, int frameCount) override;

 private:
  void Orbit(float time, bool mayAdvance);
  bool noCentre_ = false;  // no target to circle: the run skips the step
};
