#include "game/levels/npc_shop_master.hpp"

#include "game/framework/asset_manager.hpp"
#include "game/treasures/treasures_data.hpp"

bool Npc_ShopMaster::Buy(const std::shared_ptr<TreasuresData>& treasuresData, bool isBuy) {
  if (!treasuresData) return false;
  const int price = treasuresData->price();
  if (AssetManager::GetAsset(AssetType::gold) < price) return false;
  if (isBuy) AssetManager::AddAsset(AssetType::gold, -price);
  return true;
}
