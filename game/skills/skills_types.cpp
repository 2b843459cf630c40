#include "game/skills/skills_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/combat/entity_sensor.hpp"
#include "game/skills/action_add_buff.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_barrage.hpp"
#include "game/skills/action_base.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_create_eft.hpp"
#include "game/skills/action_dely.hpp"
#include "game/skills/action_hit.hpp"
#include "game/skills/action_particle_collision.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/effect_auto_return.hpp"

void RegisterSkillsTypes() {
  eng::TypeRegistry::Register<ActionSequence>("ActionSequence")
      .Field("orders", &ActionSequence::orders)
      .Field("options", &ActionSequence::options)
      .Field("isDestroy", &ActionSequence::isDestroy);
  // The base's editor fields; every step type inherits them.
  eng::TypeRegistry::Register<ActionBase>("ActionBase")
      .Field("isBreak", &ActionBase::isBreak)
      .Field("isFixed", &ActionBase::isFixed);
  eng::TypeRegistry::Register<ActionDely>("ActionDely")
      .Inherit<ActionBase>()
      .Field("delyTime", &ActionDely::delyTime)
      .Field("countAddTime", &ActionDely::countAddTime)
      .Field("isHide", &ActionDely::isHide)
      .Field("isUnbalanceCancel", &ActionDely::isUnbalanceCancel);
  eng::TypeRegistry::Register<ActionBullet>("ActionBullet")
      .Inherit<ActionBase>()
      .Field("isResident", &ActionBullet::isResident)
      .Field("disIndex", &ActionBullet::disIndex)
      .Field("boomSizeIndex", &ActionBullet::boomSizeIndex)
      .Field("bulletSize", &ActionBullet::bulletSize)
      .Field("isStartHide", &ActionBullet::isStartHide)
      .Field("speed", &ActionBullet::speed)
      .Field("maxL", &ActionBullet::maxL)
      .Field("shake", &ActionBullet::shake)
      .Field("entitySensor", &ActionBullet::entitySensor)
      .Field("damageType", &ActionBullet::damageType)
      .Field("isRunKunai", &ActionBullet::isRunKunai)
      .Field("isKunai", &ActionBullet::isKunai)
      .Field("isJustMaxOnly", &ActionBullet::isJustMaxOnly)
      .Field("isTouchWallStop", &ActionBullet::isTouchWallStop)
      .Field("isTemp", &ActionBullet::isTemp)
      .Field("isBomb", &ActionBullet::isBomb)
      .Field("bombSize", &ActionBullet::bombSize)
      .Field("boomShake", &ActionBullet::boomShake)
      .Field("boomEFT", &ActionBullet::boomEFT)
      .Field("size", &ActionBullet::size)
      .Field("eftSzie", &ActionBullet::eftSzie)
      .Field("dir", &ActionBullet::dir)
      .Field("isDown", &ActionBullet::isDown)
      .Field("isJustHitFlay", &ActionBullet::isJustHitFlay)
      .Field("isReturn", &ActionBullet::isReturn)
      .Field("isEffectNeedHit", &ActionBullet::isEffectNeedHit)
      .Field("startDir", &ActionBullet::startDir)
      .Field("minsDir", &ActionBullet::minsDir)
      .Field("lifeTime", &ActionBullet::lifeTime)
      .Field("isRandom", &ActionBullet::isRandom)
      .Field("rotTarget", &ActionBullet::rotTarget)
      .Field("rotSpeed", &ActionBullet::rotSpeed)
      .Field("endEft", &ActionBullet::endEft)
      .Field("tailPar", &ActionBullet::tailPar)
      .Field("tailDir", &ActionBullet::tailDir);
  // Thin until their own steps are built; registered so templates may carry them already.
  eng::TypeRegistry::Register<ActionAddBuff>("ActionAddBuff")
      .Inherit<ActionBase>()
      .Field("durationIndex", &ActionAddBuff::durationIndex)
      .Field("dataIndex", &ActionAddBuff::dataIndex);
  eng::TypeRegistry::Register<ActionBarrage>("ActionBarrage");
  eng::TypeRegistry::Register<ActionCreateEFT>("ActionCreateEFT")
      .Inherit<ActionBase>()
      .Field("countIndex", &ActionCreateEFT::countIndex);
  eng::TypeRegistry::Register<ActionHit>("ActionHit").Inherit<ActionBase>();
  eng::TypeRegistry::Register<ActionAudio>("ActionAudio").Inherit<ActionBase>();
  eng::TypeRegistry::Register<ActionParticleCollision>("ActionParticleCollision");
  // Code adds it to effects at run time; registered so a pooled effect carrying one can be copied.
  eng::TypeRegistry::Register<EffectAutoReturn>("EffectAutoReturn");
}
