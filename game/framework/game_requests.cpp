/*
 * Forwards requests through plain function pointers in the shared `handlers` table, tested at
 * every call, so a handler takes effect as soon as it is stored. The requests log an error when
 * their slot is empty; the two queries, IsLoadingSave and LastSaveTime, silently answer false and
 * 0.
 */
#include "game/framework/game_requests.hpp"

#include <string>
#include <utility>

#include "engine/core/log.hpp"

namespace {

void Missing(const char* what) { eng::LogError(std::string("GameRequests: nothing handles ") + what); }

}  // namespace

void GameRequests::AutoSaveData(bool isNow) {
  if (handlers.autoSaveData)
    handlers.autoSaveData(isNow);
  else
    Missing("AutoSaveData");
}

void GameRequests::SaveGame(int type) {
  if (handlers.saveGame)
    handlers.saveGame(type);
  else
    Missing("SaveGame");
}

void GameRequests::LoadGame(bool isRestart, int gameMode) {
  if (handlers.loadGame)
    handlers.loadGame(isRestart, gameMode);
  else
    Missing("LoadGame");
}

bool GameRequests::IsLoadingSave() { return handlers.isLoadingSave && handlers.isLoadingSave(); }

void GameRequests::Quit() {
  if (handlers.quit)
    handlers.quit();
  else
    Missing("Quit");
}

// Without a handler `action` is destroyed unrun, and the false tells the caller not to wait for
// it.
bool GameRequests::SaveGameThen(int type, std::function<void()> action) {
  if (handlers.saveGameThen) return handlers.saveGameThen(type, std::move(action));
  Missing("SaveGameThen");
  return false;
}

float GameRequests::LastSaveTime() { return handlers.lastSaveTime ? handlers.lastSaveTime() : 0.0f; }
