#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/serial/dotnet_collections.hpp"
#include "game/framework/my_vector3.hpp"

// The skill timeline records of the skill editor, saved as one file per skill. Play never reads
// them; skills play from their templates. Field order is the file's order.

/// What a key frame tells a group of sequences.
enum class ActionName : std::int32_t { 无 = 0, 通过 = 1, 暂停 = 2 };

/// A group command on a key frame.
class KeyActionData {
 public:
  bool isPlay = false;
  std::string groupName;
  ActionName action = ActionName::无;
};

/// An effect made on a key frame.
class SkillEffect {
 public:
  bool isCreate = false;
  std::optional<std::string> effect;
  std::optional<std::string> nodePath;
  std::shared_ptr<MyVector3> point;
  std::shared_ptr<MyVector3> rotation;
  MyVector3 localScale{1, 1, 1};
  int delFrame = 0;
};

/// A bullet spawner started on a key frame.
class SkillAction {
 public:
  std::string groupName = "0";
  int loopCount = 0;
  float cdCount = 0;
  float cd = 1;
  int num = 1;
  int loop = 1;
  std::optional<std::string> bullet;
  std::optional<std::string> nodePath;
  std::shared_ptr<MyVector3> point;
  std::shared_ptr<MyVector3> scale;
  std::shared_ptr<MyVector3> rotation;
};

/// One key frame of a timeline.
class SkilKeyFrame {
 public:
  bool isEx = false;
  std::string lines;
  int frame = 0;
  float speed = 1;
  std::optional<std::string> actName;
  int isHit = 0;
  float dmgPct = 0;
  MyVector3 bodyTransform;
  int bodyEndFramel = 0;
  MyVector3 hitTransform;
  int hitEndFramel = 0;
  float shake = 0;
  eng::List<std::shared_ptr<SkillEffect>> skillEffects;
  eng::List<std::shared_ptr<SkillAction>> skillAction;
  eng::List<std::shared_ptr<SkillEffect>> hitEffects;
  eng::List<std::shared_ptr<KeyActionData>> keyAction;
};

/// One skill's timeline: the root of a skill timeline file.
class SkillData {
 public:
  enum class TargetType : std::int32_t { 敌人 = 0, 友军 = 1 };
  enum class SkillType : std::int32_t { 单体 = 0, 群体 = 1, 环绕 = 2, 方向 = 3 };
  enum class RangeType : std::int32_t { 普通 = 0, 回缩 = 1, 找墙 = 2, 最远 = 3, 二次选中 = 4, 范围后 = 5, 拉回 = 6 };

  bool isNew = false;
  eng::List<std::string> groupList;
  eng::List<std::shared_ptr<SkilKeyFrame>> keyList;
  int maxFrame = 100;
  std::string skillName;
  MyVector3 skillRange;  // kept in the file; the editor has no use for it
  bool isMove = false;
  bool isSelf = false;
  RangeType rangeType = RangeType::普通;
  MyVector3 attackRange;
  MyVector3 skillEndPoint = MyVector3::defaultValue();
  std::shared_ptr<eng::Array2D<bool>> isHurt;
  TargetType targetType = TargetType::敌人;
  int minRange = 0;
  SkillType skillType = SkillType::单体;

  /// Declares these records to the MS-NRBF schema (once; also the slot save's shared types).
  static void RegisterTypes();
};
