/*
 * Registers the game manager with its managerType field, the audio manager and the scene loader by
 * name, then has the input bridge hook itself into each frame.
 */
#include "game/framework/framework_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input_bridge.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/scene_loader.hpp"

void RegisterFrameworkTypes() {
  eng::TypeRegistry::Register<GameManager>("GameManager").Field("managerType", &GameManager::managerType);
  eng::TypeRegistry::Register<AudioManager>("AudioManager");
  eng::TypeRegistry::Register<SceneLoader>("SceneLoader");
  GameInputBridge::Install();
}
