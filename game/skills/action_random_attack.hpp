#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_curve.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

class ActionSequence;

/// Starts `totalShot` nested skills (whole templates with their own runners), one every
/// `coldFrame` × `speedCurve` ticks and the rest at `endFrame`, each at a target picked at
/// random from those handed down. The first shot at a target carries the share `fastRate` of
/// the damage, later ones at it split the rest. The step advances once every nested run has
/// ended. A monster step: a run without targets logs a content error and advances.
class ActionRandomAttack : public ActionBase {
 public:
  int coldFrame = 5;
  int endFrame = 0;
  int totalShot = 0;
  bool isgrid = false;  // not read
  float shake = 0;
  float fastRate = 0.5f;
  std::string shotEft;
  eng::Vec3 eftPos;
  eng::Vec3 minPos, maxPos;
  std::string bullet;
  eng::Vec3 bulletPos;
  eng::AnimCurve speedCurve = eng::AnimCurve::Constant(1);
  int cdF = 0;  // ticks since the last shot; kept across runs
  int nowCount = 0;
  std::map<int, int> hitList;  // shots per target index
  std::vector<eng::Ref<ActionSequence>> bulletList;
  ActionTargets target;
  float hitDmg = 0;
  int count = 0;
  eng::Ref<CharacterEntity> slef;
  std::shared_ptr<SkillBase> skill;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;
  void CreateEft();
  void CreateBullet();

  /// The damage share of each shot of this run, in firing order (what each nested skill's hit
  /// step is to deal of the damage).
  const std::vector<float>& shares() const { return shares_; }

 private:
  std::vector<float> shares_;
};
