/*
 * Polls Enter each frame and drops the press while a save load or scene change is already under
 * way.
 */
#include "game/devtools/continue_keys.hpp"

#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "game/framework/game_requests.hpp"
#include "game/framework/scene_loader.hpp"

void ContinueKeys::OnFrame() {
  if (!eng::Keys::IsDown(eng::KeyCode::Return) || GameRequests::IsLoadingSave() || SceneLoader::IsChanging()) return;
  GameRequests::LoadGame(false, 0);
}
