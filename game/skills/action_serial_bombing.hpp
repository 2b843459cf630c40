#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/skills/action_base.hpp"

class ActionBoom;

/// A timed line of `createCount` blasts of size `boomRng`, `cd` apart (or spread over
/// `showTime`), from its object or the first target plus `offset`, stepping by `disOffest`
/// (both mirrored by facing). The blasts go off through the ActionBoom on the same object. A
/// count of 0 or less fires one blast, with no spacing and no division by it.
class ActionSerialBombing : public ActionBase {
 public:
  int disIndex = -1;    // slot spread over the blasts as their spacing (player caster)
  int countIndex = -1;  // slot for the count (player caster)
  int cdIndex = -1;     // not read
  int rangeIndex = -1;  // slot for the blast size (player caster)
  float showTime = -1;
  float cd = 0.5f;
  eng::Vec3 offset;
  eng::Vec3 disOffest;
  int createCount = 0;
  float boomRng = 2;
  float plusSize = 0;  // not read
  bool isUseTargetPos = false;
  eng::Ref<ActionBoom> actionBoom;
  int nowCount = 0;
  float nowCd = 0;
  eng::Vec3 startPos;
  float dir = 0;

  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
            float _hitDmg) override;
  void Play() override {}
  void UpTime(float time, int frameCount) override;
};
