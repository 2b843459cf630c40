/*
 * Swaps the caster for a freshly spawned character in one Play call, with only the caster's
 * removal left for later. The checks and the spawn come before any change to the caster, so a
 * failure there leaves it as it was. What the new form inherits is read from the caster while it
 * still exists.
 */
#include "game/skills/action_henshin.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/step_support.hpp"

namespace {
constexpr float kRemoveDelay = 0.1f;
}

void ActionHenshin::Play() {
  CharacterEntity* caster = self.Get();
  // The tests run in this order because the second reads through the caster pointer; the first
  // that fails gives the logged reason.
  const char* missing = !caster              ? "no caster"
                        : !caster->aiCtrl    ? "a caster without an AI controller"
                        : targetName.empty() ? "no character template to turn into"
                                             : nullptr;
  if (missing) {
    step_support::LogContentError(*this, std::string(missing) + "; no transformation");
    ActionEnd();
    return;
  }
  eng::Ref<CharacterEntity> target = caster->aiCtrl->target;
  eng::SceneObject* casterObject = caster->sceneObject();
  eng::SceneObject* next = ObjectPool::Instantiate(targetName, casterObject->parent());
  if (!next) {  // the pool logged the missing template; the caster stays
    ActionEnd();
    return;
  }
  eng::Log(casterObject->name + ": turns into \"" + targetName + "\"");
  casterObject->SetActive(false);
  // The caster may be destroyed by other means during the delay; the handle then comes back empty
  // and nothing is removed.
  eng::Ref<CharacterEntity> gone(caster);
  GameManager::DelayAction(kRemoveDelay, [gone] {
    if (CharacterEntity* c = gone.Get()) BattleManager::Remove(c, true);
  });
  next->transform.SetPosition(casterObject->transform.position());
  next->transform.SetLocalScale(casterObject->transform.localScale);
  if (CharacterEntity* c = next->Get<CharacterEntity>()) {
    // The team is set before AddChar, so the new form is not registered under its template's team.
    c->teamId = caster->teamId;
    BattleManager::AddChar(c, false);
    if (c->aiCtrl) c->aiCtrl->target = target;
    // Without a living target the new form keeps the facing it was spawned with.
    if (CharacterEntity* t = target.Get()) c->Rotation2Target(t->transform().position(), false);
    // The new form does not strike at once.
    if (c->aiCtrl) c->aiCtrl->attackCD = 1;
  } else {
    step_support::LogContentError(*this, "template \"" + targetName + "\" has no CharacterEntity");
  }
  ActionEnd();
}
