#include "game/wiring/game_types.hpp"

#include "game/combat/combat_types.hpp"
#include "game/devtools/devtools_types.hpp"
#include "game/framework/framework_types.hpp"
#include "game/levels/levels_types.hpp"
#include "game/skills/skills_types.hpp"
#include "game/ui/ui_types.hpp"
#include "game/windows/windows_types.hpp"
#include "game/wiring/game_hooks.hpp"

void RegisterGameTypes() {
  // Once per process: tests call this from every set-up, and a type is registered only once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterFrameworkTypes();
  RegisterCombatTypes();
  RegisterSkillsTypes();
  RegisterLevelsTypes();
  RegisterUiTypes();
  RegisterWindowsTypes();
  RegisterDevtoolsTypes();
  InstallGameHooks();
}
