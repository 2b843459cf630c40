/*
 * Registers component types under string names, some directly and the rest through three helper
 * functions, with a static flag making repeat calls do nothing.
 */
#include "game/framework/game_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/combat/combat_types.hpp"
#include "game/devtools/demo_components.hpp"
#include "game/devtools/test_stage_setup.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/windows/ui_game_input.hpp"

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  // Set before registering, so a call made from within the helpers returns at once.
  done = true;
  eng::TypeRegistry::Register<GameManager>("GameManager").Field("managerType", &GameManager::managerType);
  eng::TypeRegistry::Register<UI_GameInput>("UI_GameInput");
  eng::TypeRegistry::Register<AudioManager>("AudioManager");
  RegisterDemoTypes();
  RegisterCombatTypes();
  RegisterTestStageTypes();
}
