/*
 * Brings the title's quit and the window's close button to one ending, Quit, which runs the
 * delayed global save first, then waits for writes and only then asks the loop to stop. A battle
 * close that saves the slot reaches Quit through the save's callback.
 */
#include "game/wiring/game_quit.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/app/quit_request.hpp"
#include "engine/core/log.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/save/save_manager.hpp"

namespace {

// Must equal the key the delayed save is queued under, or the flush finds nothing to run.
constexpr const char* kSystemSaveKey = "SystemSave.SaveSystem";
constexpr float kEnemyNear = 10;

// Runs the global save's delayed write now, if one is waiting.
void FlushSystemSave() {
  std::vector<GameManager::DelayActionData>& list = GameManager::actionList();
  auto it = std::find_if(list.begin(), list.end(), [](const auto& d) { return d.key == kSystemSaveKey; });
  if (it == list.end()) return;
  // Taken out of the list before it runs, so the entry cannot fire again and the action may change
  // the list.
  std::function<void()> write = std::move(it->action);
  list.erase(it);
  if (write) write();
}

bool EnemyNearPlayer() {
  eng::SceneObject* player = BattleManager::PlayerObject();
  if (!player) return false;
  const eng::Vec3 at = player->transform.position();
  for (const eng::Ref<CharacterEntity>& ref : BattleManager::entityList) {
    CharacterEntity* c = ref.Get();
    if (!c || c->sceneObject() == player || c->isDeath) continue;
    // A distance of exactly 10 still counts as near.
    if ((c->transform().position() - at).Length() <= kEnemyNear) return true;
  }
  return false;
}

}  // namespace

void GameQuit::Quit() {
  FlushSystemSave();
  SaveManager::WaitForWrites();
  eng::Log("Quit");
  eng::QuitRequest::Request();
}

bool GameQuit::OnWindowClose() {
  GameManager* manager = GameManager::instance();
  const bool battle = manager && manager->managerType == GameManager::ManagerType::Battle;
  // A load or scene change in progress rules out the slot save, and Quit runs directly.
  if (battle && !EnemyNearPlayer() && !SaveManager::isLoad && !SceneLoader::IsChanging()) {
    eng::Log("GameQuit: saving the slot before closing");
    SaveManager::SaveGame(0, [] { Quit(); });
    return false;
  }
  Quit();
  return true;
}

void GameQuit::Install() {
  eng::QuitRequest::onClose = [] { return OnWindowClose(); };
}
