/*
 * Holds the one explicit instantiation that the header's extern template relies on.
 */
#include "tests/support/game_ui_world.hpp"

namespace testing_support {

template class UiWorldOf<GameWorld>;

}  // namespace testing_support
