/*
 * Tells the engine's type registry which combat components exist and which of their fields can be
 * reached by name. Each type is registered under a string name, and each listed field pairs a
 * string with a pointer to the member it stands for. One call fills in the whole set and also
 * registers the animation receiver's events along the way.
 */
#include "game/combat/combat_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/audio/sound_clip.hpp"
#include "game/combat/anime_event_receiver.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_sensor.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/weapon_hit.hpp"
#include "game/skills/particle_collision_eevent.hpp"

void RegisterCombatTypes() {
  using C = CharacterEntity;
  // The compiler checks the member pointer but not the string beside it, so renaming a member
  // leaves the registered name as it was. Data that refers to hitAduio by name depends on that
  // exact spelling.
  eng::TypeRegistry::Register<CharacterEntity>("CharacterEntity")
      .Field("hitAduio", &C::hitAduio)
      .Field("deathAduio", &C::deathAduio)
      .Field("atkRange", &C::atkRange)
      .Field("alertRange", &C::alertRange)
      .Field("patroMin", &C::patroMin)
      .Field("patroMax", &C::patroMax)
      .Field("followRange", &C::followRange)
      .Field("isStep", &C::isStep)
      .Field("isCanAttack", &C::isCanAttack)
      .Field("isCanWarp", &C::isCanWarp)
      .Field("isCanColdMove", &C::isCanColdMove)
      .Field("isFly", &C::isFly)
      .Field("followMinY", &C::followMinY)
      .Field("isStoic", &C::isStoic)
      .Field("isShield", &C::isShield)
      .Field("isFrozen", &C::isFrozen)
      .Field("plusLv", &C::plusLv)
      .Field("isFullRangeFind", &C::isFullRangeFind)
      .Field("eid", &C::eid)
      .Field("teamId", &C::teamId)
      .Field("moveAudio", &C::moveAudio);
  eng::TypeRegistry::Register<EntitySensor>("EntitySensor")
      .Field("tags", &EntitySensor::tags)
      .Field("isOnStay", &EntitySensor::isOnStay);
  // No fields are listed, so its timers start from the defaults in the class and its entity is
  // found in OnCreate.
  eng::TypeRegistry::Register<PlayerController>("PlayerController");
  using Cam = CameraController;
  eng::TypeRegistry::Register<CameraController>("CameraController")
      .Field("distance", &Cam::distance)
      .Field("cameraSpeed", &Cam::cameraSpeed)
      .Field("shakeV", &Cam::shakeV)
      .Field("maxY", &Cam::maxY)
      .Field("minX", &Cam::minX)
      .Field("maxX", &Cam::maxX);
  using R = AnimeEventReceiver;
  eng::TypeRegistry::Register<AnimeEventReceiver>("AnimeEventReceiver")
      .Field("attackShake", &R::attackShake)
      .Field("SkillBasehake", &R::SkillBasehake)
      .Field("isHideWeaponRoot", &R::isHideWeaponRoot)
      .Field("isShadow", &R::isShadow);
  // A static call that needs no receiver object, so the events are registered for the type and not
  // per character.
  AnimeEventReceiver::RegisterEvents();
  eng::TypeRegistry::Register<WeaponHit>("WeaponHit")
      .Field("damageType", &WeaponHit::damageType)
      .Field("atkPolygonList", &WeaponHit::atkPolygonList);
  // The particle relay belongs to the skills; the combat effects are its first users.
  eng::TypeRegistry::Register<ParticleCollisionEevent>("ParticleCollisionEevent")
      .Field("useTime", &ParticleCollisionEevent::useTime);
}
