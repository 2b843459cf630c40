#pragma once
#include "tests/support/game_world.hpp"
#include "tests/support/ui_world.hpp"

namespace testing_support {

extern template class UiWorldOf<GameWorld>;
/// The UI world with every game type registered and the game's state reset, as GameWorld gives.
class GameUiWorld : public UiWorldOf<GameWorld> {};

}  // namespace testing_support
