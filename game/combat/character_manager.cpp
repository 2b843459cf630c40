/*
 * Counts set-up calls in a static shared program-wide.
 */
#include "game/combat/character_manager.hpp"

// Repeated calls keep adding; nothing here resets it.
void CharacterManager::init() { ++initCount; }
