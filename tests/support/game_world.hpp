#pragma once
#include "tests/support/headless_world.hpp"

namespace testing_support {

/// A headless world for the game's tests: every game type registered, and all of the game's
/// process-wide state put back at its start (ResetGameState) before and after each test, on top
/// of what HeadlessWorld resets on the engine side.
class GameWorld : public HeadlessWorld {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace testing_support
