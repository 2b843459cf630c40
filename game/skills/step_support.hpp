#pragma once
#include <string>

class ActionBase;
namespace eng {
class SceneObject;
}

/// Helpers the skill steps share: the skill template a step belongs to, content errors named
/// after it, guarded delayed returns to the pool and the player's slot values.
namespace step_support {

/// The name of the skill template that holds `step` (its runner's object, without "(Clone)").
std::string TemplateName(const ActionBase& step);
/// Logs a content error of `step`'s template: "<StepType> in <template>: <what>".
void LogContentError(const ActionBase& step, const std::string& what);
/// Gives `o` back to the pool `delay` seconds of game time from now, unless it has been taken
/// from the pool again meanwhile (its use count moved on) or destroyed.
void ReturnToPoolLater(eng::SceneObject* o, float delay);
/// True when the caster of `step` is the player: the case where slot values replace editor values.
bool CasterIsPlayer(const ActionBase& step);
/// Slot value `slot` of `step`'s skill at its own level with the player's attribute bonuses;
/// 0 without a skill.
float SlotValue(const ActionBase& step, int slot);

}  // namespace step_support
