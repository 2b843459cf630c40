#include "game/skills/action_particle_collision.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/scratch.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/skills/action_add_buff.hpp"
#include "game/skills/action_audio.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/skills/particle_collision_instance.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"

void ActionParticleCollision::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill) {
  hitList.clear();
  // One cooling per character at most: room for the crowd there is, so a hit never grows it.
  eng::KeepRoom(hitList, BattleManager::entityList.size());
  AddEFT(sceneObject());
  self = _self;
  skill = std::move(_skill);
  actionAddBuff = sceneObject()->Get<ActionAddBuff>();
  if (ActionAddBuff* add = actionAddBuff.Get()) add->init(_self, skill, {}, 0);
  OnUpdateFunc(true);
}

void ActionParticleCollision::AddEFT(eng::SceneObject* eft) {
  if (!eft) return;
  eng::Ref<ActionParticleCollision> me(this);
  auto run = [me](eng::Vec3 pos) {
    if (ActionParticleCollision* p = me.Get()) p->EventRun(pos);
  };
  // Visited in place: every cast arms its effect, and a list of them each time would be built
  // and thrown away.
  eft->VisitInChildren<ParticleCollisionInstance>([&](ParticleCollisionInstance& i) {
    i.action = run;
    return false;
  });
  eft->VisitInChildren<ParticleCollisionEevent>([&](ParticleCollisionEevent& e) {
    e.action = run;
    e.hitAction = [me](eng::SceneObject* obj) {
      if (ActionParticleCollision* p = me.Get()) p->HitAction(obj);
    };
    return false;
  });
}

bool ActionParticleCollision::InHitList(const CharacterEntity* c) const {
  return std::any_of(hitList.begin(), hitList.end(), [c](const Cooling& h) { return h.who.Get() == c; });
}

void ActionParticleCollision::StartCooldown(CharacterEntity* c) {
  float cd = hitColod;
  const CharacterEntity* caster = self.Get();
  if (caster && caster->isPlayer()) cd = hitColod * (1 - TreasuresManager::treasuresAttr().GetAttr(0));
  if (cd <= 0) return;  // hit again at once: it never waits in the list
  const std::uint32_t serial = ++lastCooling_;
  hitList.push_back({eng::Ref<CharacterEntity>(c), serial, sceneObject()->useGeneration});
  // The end names its entry by serial: small enough for the delayed action to hold in place, so
  // a hit allocates nothing.
  eng::Ref<ActionParticleCollision> me(this);
  GameManager::DelayAction(cd, [me, serial] {
    ActionParticleCollision* p = me.Get();
    if (!p) return;
    // A later use of the pooled object keeps its own list.
    const std::uint32_t use = p->sceneObject()->useGeneration;
    std::erase_if(p->hitList, [serial, use](const Cooling& h) { return h.serial == serial && h.use == use; });
  });
}

void ActionParticleCollision::EventRun(eng::Vec3 pos) {
  if (eventType != EventType::HitDMG) return;
  CharacterEntity* caster = self.Get();
  if (!caster) return;  // armed by no cast, or its caster is gone
  if (shake != 0)
    if (CameraController* cam = CameraController::instance()) cam->PlusShake(shake);
  const float dmg = skill ? caster->atk() * skill->pct() : 0.0f;
  caster->BoomHit(
      dmg, boomRange, pos, damageType, 0, 0,
      [this](std::vector<CharacterEntity*>& found) {
        std::erase_if(found, [this](CharacterEntity* c) { return InHitList(c); });
        for (CharacterEntity* c : found) {
          if (ActionAddBuff* add = actionAddBuff.Get()) add->AddBuff(c);
          StartCooldown(c);
        }
      },
      "", "", isCanBlock);
  PlayAuiod();
}

void ActionParticleCollision::HitAction(eng::SceneObject* obj) {
  CharacterEntity* caster = self.Get();
  CharacterEntity* c = obj ? obj->Get<CharacterEntity>() : nullptr;
  if (!c || !caster || InHitList(c) || !caster->isEnemy(*c)) return;
  const float dmg = skill ? caster->atk() * skill->pct() : 0.0f;
  const float power = skill ? skill->power() : 0.0f;
  eng::Ref<CharacterEntity> hit(c);
  c->HitDmg(dmg, false, damageType, isCanBlock ? transform().position() : eng::Vec3{}, caster, power, false, 0, -1);
  if (!hit.IsAlive()) return;
  StartCooldown(c);
  if (ActionAddBuff* add = actionAddBuff.Get()) add->AddBuff(c);
  PlayAuiod();
}

void ActionParticleCollision::PlayAuiod() {
  if (ActionAudio* audio = sceneObject()->Get<ActionAudio>()) audio->JustPlay(self.Get() != nullptr, nullptr);
}
