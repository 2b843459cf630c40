#include "game/skills/skills_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/skills/action_base.hpp"
#include "game/skills/action_dely.hpp"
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
  // Code adds it to effects at run time; registered so a pooled effect carrying one can be copied.
  eng::TypeRegistry::Register<EffectAutoReturn>("EffectAutoReturn");
}
