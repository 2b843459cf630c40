#include "game/framework/game_types.hpp"

#include "game/devtools/demo_components.hpp"

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDemoTypes();
}
