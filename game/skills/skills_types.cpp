/*
 * Fills the engine's type registry with the sequence runner, the skill steps, the particle
 * collision types and the skill editor component. Each entry ties a text name to a class and text
 * keys to its data members, so templates can refer to them by name. Steps that call Inherit take
 * over the keys of ActionBase and list only their own. One call goes through the whole list, and
 * the function keeps no state between calls.
 */
#include "game/skills/skills_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/audio/sound_clip.hpp"
#include "game/combat/entity_sensor.hpp"
#include "game/skills/action_add_buff.hpp"
#include "game/skills/action_anime_end.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/action_barrage.hpp"
#include "game/skills/action_base.hpp"
#include "game/skills/action_boom.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_change_size.hpp"
#include "game/skills/action_character_move.hpp"
#include "game/skills/action_create_bullet.hpp"
#include "game/skills/action_create_eft.hpp"
#include "game/skills/action_create_eft_array.hpp"
#include "game/skills/action_dely.hpp"
#include "game/skills/action_down.hpp"
#include "game/skills/action_find_target.hpp"
#include "game/skills/action_free.hpp"
#include "game/skills/action_heal.hpp"
#include "game/skills/action_henshin.hpp"
#include "game/skills/action_hide.hpp"
#include "game/skills/action_hide_object.hpp"
#include "game/skills/action_hit.hpp"
#include "game/skills/action_hit_act.hpp"
#include "game/skills/action_hit_heal.hpp"
#include "game/skills/action_is_next.hpp"
#include "game/skills/action_laser.hpp"
#include "game/skills/action_move.hpp"
#include "game/skills/action_particle_collision.hpp"
#include "game/skills/action_placeholders.hpp"
#include "game/skills/action_random_attack.hpp"
#include "game/skills/action_rotation.hpp"
#include "game/skills/action_rotation_fade.hpp"
#include "game/skills/action_round_boom.hpp"
#include "game/skills/action_scale.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/action_serial_bombing.hpp"
#include "game/skills/action_set_particle.hpp"
#include "game/skills/action_shake.hpp"
#include "game/skills/action_shoter.hpp"
#include "game/skills/action_surround.hpp"
#include "game/skills/action_through_effects.hpp"
#include "game/skills/action_tornado.hpp"
#include "game/skills/action_warp2_target.hpp"
#include "game/skills/action_weapon_hit.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "game/skills/particle_collision_instance.hpp"
#include "game/skills/skill_basecene_data.hpp"

// The compiler checks the member pointers but not the strings: a renamed member breaks the build
// here, while a mistyped key still compiles. Every key is spelled exactly like its member, odd
// spellings and letter case included, so copy it from the class when adding one. A new member that
// is not listed stays outside the registration. The members must also be accessible from this free
// function.
void RegisterSkillsTypes() {
  eng::TypeRegistry::Register<ActionSequence>("ActionSequence")
      .Field("orders", &ActionSequence::orders)
      .Field("options", &ActionSequence::options)
      .Field("isDestroy", &ActionSequence::isDestroy);
  // The base's editor fields; every step type inherits them.
  eng::TypeRegistry::Register<ActionBase>("ActionBase")
      .Field("isBreak", &ActionBase::isBreak)
      .Field("isFixed", &ActionBase::isFixed);
  // Four keys of its own plus isBreak and isFixed from ActionBase make six. The key delyTime
  // belongs to this step alone: ActionShoter has dealyTime and ActionRoundBoom has delayTime, so
  // the three cannot be exchanged when fields are copied between steps.
  eng::TypeRegistry::Register<ActionDely>("ActionDely")
      .Inherit<ActionBase>()
      .Field("delyTime", &ActionDely::delyTime)
      .Field("countAddTime", &ActionDely::countAddTime)
      .Field("isHide", &ActionDely::isHide)
      .Field("isUnbalanceCancel", &ActionDely::isUnbalanceCancel);
  // The longest entry: 35 keys of its own, 37 with the base. Several look alike but bind different
  // members: bulletSize, bombSize, size and eftSzie are four fields beside boomSizeIndex, and
  // shake is separate from boomShake. Check the member pointer as well as the key when editing one
  // of them.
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
  // Transform and motion steps.
  eng::TypeRegistry::Register<ActionRotation>("ActionRotation")
      .Inherit<ActionBase>()
      .Field("rot", &ActionRotation::rot);
  // Inherits from ActionBase and not from ActionRotation, so rot has to be listed here again.
  // Removing it from the ActionRotation entry would not affect this one.
  eng::TypeRegistry::Register<ActionRotationFade>("ActionRotationFade")
      .Inherit<ActionBase>()
      .Field("rot", &ActionRotationFade::rot)
      .Field("needTime", &ActionRotationFade::needTime);
  // The keys target and targetTrans bind two different members. ActionRotationFade also has a
  // needTime, bound through its own class.
  eng::TypeRegistry::Register<ActionScale>("ActionScale")
      .Inherit<ActionBase>()
      .Field("start", &ActionScale::start)
      .Field("target", &ActionScale::target)
      .Field("needTime", &ActionScale::needTime)
      .Field("targetTrans", &ActionScale::targetTrans);
  // The key sizeIndex appears on ActionCreateEFT and ActionSetParticle too; each entry binds its
  // own class's member, so a change of type in one does not carry over to the others.
  eng::TypeRegistry::Register<ActionChangeSize>("ActionChangeSize")
      .Inherit<ActionBase>()
      .Field("dir", &ActionChangeSize::dir)
      .Field("sizeIndex", &ActionChangeSize::sizeIndex)
      .Field("defSize", &ActionChangeSize::defSize);
  // Has 18 keys of its own. The offsets plusX, plusY and plusZ are three separate fields and not
  // one vector, so each goes under its own key. Likewise isJustIint and isInit are two different
  // flags, as are plusSpeed, plusDegSpeed and plusDeg.
  eng::TypeRegistry::Register<ActionSurround>("ActionSurround")
      .Inherit<ActionBase>()
      .Field("speed", &ActionSurround::speed)
      .Field("plusSpeed", &ActionSurround::plusSpeed)
      .Field("isGrid", &ActionSurround::isGrid)
      .Field("isSelf", &ActionSurround::isSelf)
      .Field("isMove", &ActionSurround::isMove)
      .Field("isJustIint", &ActionSurround::isJustIint)
      .Field("startDistance", &ActionSurround::startDistance)
      .Field("plusDegSpeed", &ActionSurround::plusDegSpeed)
      .Field("startDeg", &ActionSurround::startDeg)
      .Field("plusDeg", &ActionSurround::plusDeg)
      .Field("minusDeg", &ActionSurround::minusDeg)
      .Field("randomMin", &ActionSurround::randomMin)
      .Field("randomMax", &ActionSurround::randomMax)
      .Field("plusX", &ActionSurround::plusX)
      .Field("plusY", &ActionSurround::plusY)
      .Field("plusZ", &ActionSurround::plusZ)
      .Field("isInit", &ActionSurround::isInit)
      .Field("isDownStopRot", &ActionSurround::isDownStopRot);
  // A single key of its own, three with the two from ActionBase. The same key rot is used by both
  // rotation steps above.
  eng::TypeRegistry::Register<ActionFree>("ActionFree").Inherit<ActionBase>().Field("rot", &ActionFree::rot);
  // The flag here is isSlef, while ActionSurround, ActionMove, ActionAddBuff, ActionHit and
  // ActionTornado use isSelf; a key copied from one of those does not name this member. The step
  // also registers plusPoint and plusY as two fields of their own.
  eng::TypeRegistry::Register<ActionCharacterMove>("ActionCharacterMove")
      .Inherit<ActionBase>()
      .Field("isCamera", &ActionCharacterMove::isCamera)
      .Field("endPoint", &ActionCharacterMove::endPoint)
      .Field("plusPoint", &ActionCharacterMove::plusPoint)
      .Field("startFrame", &ActionCharacterMove::startFrame)
      .Field("endFrame", &ActionCharacterMove::endFrame)
      .Field("isSlef", &ActionCharacterMove::isSlef)
      .Field("plusY", &ActionCharacterMove::plusY)
      .Field("index", &ActionCharacterMove::index)
      .Field("curve", &ActionCharacterMove::curve);
  // ActionHenshin has a targetName as well, registered separately on its own class; the two
  // entries share nothing beyond the ActionBase keys.
  eng::TypeRegistry::Register<ActionWarp2Target>("ActionWarp2Target")
      .Inherit<ActionBase>()
      .Field("targetName", &ActionWarp2Target::targetName)
      .Field("dir", &ActionWarp2Target::dir)
      .Field("isSEF", &ActionWarp2Target::isSEF)
      .Field("isChangeObjPos", &ActionWarp2Target::isChangeObjPos);
  // Move and laser steps.
  eng::TypeRegistry::Register<ActionMove>("ActionMove")
      .Inherit<ActionBase>()
      .Field("isSelf", &ActionMove::isSelf)
      .Field("endPoint", &ActionMove::endPoint)
      .Field("isHit", &ActionMove::isHit)
      .Field("speed", &ActionMove::speed)
      .Field("speedDown", &ActionMove::speedDown)
      .Field("downTime", &ActionMove::downTime)
      .Field("minSpeed", &ActionMove::minSpeed)
      .Field("isFast", &ActionMove::isFast)
      .Field("isUseTargetPos", &ActionMove::isUseTargetPos)
      .Field("isFindTargetBack", &ActionMove::isFindTargetBack)
      .Field("hideTarget", &ActionMove::hideTarget)
      .Field("shake", &ActionMove::shake);
  // Spelled eftSize here but eftSzie on ActionBullet, although both entries share endEft, shake
  // and damageType. Of the shared keys, none comes from ActionBase, so each entry lists them
  // itself.
  eng::TypeRegistry::Register<ActionLaser>("ActionLaser")
      .Inherit<ActionBase>()
      .Field("rngIndex", &ActionLaser::rngIndex)
      .Field("hitIndex", &ActionLaser::hitIndex)
      .Field("damageType", &ActionLaser::damageType)
      .Field("power", &ActionLaser::power)
      .Field("shake", &ActionLaser::shake)
      .Field("range", &ActionLaser::range)
      .Field("hitCount", &ActionLaser::hitCount)
      .Field("showTime", &ActionLaser::showTime)
      .Field("eftSize", &ActionLaser::eftSize)
      .Field("eftObj", &ActionLaser::eftObj)
      .Field("endEft", &ActionLaser::endEft)
      .Field("endOffset", &ActionLaser::endOffset);
  // Bullet spawners.
  eng::TypeRegistry::Register<ActionBarrage>("ActionBarrage")
      .Field("isMove", &ActionBarrage::isMove)
      .Field("targetSubIndex", &ActionBarrage::targetSubIndex)
      .Field("subStartIndex", &ActionBarrage::subStartIndex)
      .Field("isDirAuto", &ActionBarrage::isDirAuto)
      .Field("plusDir", &ActionBarrage::plusDir)
      .Field("offsetPos", &ActionBarrage::offsetPos)
      .Field("offsetPosIndexPlus", &ActionBarrage::offsetPosIndexPlus)
      .Field("randomOffset", &ActionBarrage::randomOffset)
      .Field("targetPos", &ActionBarrage::targetPos)
      .Field("isSurroundAuto", &ActionBarrage::isSurroundAuto)
      .Field("surroundDir", &ActionBarrage::surroundDir)
      .Field("plusSurroundDir", &ActionBarrage::plusSurroundDir)
      .Field("isNormalHit", &ActionBarrage::isNormalHit)
      .Field("surrounL", &ActionBarrage::surrounL)
      .Field("hitCD", &ActionBarrage::hitCD);
  // This entry calls Inherit, unlike ActionBarrage above, whose own list is all it registers. The
  // key createCount is also used by ActionCreateEFT, ActionRoundBoom and ActionSerialBombing, but
  // ActionTornado spells its member cretaeCount.
  eng::TypeRegistry::Register<ActionCreateBullet>("ActionCreateBullet")
      .Inherit<ActionBase>()
      .Field("createTime", &ActionCreateBullet::createTime)
      .Field("createCount", &ActionCreateBullet::createCount)
      .Field("bulletName", &ActionCreateBullet::bulletName)
      .Field("oneCount", &ActionCreateBullet::oneCount)
      .Field("is180Dir", &ActionCreateBullet::is180Dir)
      .Field("isDwon2Top", &ActionCreateBullet::isDwon2Top)
      .Field("isUseObjPos", &ActionCreateBullet::isUseObjPos)
      .Field("offset", &ActionCreateBullet::offset)
      .Field("isinitParent", &ActionCreateBullet::isinitParent);
  // Six keys of its own. The key clip occurs again on ActionAudio, and offset on several other
  // steps, each bound to the member of the class being registered.
  eng::TypeRegistry::Register<ActionShoter>("ActionShoter")
      .Inherit<ActionBase>()
      .Field("dmgPct", &ActionShoter::dmgPct)
      .Field("shotTemplateName", &ActionShoter::shotTemplateName)
      .Field("dealyTime", &ActionShoter::dealyTime)
      .Field("shotNum", &ActionShoter::shotNum)
      .Field("offset", &ActionShoter::offset)
      .Field("clip", &ActionShoter::clip);
  // Four keys, coldFrame, endFrame, shake and speedCurve, occur on ActionHitAct as well and have
  // to be kept in step by hand if both should change. The flag is isgrid with a small g, whereas
  // ActionSurround and ActionCreateEFTArray have isGrid; C++ treats these as different names.
  eng::TypeRegistry::Register<ActionRandomAttack>("ActionRandomAttack")
      .Inherit<ActionBase>()
      .Field("coldFrame", &ActionRandomAttack::coldFrame)
      .Field("endFrame", &ActionRandomAttack::endFrame)
      .Field("totalShot", &ActionRandomAttack::totalShot)
      .Field("isgrid", &ActionRandomAttack::isgrid)
      .Field("shake", &ActionRandomAttack::shake)
      .Field("fastRate", &ActionRandomAttack::fastRate)
      .Field("shotEft", &ActionRandomAttack::shotEft)
      .Field("eftPos", &ActionRandomAttack::eftPos)
      .Field("minPos", &ActionRandomAttack::minPos)
      .Field("maxPos", &ActionRandomAttack::maxPos)
      .Field("bullet", &ActionRandomAttack::bullet)
      .Field("bulletPos", &ActionRandomAttack::bulletPos)
      .Field("speedCurve", &ActionRandomAttack::speedCurve);
  // Particle-collision damage.
  eng::TypeRegistry::Register<ActionParticleCollision>("ActionParticleCollision")
      .Field("damageType", &ActionParticleCollision::damageType)
      .Field("eventType", &ActionParticleCollision::eventType)
      .Field("boomRange", &ActionParticleCollision::boomRange)
      .Field("shake", &ActionParticleCollision::shake)
      .Field("hitColod", &ActionParticleCollision::hitColod)
      .Field("isNeedCollisionTarget", &ActionParticleCollision::isNeedCollisionTarget)
      .Field("isCanBlock", &ActionParticleCollision::isCanBlock);
  // There is no Inherit call, so these nine keys are the whole registration and isBreak and
  // isFixed are not among them. Some members start with a capital letter and the keys follow them:
  // Offset here is not the offset of the steps.
  eng::TypeRegistry::Register<ParticleCollisionInstance>("ParticleCollisionInstance")
      .Field("EffectsOnCollision", &ParticleCollisionInstance::EffectsOnCollision)
      .Field("DestroyTimeDelay", &ParticleCollisionInstance::DestroyTimeDelay)
      .Field("UseWorldSpacePosition", &ParticleCollisionInstance::UseWorldSpacePosition)
      .Field("Offset", &ParticleCollisionInstance::Offset)
      .Field("rotationOffset", &ParticleCollisionInstance::rotationOffset)
      .Field("useOnlyRotationOffset", &ParticleCollisionInstance::useOnlyRotationOffset)
      .Field("UseFirePointRotation", &ParticleCollisionInstance::UseFirePointRotation)
      .Field("DestoyMainEffect", &ParticleCollisionInstance::DestoyMainEffect)
      .Field("isFastOnly", &ParticleCollisionInstance::isFastOnly);
  // Thin until their own steps are built; registered so templates may carry them already.
  eng::TypeRegistry::Register<ActionAddBuff>("ActionAddBuff")
      .Inherit<ActionBase>()
      .Field("durationIndex", &ActionAddBuff::durationIndex)
      .Field("dataIndex", &ActionAddBuff::dataIndex)
      .Field("dataStr", &ActionAddBuff::dataStr)
      .Field("fast", &ActionAddBuff::fast)
      .Field("buffID", &ActionAddBuff::buffID)
      .Field("isSelf", &ActionAddBuff::isSelf)
      .Field("durationTime", &ActionAddBuff::durationTime)
      .Field("target", &ActionAddBuff::target);
  // With 26 keys of its own this is second in length to ActionBullet. Both onceCrateCount and
  // createCount are registered, as are randomMax with randomMin and randomEulMax with
  // randomEulMin. Each pair lists the maximum first, the reverse of ActionHit, so watch the order
  // when copying lines between the two.
  eng::TypeRegistry::Register<ActionCreateEFT>("ActionCreateEFT")
      .Inherit<ActionBase>()
      .Field("countIndex", &ActionCreateEFT::countIndex)
      .Field("disIndex", &ActionCreateEFT::disIndex)
      .Field("randomRangeIndex", &ActionCreateEFT::randomRangeIndex)
      .Field("EFTName", &ActionCreateEFT::EFTName)
      .Field("isTarget", &ActionCreateEFT::isTarget)
      .Field("isBullet", &ActionCreateEFT::isBullet)
      .Field("isRot", &ActionCreateEFT::isRot)
      .Field("isFindFloor", &ActionCreateEFT::isFindFloor)
      .Field("isUseTarget", &ActionCreateEFT::isUseTarget)
      .Field("isLeftaRight", &ActionCreateEFT::isLeftaRight)
      .Field("onceCrateCount", &ActionCreateEFT::onceCrateCount)
      .Field("rotA", &ActionCreateEFT::rotA)
      .Field("rotB", &ActionCreateEFT::rotB)
      .Field("randomMax", &ActionCreateEFT::randomMax)
      .Field("randomMin", &ActionCreateEFT::randomMin)
      .Field("minRangDis", &ActionCreateEFT::minRangDis)
      .Field("randomEulMax", &ActionCreateEFT::randomEulMax)
      .Field("randomEulMin", &ActionCreateEFT::randomEulMin)
      .Field("offset", &ActionCreateEFT::offset)
      .Field("disOffset", &ActionCreateEFT::disOffset)
      .Field("createCount", &ActionCreateEFT::createCount)
      .Field("createCD", &ActionCreateEFT::createCD)
      .Field("sizeIndex", &ActionCreateEFT::sizeIndex)
      .Field("childSize", &ActionCreateEFT::childSize)
      .Field("parentSize", &ActionCreateEFT::parentSize)
      .Field("sefSize", &ActionCreateEFT::sefSize);
  // The angle pair is named randomMinElu and randomMaxElu, not randomEulMin and randomEulMax as on
  // ActionCreateEFT. HitEft starts with a capital here and on ActionHitAct, but ActionTornado has
  // hitEft.
  eng::TypeRegistry::Register<ActionHit>("ActionHit")
      .Inherit<ActionBase>()
      .Field("HitEft", &ActionHit::HitEft)
      .Field("timeCount", &ActionHit::timeCount)
      .Field("point", &ActionHit::point)
      .Field("randomMin", &ActionHit::randomMin)
      .Field("randomMax", &ActionHit::randomMax)
      .Field("randomMinElu", &ActionHit::randomMinElu)
      .Field("randomMaxElu", &ActionHit::randomMaxElu)
      .Field("isSelf", &ActionHit::isSelf);
  // The key autoPlayRate is this step's own; ActionHitAct has a different key, playRate, so the
  // two are not interchangeable.
  eng::TypeRegistry::Register<ActionAudio>("ActionAudio")
      .Inherit<ActionBase>()
      .Field("clip", &ActionAudio::clip)
      .Field("v", &ActionAudio::v)
      .Field("playIndex", &ActionAudio::playIndex)
      .Field("isAutoPlay", &ActionAudio::isAutoPlay)
      .Field("autoPlayRate", &ActionAudio::autoPlayRate)
      .Field("isSeqOnly", &ActionAudio::isSeqOnly);
  // Code adds it to effects at run time; registered so a pooled effect carrying one can be copied.
  eng::TypeRegistry::Register<EffectAutoReturn>("EffectAutoReturn");
  // Shares EFTName, isTarget and offset with ActionCreateEFT but inherits only from ActionBase, so
  // they are listed again. Its number is registered as count, not createCount.
  eng::TypeRegistry::Register<ActionCreateEFTArray>("ActionCreateEFTArray")
      .Inherit<ActionBase>()
      .Field("EFTName", &ActionCreateEFTArray::EFTName)
      .Field("isTarget", &ActionCreateEFTArray::isTarget)
      .Field("isGrid", &ActionCreateEFTArray::isGrid)
      .Field("offset", &ActionCreateEFTArray::offset)
      .Field("count", &ActionCreateEFTArray::count);
  // The flag isFindFloor is also on ActionCreateEFT; neither entry takes it from the other, so
  // dropping it in one place leaves the other as it is.
  eng::TypeRegistry::Register<ActionFindTarget>("ActionFindTarget")
      .Inherit<ActionBase>()
      .Field("maxRange", &ActionFindTarget::maxRange)
      .Field("defPos", &ActionFindTarget::defPos)
      .Field("isFindFloor", &ActionFindTarget::isFindFloor);
  // Registers 13 keys of its own. The flag isAuido differs from isAudio on ActionThroughEffects,
  // and totalPct and oncePct are two separate fields.
  eng::TypeRegistry::Register<ActionHitAct>("ActionHitAct")
      .Inherit<ActionBase>()
      .Field("coldFrame", &ActionHitAct::coldFrame)
      .Field("endFrame", &ActionHitAct::endFrame)
      .Field("totalPct", &ActionHitAct::totalPct)
      .Field("oncePct", &ActionHitAct::oncePct)
      .Field("downHit", &ActionHitAct::downHit)
      .Field("shake", &ActionHitAct::shake)
      .Field("HitEft", &ActionHitAct::HitEft)
      .Field("isHeal", &ActionHitAct::isHeal)
      .Field("isAuido", &ActionHitAct::isAuido)
      .Field("playRate", &ActionHitAct::playRate)
      .Field("isShot", &ActionHitAct::isShot)
      .Field("damageType", &ActionHitAct::damageType)
      .Field("speedCurve", &ActionHitAct::speedCurve);
  // The key exKey returns on ActionEXSkill. Although the names are close, this entry takes nothing
  // from ActionHit or ActionHeal: it gets the two base keys and adds two.
  eng::TypeRegistry::Register<ActionHitHeal>("ActionHitHeal")
      .Inherit<ActionBase>()
      .Field("exKey", &ActionHitHeal::exKey)
      .Field("pct", &ActionHitHeal::pct);
  // The key damageType stands on seven entries, this one included, and not on ActionBase; a change
  // in how it is registered has to be repeated on each. The key loopHitCD is separate from hitCD
  // on ActionBarrage.
  eng::TypeRegistry::Register<ActionWeaponHit>("ActionWeaponHit")
      .Inherit<ActionBase>()
      .Field("damageType", &ActionWeaponHit::damageType)
      .Field("time", &ActionWeaponHit::time)
      .Field("isHold", &ActionWeaponHit::isHold)
      .Field("isNrmAtk", &ActionWeaponHit::isNrmAtk)
      .Field("isLoopHit", &ActionWeaponHit::isLoopHit)
      .Field("loopHitCD", &ActionWeaponHit::loopHitCD);
  // Without keys of its own the step still needs Inherit: it is what gives it isBreak and isFixed.
  eng::TypeRegistry::Register<ActionAnimeEnd>("ActionAnimeEnd").Inherit<ActionBase>();
  // ActionHit also registers a timeCount, bound to its own member; plusCount occurs only here.
  eng::TypeRegistry::Register<ActionHide>("ActionHide")
      .Inherit<ActionBase>()
      .Field("timeCount", &ActionHide::timeCount)
      .Field("plusCount", &ActionHide::plusCount);
  // Both isParent and target are registered, and this call sets no rule for which one counts when
  // both are filled in; look for that in the step itself. The key isHide is on ActionDely too.
  eng::TypeRegistry::Register<ActionHideObject>("ActionHideObject")
      .Inherit<ActionBase>()
      .Field("isParent", &ActionHideObject::isParent)
      .Field("isHide", &ActionHideObject::isHide)
      .Field("target", &ActionHideObject::target);
  // Separate from ActionHitHeal: both derive their shared keys from ActionBase alone, and neither
  // entry lists a key of the other.
  eng::TypeRegistry::Register<ActionHeal>("ActionHeal")
      .Inherit<ActionBase>()
      .Field("type", &ActionHeal::type)
      .Field("isTarget", &ActionHeal::isTarget)
      .Field("v", &ActionHeal::v);
  // One key beside the two inherited ones, so three in all.
  eng::TypeRegistry::Register<ActionHenshin>("ActionHenshin")
      .Inherit<ActionBase>()
      .Field("targetName", &ActionHenshin::targetName);
  // Like ActionAnimeEnd, registered by name with only the two inherited keys.
  eng::TypeRegistry::Register<ActionIsNext>("ActionIsNext").Inherit<ActionBase>();
  // The shake keys on ActionBullet, ActionMove, ActionLaser and other steps are registered on
  // those steps; changing this entry does not touch them.
  eng::TypeRegistry::Register<ActionShake>("ActionShake")
      .Inherit<ActionBase>()
      .Field("v", &ActionShake::v)
      .Field("loopCount", &ActionShake::loopCount)
      .Field("coldTime", &ActionShake::coldTime);
  // Three size keys exist side by side, sizeIndex, startSize and size, each with its own member.
  // The key isFast is also found on ActionMove, and showTime on ActionLaser, ActionSerialBombing
  // and ActionTornado.
  eng::TypeRegistry::Register<ActionSetParticle>("ActionSetParticle")
      .Inherit<ActionBase>()
      .Field("timeIndex", &ActionSetParticle::timeIndex)
      .Field("sizeIndex", &ActionSetParticle::sizeIndex)
      .Field("startSize", &ActionSetParticle::startSize)
      .Field("showTime", &ActionSetParticle::showTime)
      .Field("size", &ActionSetParticle::size)
      .Field("targetEFT", &ActionSetParticle::targetEFT)
      .Field("isFast", &ActionSetParticle::isFast);
  // No include above is named after this class, nor after ActionBoomChess or ActionEXSkill; their
  // declarations come in through another of the listed headers.
  eng::TypeRegistry::Register<ActionTrail>("ActionTrail")
      .Inherit<ActionBase>()
      .Field("start", &ActionTrail::start)
      .Field("changed", &ActionTrail::changed);
  // Inherits from ActionBase and not from ActionBoom, so range, eftName and the other ActionBoom
  // keys are not registered for it.
  eng::TypeRegistry::Register<ActionBoomChess>("ActionBoomChess")
      .Inherit<ActionBase>()
      .Field("chessNames", &ActionBoomChess::chessNames)
      .Field("skillId", &ActionBoomChess::skillId);
  // Uses the same key, exKey, as ActionHitHeal, bound here to this class's member.
  eng::TypeRegistry::Register<ActionEXSkill>("ActionEXSkill")
      .Inherit<ActionBase>()
      .Field("exKey", &ActionEXSkill::exKey);
  // The effect key is eftName, as on ActionTornado, and not EFTName as on ActionCreateEFT and
  // ActionCreateEFTArray. The key range corresponds to no key on ActionParticleCollision, which
  // has boomRange, though both share damageType, shake and isCanBlock.
  eng::TypeRegistry::Register<ActionBoom>("ActionBoom")
      .Inherit<ActionBase>()
      .Field("damageType", &ActionBoom::damageType)
      .Field("shake", &ActionBoom::shake)
      .Field("eftName", &ActionBoom::eftName)
      .Field("range", &ActionBoom::range)
      .Field("offset", &ActionBoom::offset)
      .Field("isCanBlock", &ActionBoom::isCanBlock);
  // Takes none of the ActionBoom keys; its own five and the two from ActionBase make seven. Both
  // onceCount and createCount are registered, as separate members.
  eng::TypeRegistry::Register<ActionRoundBoom>("ActionRoundBoom")
      .Inherit<ActionBase>()
      .Field("onceCount", &ActionRoundBoom::onceCount)
      .Field("createCount", &ActionRoundBoom::createCount)
      .Field("startDis", &ActionRoundBoom::startDis)
      .Field("plusDis", &ActionRoundBoom::plusDis)
      .Field("delayTime", &ActionRoundBoom::delayTime);
  // The key disOffest is spelled differently from disOffset on ActionCreateEFT and ActionTornado.
  // Four keys end in Index, disIndex, countIndex, cdIndex and rangeIndex, and are registered
  // beside plain fields such as showTime and createCount without replacing them.
  eng::TypeRegistry::Register<ActionSerialBombing>("ActionSerialBombing")
      .Inherit<ActionBase>()
      .Field("disIndex", &ActionSerialBombing::disIndex)
      .Field("countIndex", &ActionSerialBombing::countIndex)
      .Field("cdIndex", &ActionSerialBombing::cdIndex)
      .Field("rangeIndex", &ActionSerialBombing::rangeIndex)
      .Field("showTime", &ActionSerialBombing::showTime)
      .Field("cd", &ActionSerialBombing::cd)
      .Field("offset", &ActionSerialBombing::offset)
      .Field("disOffest", &ActionSerialBombing::disOffest)
      .Field("createCount", &ActionSerialBombing::createCount)
      .Field("boomRng", &ActionSerialBombing::boomRng)
      .Field("plusSize", &ActionSerialBombing::plusSize)
      .Field("isUseTargetPos", &ActionSerialBombing::isUseTargetPos);
  // Has 20 keys of its own. The spelling changes within this entry: createCountIndex stands next
  // to cretaeCount, and isFindTagret is written as in the class. The pairs hitCountIndex with
  // hitCount and showTimeIndex with showTime are separate fields, so setting one leaves the other
  // unchanged. Three range fields, hitRange, towRange and minTowRange, are registered apart from
  // rangeIndex.
  eng::TypeRegistry::Register<ActionTornado>("ActionTornado")
      .Inherit<ActionBase>()
      .Field("hitCountIndex", &ActionTornado::hitCountIndex)
      .Field("createCountIndex", &ActionTornado::createCountIndex)
      .Field("showTimeIndex", &ActionTornado::showTimeIndex)
      .Field("rangeIndex", &ActionTornado::rangeIndex)
      .Field("eftName", &ActionTornado::eftName)
      .Field("hitEft", &ActionTornado::hitEft)
      .Field("isFindTagret", &ActionTornado::isFindTagret)
      .Field("damageType", &ActionTornado::damageType)
      .Field("showTime", &ActionTornado::showTime)
      .Field("hitCount", &ActionTornado::hitCount)
      .Field("cretaeCount", &ActionTornado::cretaeCount)
      .Field("hitRange", &ActionTornado::hitRange)
      .Field("towRange", &ActionTornado::towRange)
      .Field("towPower", &ActionTornado::towPower)
      .Field("minTowRange", &ActionTornado::minTowRange)
      .Field("yRate", &ActionTornado::yRate)
      .Field("disOffset", &ActionTornado::disOffset)
      .Field("isSelf", &ActionTornado::isSelf)
      .Field("moveSpd", &ActionTornado::moveSpd)
      .Field("isTowHit", &ActionTornado::isTowHit);
  // The flags isHitEnd and isHit are two fields. The flag isAudio has its usual spelling here,
  // unlike isAuido on ActionHitAct.
  eng::TypeRegistry::Register<ActionThroughEffects>("ActionThroughEffects")
      .Inherit<ActionBase>()
      .Field("isHitEnd", &ActionThroughEffects::isHitEnd)
      .Field("eftPath", &ActionThroughEffects::eftPath)
      .Field("plusPoint", &ActionThroughEffects::plusPoint)
      .Field("range", &ActionThroughEffects::range)
      .Field("delTime", &ActionThroughEffects::delTime)
      .Field("isRandom", &ActionThroughEffects::isRandom)
      .Field("isHit", &ActionThroughEffects::isHit)
      .Field("isAudio", &ActionThroughEffects::isAudio);
  // Registers minRng with maxRng and minDeg with maxDeg as independent values; this call states no
  // order between the two of a pair.
  eng::TypeRegistry::Register<ActionDown>("ActionDown")
      .Inherit<ActionBase>()
      .Field("pos", &ActionDown::pos)
      .Field("speed", &ActionDown::speed)
      .Field("distance", &ActionDown::distance)
      .Field("minRng", &ActionDown::minRng)
      .Field("maxRng", &ActionDown::maxRng)
      .Field("minDeg", &ActionDown::minDeg)
      .Field("maxDeg", &ActionDown::maxDeg);
  // Only the name is registered. The timeline is not, nor are the save path and save flag; the
  // timeline comes from the skill's own file through GetData. With skillName "fire" that is
  // "SkillData/fire.data".
  eng::TypeRegistry::Register<SkillBaseceneData>("SkillBaseceneData").Field("skillName", &SkillBaseceneData::skillName);
}
