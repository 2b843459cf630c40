#pragma once
#include "engine/anim/anim_curve.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/skills/action_base.hpp"

/// Moves a character (the caster, or with `isSlef` clear the first target) from where it stands
/// to an end point between two of the step's frames: x and z run straight, the height is the
/// end height plus `plusY` × `curve`(t). The step advances at `endFrame`. With `isCamera` the
/// camera follows the moved character until the step advances or its run ends, then goes back
/// to the player.
class ActionCharacterMove : public ActionBase {
 public:
  bool isCamera = false;
  /// Offsets of the end point, turned by the character's rotation; x points the way the
  /// character faces, so a caster facing left moves left.
  eng::Vec3 endPoint;
  eng::Vec3 plusPoint;
  int startFrame = 0;
  int endFrame = 0;
  bool isSlef = true;
  float plusY = 0;  // height of the arc
  int index = 0;    // carried by templates; not read
  eng::AnimCurve curve;
  eng::Vec3 endVec, startVec;
  eng::Ref<eng::SceneObject> body;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
  void OnDisabled() override { ReleaseCamera(); }

 private:
  void Finish();
  void ReleaseCamera();
  bool holdsCamera_ = false;
};
