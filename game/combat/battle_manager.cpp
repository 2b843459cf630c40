#include "game/combat/battle_manager.hpp"

void BattleManager::init() { ++initCount; }
