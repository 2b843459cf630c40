/*
 * Drops once, from the first frame with a filled pool map, and logs wallet changes through a
 * listener held until destruction.
 */
#include "game/devtools/test_stage_drops.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_save_data.hpp"

namespace {

AssetListener Listener(TestStageDrops* self) { return AssetListener::Bind<&TestStageDrops::OnWallet>(self); }

}  // namespace

void TestStageDrops::OnCreate() {
  if (!LevelSaveData::isLoad) return;
  // Keeps OnFrame from dropping, while the listener below still logs later changes.
  dropped = true;
  AssetManager::AddEvent(Listener(this));
}

void TestStageDrops::OnFrame() {
  if (dropped || ObjectPool::nameDic.empty()) return;
  dropped = true;
  AssetManager::init(false);
  // Listening starts before the drops, so their pickups are logged.
  AssetManager::AddEvent(Listener(this));
  AssetManager::CreateCoin(gold, position, true, 10);
  AssetManager::CreateSoul(souls, position, true, 10);
}

void TestStageDrops::OnDestroyed() { AssetManager::RemoveEvent(Listener(this)); }

void TestStageDrops::OnWallet(AssetType type, int num) {
  const bool isGold = type == AssetType::gold;
  // Negative numbers bring their own sign: 10 gives "+10", -5 gives "-5".
  eng::Log(std::string("Wallet: ") + (num < 0 ? "" : "+") + std::to_string(num) + (isGold ? " gold, " : " souls, ") +
           AssetManager::GetPrice(AssetManager::GetAsset(type)) + " held");
}
