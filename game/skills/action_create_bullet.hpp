#pragma once
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/skills/action_base.hpp"

class ActionAudio;

/// Fires volleys of `oneCount` projectiles every `createTime` seconds (the first at the first
/// tick) and advances once `createCount` have flown. The shots home on the player from the
/// caster, or from this step's children with `isUseObjPos`; with `is180Dir` they fan over a
/// half circle from the caster; with `isDwon2Top` they rise in pairs spreading from this step's
/// object. A monster step: a run without a target logs a content error and advances.
class ActionCreateBullet : public ActionBase {
 public:
  float createTime = 0.1f;
  int createCount = 10;
  std::string bulletName;
  int oneCount = 1;
  bool is180Dir = false;
  bool isDwon2Top = false;
  bool isUseObjPos = false;
  eng::Vec3 offset;  // spacing (x) and height (y) of the rising shots
  eng::Ref<eng::SceneObject> target;
  float nowTime = 0;
  int nowCount = 0;
  eng::Ref<ActionAudio> actionAudio;
  bool isinitParent = false;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override;
  void UpTime(float time, int frameCount) override;

 private:
  void Fire();
};
