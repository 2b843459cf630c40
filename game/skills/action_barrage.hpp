#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

class ActionBullet;
class CharacterEntity;

/// The formation on a projectile's object or one of its children: the projectile's init hands
/// it the shot's fan index, and it turns, offsets and scatters the shot by that place. The shot
/// still flies on its own tick. Automatic angles over a fan of 0 shots are 0, not 360 / 0.
class ActionBarrage : public eng::Component {
 public:
  eng::Ref<ActionBullet> actionBullet;
  std::function<void()> initAfter;  // run at the end of init when set
  bool isMove = true;               // not read
  int targetSubIndex = -1;          // -1 the shot's index; 1 count odd indices only; 2 even only
  int subStartIndex = 1;
  bool isDirAuto = false;
  float plusDir = 0;  // degrees added to the shot's y angle
  eng::Vec3 offsetPos;
  eng::Vec3 offsetPosIndexPlus;
  std::vector<eng::Vec3> randomOffset;  // entries 0 and 1 bound a random offset per axis
  std::vector<eng::Vec3> targetPos;     // not read
  eng::Vec3 startPos;
  eng::Ref<eng::SceneObject> root;
  bool isSurroundAuto = false;
  eng::Vec3 surroundDir{1, 1, 1};  // (1, 1, 1) means no surround
  eng::Vec3 nowSurroundDir;
  eng::Vec3 plusSurroundDir;  // not read
  bool isNormalHit = false;   // not read
  float surrounL = -1;        // -1: 0.15 × the shot's range
  int posIndex = 0;
  int index = 0;
  eng::Ref<CharacterEntity> self;
  float hitCD = 0.2f;  // not read

  /// Sets the shot `bullet` of caster `_self` up for fan place `_index` of `maxCount`.
  void init(ActionBullet* bullet, CharacterEntity* _self, int _index, int maxCount);
  /// Reads the shot's transform; the shot flies by itself.
  void UpTime(float time) {}
};
