#include "game/skills/skills_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/skills/effect_auto_return.hpp"

void RegisterSkillsTypes() {
  // Code adds it to effects at run time; registered so a pooled effect carrying one can be copied.
  eng::TypeRegistry::Register<EffectAutoReturn>("EffectAutoReturn");
}
