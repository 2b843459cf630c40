/*
 * Gives skill steps shared lookups and a delayed pool return. Error logging goes through the
 * template lookup, which tries the step's runner first and then the scene hierarchy.
 */
#include "game/skills/step_support.hpp"

#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_base.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"

namespace step_support {

std::string TemplateName(const ActionBase& step) {
  const eng::SceneObject* o = nullptr;
  if (const ActionSequence* s = step.seq.Get()) o = s->sceneObject();
  if (!o && step.sceneObject()) {
    // Before the runner sets `seq` (during init), or for a companion on a spawned effect.
    const ActionSequence* s = step.sceneObject()->GetInParent<ActionSequence>();
    // With no runner among the parents, the step's own object supplies the name.
    o = s ? s->sceneObject() : step.sceneObject();
  }
  if (!o) return "?";
  std::string_view name = o->name;
  constexpr std::string_view kClone = "(Clone)";
  // Only one trailing suffix is cut: "Fire(Clone)" becomes "Fire".
  if (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone)
    name.remove_suffix(kClone.size());
  return std::string(name);
}

void LogContentError(const ActionBase& step, const std::string& what) {
  eng::LogError(step.TypeName() + " in " + TemplateName(step) + ": " + what);
}

// The callback holds a reference and the use count seen now, not the raw pointer. If the object
// was returned and taken again before the delay ends, the counts differ and its new user keeps it.
void ReturnToPoolLater(eng::SceneObject* o, float delay) {
  if (!o) return;
  eng::Ref<eng::SceneObject> ref(o);
  const std::uint32_t use = o->useGeneration;
  GameManager::DelayAction(delay, [ref, use] {
    eng::SceneObject* obj = ref.Get();
    if (obj && obj->useGeneration == use) ObjectPool::Return(obj);
  });
}

bool CasterIsPlayer(const ActionBase& step) {
  const CharacterEntity* c = step.self.Get();
  return c && c->isPlayer();
}

float SlotValue(const ActionBase& step, int slot) {
  return step.skill ? step.skill->GetPara(slot, 0, true, nullptr, false) : 0.0f;
}

}  // namespace step_support
