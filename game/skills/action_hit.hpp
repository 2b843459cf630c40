#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

/// The hit-effect step: spawns one `HitEft` at `point` from its object (turned by the object's
/// rotation, with a random shift and turn) and advances in Play. Projectiles and multi-hit steps
/// call Create for every hit. An effect without an EffectAutoReturn goes back to the pool
/// `timeCount` seconds after its own spawn.
class ActionHit : public ActionBase {
 public:
  std::string HitEft;
  float timeCount = 2;
  eng::Vec3 point;
  eng::Vec3 randomMin, randomMax;
  eng::Vec3 randomMinElu, randomMaxElu;
  bool isSelf = false;  // not read
  bool isPlay = false;
  bool isEnd = false;  // this play's effect was spawned
  eng::Ref<eng::SceneObject> eft;
  eng::Ref<eng::SceneObject> selfTrans;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
  /// Spawns one hit effect at local scale `size` (zero: (1, 1, 1)); `hitTarget` is not used.
  void Create(eng::SceneObject* hitTarget, eng::Vec3 size);
  void Create(eng::Vec3 size) { Create(nullptr, size); }
};
