#include "game/treasures/treasures_manager.hpp"

void TreasuresManager::UpTime(float time) { upTimeTotal += time; }
