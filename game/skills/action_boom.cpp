/*
 * Sets off one area blast and moves on in the same call. The centre is fixed in init, so a target
 * that moves before Play is not followed. Run does the work for Play and for other steps, and
 * needs a living caster because the blast goes through the caster's BoomHit.
 */
#include "game/skills/action_boom.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/skills/action_add_buff.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/step_support.hpp"

void ActionBoom::init(CharacterEntity* _self, std::shared_ptr<SkillBase> _skill, const ActionTargets& _targets,
                      float _hitDmg) {
  ActionBase::init(_self, std::move(_skill), _targets, _hitDmg);
  const eng::SceneObject* first = targets.empty() ? nullptr : targets.front().Get();
  if (first) {
    point = first->transform.position();
  } else if (_self) {
    point = _self->transform().position();
  } else {
    point = sceneObject()->transform.position();
  }
  actionAddBuff = sceneObject()->Get<ActionAddBuff>();
}

void ActionBoom::Play() {
  Run(range, point + offset);
  ActionEnd();
}

void ActionBoom::Run(float _range, eng::Vec3 pos) {
  CharacterEntity* caster = self.Get();
  if (!caster) {
    step_support::LogContentError(*this, "no caster for the blast");
    return;
  }
  // An attack of 100 and a pct of 1.5 give 150; without a skill the blast deals 0.
  const float dmg = skill ? caster->atk() * skill->pct() : 0.0f;
  // The callback holds its own reference and checks it again when it runs, so it does not depend
  // on this step.
  eng::Ref<ActionAddBuff> buff = actionAddBuff;
  caster->BoomHit(
      dmg, _range, pos, damageType, 0, 0,
      [buff](std::vector<CharacterEntity*>& hit) {
        if (ActionAddBuff* b = buff.Get())
          for (CharacterEntity* c : hit) b->AddBuff(c);
      },
      eftName, "", isCanBlock);
  if (CameraController* cam = CameraController::instance()) cam->PlusShake(shake);
}
