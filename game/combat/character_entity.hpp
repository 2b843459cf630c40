#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/name.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_view.hpp"
#include "game/combat/body_data.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/damage_type.hpp"
#include "game/combat/death_drops.hpp"
#include "game/combat/entity_base.hpp"

namespace eng {
class SoundClip;
class SoundSource;
}  // namespace eng
class SkillBase;
class FrozenMonsterEventBox;
class BattleBuff;

/// The component of every fighting character: the player, every monster and every boss.
/// Set-up, stats and per-step work live in character_entity.cpp, damage in
/// character_damage.cpp, movement and facing in character_movement.cpp.
class CharacterEntity : public EntityBase {
 public:
  CharacterEntity();
  ~CharacterEntity() override;

  // Template settings.
  std::shared_ptr<eng::SoundClip> hitAduio;
  std::shared_ptr<eng::SoundClip> deathAduio;
  std::vector<eng::Ref<eng::SoundSource>> efSource;
  float atkRange = 1;
  float alertRange = 5;
  float patroMin = -10;
  float patroMax = 10;
  float followRange = 0.5f;
  bool isStep = true;
  bool isCanAttack = true;
  bool isCanWarp = false;
  bool isCanColdMove = false;
  bool isFly = false;
  float followMinY = 0;
  bool isStoic = false;
  bool isShield = false;
  bool _isStoic = false;
  bool isFrozen = false;
  int plusLv = 0;
  bool isFullRangeFind = false;
  int eid = 0;
  float moveSpeed = 0;
  int isRun = 0;
  std::shared_ptr<eng::SoundClip> moveAudio;

  // Run state.
  int teamId = 0;
  bool isDeath = false;
  eng::Vec3 selfSize;
  eng::Vec3 defaultSize;
  std::shared_ptr<BulletData> bulletData = std::make_shared<BulletData>();
  eng::Ref<eng::Body> selfRigidbody;
  bool isAtkReday = false;
  bool isAttack = false;
  bool isShot = false;
  float invincibleTime = 0;
  bool isCast = false;
  float attackKeyDownTime = 0;
  std::vector<eng::Ref<eng::Collider>> selfColliders;
  float unbalanceTime = 0;
  int castSkillID = 0;
  int unbalanceHitCount = 0;
  eng::Ref<eng::SceneObject> obj_EFT_Frozen;
  eng::Ref<FrozenMonsterEventBox> obj_event_FrozenBox;
  eng::Ref<eng::SpriteView> spriteRenderer;
  std::shared_ptr<SkillBase> castSkill;
  int shotCount = 0;
  bool lastInvincible = false;

  // Accessors.
  std::string charName() const;
  float speed() const;
  bool isUnbalance() const { return unbalanceTime > 0; }
  float atk() const;
  int uid() const;
  void SetUid(int value);
  float hp() const;
  float hpMax() const;
  float mp() const;
  float mpMax() const;
  /// hp / hpMax; 0 when hpMax is 0, so no NaN spreads into damage or the HUD.
  float hpPct() const;
  float mpPct() const;
  BodyData& bodyData();
  bool isEnemy(const CharacterEntity& target) const { return teamId != target.teamId; }
  /// The current animation state name ("" before any); interned, so comparing it with a
  /// name from state_names.hpp is a pointer compare.
  eng::Name state() const;
  void SetState(const eng::Name& value);

  // Set-up and stats.
  void OnCreate() override;
  void initChar(bool isLaodGame, int _uid);
  void LoadAttr();
  void PlayEffect(const std::string& se, bool isLoop = false, float v = 1);
  void PlayEffect(const std::shared_ptr<eng::SoundClip>& clip, bool isLoop = false, float v = 1);
  void UnFrozen();
  void UnBalance();
  void UnBlanceHitCount();
  void OnColliders(bool isOn);
  void ShowText(const std::string& msg, const std::string& color, float l);
  void FixedUpdateFunc() override;
  void UpdateFunc() override;
  void ReSetMove();
  eng::List<std::shared_ptr<BattleBuff>>& GetBuffList();

  // Damage.
  bool HitDmg(float dmg, bool isNrmAtk, DamageType damageType, eng::Vec3 hitPos, CharacterEntity* attacker, float power,
              bool isBuffDMG = false, float plusDmg = 0, int passActId = -1);
  void HitEnd();
  void SufferBlock();
  void SufferBlockEnd();
  void BoomHit(float dmg, float bombSize, eng::Vec3 pos, DamageType damageType, float shake, int maxCount,
               const std::function<void(std::vector<CharacterEntity*>&)>& targetUpDate, const std::string& eftName,
               const std::string& hitEftName, bool isCanDef);
  eng::SceneObject* CreateEFT(const std::string& eftName, eng::Vec3 offset, eng::Vec3 size);

  // Movement and facing.
  bool Move(float dir, float power, float spd, bool isFast, bool isSkill, bool isJump);
  void Move(eng::Vec3 target, bool isFast);
  bool isCanMove(eng::Vec2& dPos, bool isJump, bool& isWall, bool isPower);
  void Rotation(float dir, bool isApply);
  void Rotation2Target(eng::Vec3 pos, bool isApply);

  // Actions (character_actions.cpp): most only pick an animation state and set flags; the
  // animation's events (AnimeEventReceiver) then arm the hit box, throw or release the skill.
  /// A buffered melee attack: renews the 0.2 s press buffer and, when not already swinging,
  /// starts the swing 0.01 s later. Refused when dead, stunned or clinging to a wall.
  void Attack();
  /// The throw animation ("Shot_" or, running, "ShotRun_" with "A" and "B" in turn); with no
  /// shuriken left the HUD is told and nothing plays. `action` is not used.
  void Shot(const std::function<void()>& action);
  /// Releases the shuriken (the throw animation's event).
  void ShotBullet();
  /// A drop attack, unless dead or stunned.
  void DropAttack();
  void Jump(float v, bool isDown, bool isDownFoolr);
  /// The player starts casting `skillBase`: its animation plays without control until the
  /// cast events release it (PlayerCastSkill) and end it (CastEnd).
  void CastSkill(const std::shared_ptr<SkillBase>& skillBase);
  /// Releases a player skill (`data`, or the one being cast when null) and its companion.
  void PlayerCastSkill(std::shared_ptr<SkillBase> data, bool isFusionSkill);
  /// A monster starts casting the skill at `index` of its skill list ("Skill_" + index + 1).
  void CastSkill(int index);
  void CastEnd();
  /// Moves the player to `pos` (0.2 units up) with the warp effect and sound, without control
  /// for 0.2 s; with `isGuide` the tutorial guide shows one of the warp hints.
  void Warp(eng::Vec3 pos, bool isGuide);
  /// The position of the tutorial checkpoint `path` (such as "Event/RetrunPos_1") under the
  /// scene object "Rookie_1"; false, logged, when the scene lacks it (then nobody is warped).
  static bool TutorialPoint(const std::string& path, eng::Vec3& out);

  // Buffs and healing (character_buffs.cpp).
  /// Adds the buff of `Buffs` row `id` made by `creator` (may be null), merged with a standing
  /// one of the same id (charges added, or replaced keeping its stacks, plus a stack when
  /// `isOver`); `upBuff` sees the new buff before its duration is scaled. Returns the new buff,
  /// which is not in the list when it only added charges; null (logged) when the row is missing.
  std::shared_ptr<BattleBuff> AddBuff(int id, bool isUpLife, CharacterEntity* creator,
                                      const std::function<void(BattleBuff&)>& upBuff = nullptr);
  /// The buff upkeep, every fixed step with the step length (0 after a change): once-per-second
  /// ticks, count-down, removal, effects, and a recomputation when a buff went.
  void UpBuffLief(float time);
  /// Recomputes the battle stats from the base stats and the buffs, keeping the HP and MP
  /// fractions; `buffId` -1 for all, else the once-per-second tick of that buff, whose healing
  /// and damage alone are applied while every standing buff still sets the stats.
  void UpBuff(int buffId);
  /// Puts each standing buff's effect on its anchor once and removes effects whose buff went.
  void UpBuffEFT();
  /// Restarts the blink timers of the standing effect of `v`.
  void BuffUpBlinkSEF(const BattleBuff& v);
  bool isVTGO() const;
  void Heal(float v);
  /// Adds MP (negative spends); a monster at difficulty 4 or more gains and spends double.
  void HealMP(float v);
  /// The player's NP gauge; other characters ignore it.
  void HealNP(float v);
  /// Whether `v` MP are available; spends them when `isMins`.
  bool isCanMp(float v, bool isMins);

  // Death and drops (character_death.cpp).
  /// The last hit brought HP to 0; `killer` dealt it (null for none). Refused while HP is above
  /// 0 or once dead. In the tutorial "Level_0" the player is healed and warped back instead. A
  /// player killer is rewarded (NP, a heal, the kill trigger); the character then stops, drops
  /// (`DropItem`), fades (`DeathHide`) and, being the player, asks for the game-over window.
  void Death(CharacterEntity* killer);
  /// Starts the death routine on this component: state "Death"; after 1 s of game time out of
  /// the registry; then the sprite fades by the frame time, and a monster's object is destroyed
  /// once invisible (the player's stays).
  void DeathHide();
  /// The drops of a dying monster (none for the player's team): souls, gold and, for ranks of 4
  /// and more outside the endless mode, treasures. A monster without an EnemyData row drops
  /// nothing (logged).
  void DropItem();
  /// The rolls `DropItem` takes; tests script them.
  static DropRolls dropRolls;
  bool HasBuff(int id) const;
  std::shared_ptr<BattleBuff> GetBuff(int id) const;

  /// Buff effect anchors, made on first use: "Body Buff", "RHand buffs", "Foot buffs",
  /// "Head buffs" and "WP buffs".
  eng::Ref<eng::SceneObject> buffTrans, rHand, foot, head, weapon;

 private:
  void ReadColliders();
  void MakeBuffAnchors();
  eng::SceneObject* BuffAnchor(const std::string& pos) const;
  void UpWhitePass(bool on);
  bool HasBuffEffects() const;
  eng::Ref<eng::SpriteView> whitePass_;  // the "jianke" renderer given buff 13's white material
  std::unique_ptr<BodyData> _bodyData;
  bool created_ = false;
};
