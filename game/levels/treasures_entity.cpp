#include "game/levels/treasures_entity.hpp"

#include "game/treasures/treasures_data.hpp"

void TreasuresEntity::init(const std::shared_ptr<TreasuresData>& treasure, int _uid, bool _isGoods) {
  treasuresData = treasure;
  uid = _uid;
  isGoods = _isGoods;
  isInit = true;
}
