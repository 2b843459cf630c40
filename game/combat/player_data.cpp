#include "game/combat/player_data.hpp"

#include <algorithm>

void PlayerData::FixedUpdate() {}

void PlayerData::AddNP(float p) {
  if (!body) return;
  body->np = std::clamp(body->np + p, 0.0f, body->npMax);
}
