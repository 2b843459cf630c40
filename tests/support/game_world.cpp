#include "tests/support/game_world.hpp"

#include "game/wiring/game_state_reset.hpp"
#include "game/wiring/game_types.hpp"
#include "tests/support/talents.hpp"

namespace testing_support {

void GameWorld::SetUp() {
  HeadlessWorld::SetUp();
  RegisterGameTypes();
  ResetGameState();
}

void GameWorld::TearDown() {
  // Before the world goes: the pool's root is destroyed while its scene still stands.
  ResetGameState();
  ClearTalents();
  HeadlessWorld::TearDown();
}

}  // namespace testing_support
