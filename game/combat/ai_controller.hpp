#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/controller_base.hpp"
#include "game/config/char_tables.hpp"
#include "game/skills/action_base.hpp"

class SkillBase;

/// The monster AI of every character off the player's side. Once per fixed step (`Run`, from the
/// character's fixed step) it stands, warps, picks a skill by its row's conditions, attacks or
/// moves (chases its target or patrols). A chosen skill plays the cast animation first; the
/// animation's cast event hands the skill back to `CastSkill`, which spawns and starts it.
///
/// A step allocates nothing: ray hits and skill targets go into lists that keep their capacity.
/// Positions count as found by flags, so a target standing at the world origin is still a target.
class AIController : public ControllerBase {
 public:
  explicit AIController(eng::SceneObject* obj);

  float attackCD = 0;               // seconds until the next normal attack may start
  std::map<int, float> skillCDDic;  // skill id → seconds until it may be cast again
  eng::Vec3 startPos;               // where the current patrol started
  eng::Vec3 patrolPos;              // the current patrol point; zero while pausing
  eng::Ref<CharacterEntity> target;
  eng::Ref<eng::SceneObject> skilCachePos;  // the marker of the last cached skill target
  float atkRedayTime = 0;                   // not used
  float patroCd = 0;
  int patroCount = 0;  // 0 not started, 1 heading to the patroMax side, 2 to the patroMin side
  float hatredTime = 0;
  bool isWarpIng = false;
  float warpDelyTime = 0;
  float noAttackTime = 0;
  float attackCheckCD = 0;

  /// Every skill of the character ready again (cooldown 0).
  void initSkill();
  /// One fixed step of decision making. Without a player character it does nothing.
  void Run();
  /// Starts a warp: the warp-down effect now, the jump to the target 0.3 s later.
  void Warp();
  /// The skill's targets (useLock: the player; else by the row's `ai`), with `isTrigger` also its
  /// OR-ed conditions; null when it has none. The array is this controller's buffer, valid until
  /// the next call.
  const ActionTargets* isCanCastSkill(const SkillBase& skill, bool isTrigger);
  /// Tries a normal attack; true means stay in place this step.
  bool Attack();
  /// Chases the target or patrols; true when a move was issued.
  bool Move();
  /// Spawns and starts the skill (the cast animation's event). A missing row or template is
  /// logged and spawns nothing; a template with nothing to run is logged and given back.
  void CastSkill(std::shared_ptr<SkillBase> skill);
  /// A monster skill over `row`, as a new one stands, for a cast: this controller's one for the
  /// row while it is unchanged.
  std::shared_ptr<SkillBase> FreshSkill(std::shared_ptr<const CFGName::MonsterSkills> row);
  /// Idle casts of `row` in the pool, as many as this monster may have out at once.
  void ReserveCasts(const CFGName::MonsterSkills& row);
  /// Gives back this monster's share of the casts' reserve (when it goes or sets up again).
  void ReleaseCasts();
  /// Gives up the target markers: each is destroyed once its 10 seconds are over (at death).
  void ReleaseMarkers();
  /// The nearest enemy within `minL` (the later one in the registry at equal distances), or null.
  CharacterEntity* FIND_MIN_ENEMY(float minL);
  /// Looks ahead (or all round with isFullRangeFind) for an enemy within alertRange; a find
  /// becomes `target` with its hatred.
  CharacterEntity* FindAttackTarget();

 private:
  CharacterEntity* Player() const;
  // The character's EnemyData row, looked up again only when its monster id changes.
  const CFGName::EnemyData* EnemyRow();
  void CacheTarget(eng::Vec3 at);
  eng::SceneObject* MakeMarker();
  ActionTargets targets_;
  std::vector<std::shared_ptr<SkillBase>> castSkills_;  // FreshSkill's
  // Target markers live 10 seconds (for the skill cast at them); one whose time is over is
  // moved and used again instead of made anew.
  struct CacheMarker {
    eng::Ref<eng::SceneObject> object;
    float freeAt = 0;  // game time its life ends
  };
  std::vector<CacheMarker> markers_;
  // What ReserveCasts asked the pool for: a run of waves keeps only the living monsters' share.
  struct CastReserve {
    std::string fileName;
    int count = 0;
    int askedAt = 0;  // ObjectPool::clears then
  };
  std::vector<CastReserve> castReserves_;
  bool hasPatrolPos_ = false;
  int rowEid_ = -1;  // the id enemyRow_ was read for; -1 reads none
  std::shared_ptr<const CFGName::EnemyData> enemyRow_;
};
