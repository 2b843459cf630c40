/*
 * Turns an F12 press into a scene change whose target is the active scene's own name.
 */
#include "game/devtools/scene_change_keys.hpp"

#include "engine/assets/scenes.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "game/framework/scene_loader.hpp"

void SceneChangeKeys::OnFrame() {
  if (eng::Keys::IsDown(eng::KeyCode::F12)) SceneLoader::SceneChange(eng::Scenes::ActiveName(), false, 0.5f, nullptr);
}
