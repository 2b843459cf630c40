#include "game/windows/windows_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/windows/ui_game_input.hpp"

void RegisterWindowsTypes() { eng::TypeRegistry::Register<UI_GameInput>("UI_GameInput"); }
