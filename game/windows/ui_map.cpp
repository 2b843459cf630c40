#include "game/windows/ui_map.hpp"

void UI_Map::initMap(bool _isWarp) {
  isWarp = _isWarp;
  ++openCount;
}
