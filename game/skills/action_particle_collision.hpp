#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/damage_type.hpp"
#include "game/framework/mono_update_base.hpp"

class ActionAddBuff;
class CharacterEntity;
class SkillBase;

/// Damage from a skill's particles: each contact point its effects report becomes a blast, and
/// each character an effect's trigger touches is hit. A character hit waits `hitColod` seconds
/// (less with the player's treasure attribute 0) before it can be hit again. A monster cast arms
/// it directly; the effect spawner arms the one on its object and wires its effects to it. Not a
/// step: its object's own return to the pool ends it.
class ActionParticleCollision : public MonoUpdateBase<ActionParticleCollision> {
 public:
  enum class EventType { HitDMG = 0 };

  DamageType damageType = DamageType::Melee;
  EventType eventType = EventType::HitDMG;
  float boomRange = 2;
  float shake = 1.5f;
  float hitColod = 0.1f;
  /// Read by the effect spawner: its effects need a target object to collide with.
  bool isNeedCollisionTarget = true;
  bool isCanBlock = true;
  eng::Ref<CharacterEntity> self;
  std::shared_ptr<SkillBase> skill;
  /// A character in its re-hit cooldown: `serial` names the end waiting for it, `use` the use of
  /// the pooled object it began in.
  struct Cooling {
    eng::Ref<CharacterEntity> who;
    std::uint32_t serial = 0;
    std::uint32_t use = 0;
  };
  /// Characters in their re-hit cooldown.
  std::vector<Cooling> hitList;
  eng::Ref<ActionAddBuff> actionAddBuff;

  /// Arms the component for a cast by `_self` of `_skill` (the caster is required).
  void init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill);
  /// Wires every ParticleCollisionInstance and ParticleCollisionEevent on `eft` and its active
  /// descendants to this component.
  void AddEFT(eng::SceneObject* eft);
  /// A contact point: a blast there that spares characters in their cooldown.
  void EventRun(eng::Vec3 pos);
  /// A touched object: its character is hit unless an ally or in its cooldown.
  void HitAction(eng::SceneObject* obj);
  /// The sound of the ActionAudio on the same object, if any.
  void PlayAuiod();
  void UpdateFunc() override {}

 private:
  bool InHitList(const CharacterEntity* c) const;
  // Puts `c` in the list and lets it out after the re-hit cooldown.
  void StartCooldown(CharacterEntity* c);
  std::uint32_t lastCooling_ = 0;
};
