/*
 * Starts save data with a default-constructed attribute object, so treasuresAttr is not null.
 */
#include "game/treasures/treasures_save_data.hpp"

#include "game/treasures/treasures_data.hpp"

TreasuresSaveData::TreasuresSaveData() : treasuresAttr(std::make_shared<TreasuresAttr>()) {}
