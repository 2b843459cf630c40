#include "game/combat/player_data.hpp"

void PlayerData::FixedUpdate() {}
