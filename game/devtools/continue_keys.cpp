#include "game/devtools/continue_keys.hpp"

#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "game/framework/save/save_manager.hpp"
#include "game/framework/scene_loader.hpp"

void ContinueKeys::OnFrame() {
  if (!eng::Keys::IsDown(eng::KeyCode::Return) || SaveManager::isLoad || SceneLoader::IsChanging()) return;
  SaveManager::LoadGame(false, 0);
}
