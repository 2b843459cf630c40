#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

class CharacterEntity;
class WeaponHit;

/// The receiver of a character's animation events, on its animated child "Anime". The clips
/// call its operations by name at chosen frames: they arm the hit box, advance the melee combo
/// ("Attack", "Attack_2", "Attack_3"), release shuriken and skills, show weapon effects and
/// switch the character's flags. A receiver on a visual copy (`isShadow`) never finds its
/// character, so everything that would act does nothing there.
class AnimeEventReceiver : public eng::Component {
 public:
  /// Camera shake of a swing and of a skill cast (template settings).
  float attackShake = 0;
  float SkillBasehake = 0;
  /// Hide the weapon whenever the character is not attacking.
  bool isHideWeaponRoot = true;
  /// The combo step: 0, 1 or 2.
  int attackCount = 0;
  /// This receiver belongs to a visual copy (template setting).
  bool isShadow = false;
  eng::Ref<eng::SceneObject> weaponRoot;
  eng::Ref<CharacterEntity> entity;
  eng::Ref<WeaponHit> weaponHit;
  /// Anchor of the wind-up warning.
  eng::Ref<eng::SceneObject> redayPoint;
  /// The hit box's resting local position; zero until the first swing records it.
  eng::Vec3 startWPPos;

  // Event operations (names and argument kinds are part of the clip data).
  /// "Attack", "NextAttack", "FastAttack", "initWP", "AtkReday", "Shot"; others do nothing.
  void ActStart(const std::string& name);
  /// "Attack", "Shot", "DropAttack", "Cast", "AtkReday"; others do nothing.
  void ActEnd(const std::string& name);
  /// 100: the shot-slash flourish; any other index: WeaponLogic(index).
  void ShowEFT(int index);
  /// The weapon's swing effect A (0), B (1) or C (2) from the Weapon row 0.
  void WeaponLogic(int index);
  /// Plays a sound for the character; a monster's is heard only within 20 units of the player.
  void PlayEFTAudio(const std::string& name);
  /// 1: the character hovers; other values: it stops hovering.
  void OnFloat(int on);
  /// 1 shows, other values hide, the character's "Foot" and "Body", and switch its colliders.
  void OnCollider(int on);
  /// Releases the skill being cast: the player's, or a monster's through its AI.
  void CastSkill();
  void ChangeWeaponPolygon(int index);
  /// Nudges the hit box for a moment so the physics reports the new swing's overlaps again.
  void UpWpPos();
  void SetInvincibleTime(float time);
  void SetDMGPct(float pct);

  void OnCreate() override;
  void OnFixedStep() override;

  /// Registers the event operations with the animation events; done once by RegisterCombatTypes.
  static void RegisterEvents();

 private:
  void Swing();
  void NextAttack();
};
