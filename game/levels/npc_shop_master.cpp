#include "game/levels/npc_shop_master.hpp"

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "game/windows/ui_tips_text.hpp"

namespace {

void Say(const std::string& text, bool isShake, eng::SceneObject* keeper) {
  if (UI_TipsText* tips = UI_TipsText::instance()) tips->Show(text, isShake, keeper);
}

}  // namespace

void Npc_ShopMaster::OnCreate() {
  if (eng::SceneObject* root = goodsRoot.Get()) root->SetActive(false);
}

void Npc_ShopMaster::Refresh() {
  // Each entry is the pickup itself, so only goods still lying in a loaded scene go: a sold one
  // is gone, and a pickup that merely shares an old entry's number (numbers restart each run)
  // is left alone. A pooled pickup set up again as a plain treasure is no longer goods.
  bool removed = false;
  for (const eng::Ref<TreasuresEntity>& entry : treasuresList)
    if (TreasuresEntity* item = entry.Get(); item && item->isInit && item->isGoods) {
      item->Destroy();
      removed = true;
    }
  treasuresList.clear();
  if (UI_MiniMap* map = UI_MiniMap::instance(); map && removed) map->UpIcon();
  eng::SceneObject* root = goodsRoot.Get();
  if (!root) {
    eng::LogError("Npc_ShopMaster: \"" + sceneObject()->name + "\" has no goodsRoot; the shop stocks nothing");
    return;
  }
  const float extra = TalentTreeSaveData::GetTalentData(kStockTalent, 0);
  const int stage = LevelSaveData::body ? LevelSaveData::body->stage() : 0;
  std::vector<eng::Vec3> places;
  for (const auto& child : root->children())
    if (!child->IsDestroyed()) places.push_back(child->transform.position());
  for (std::size_t i = 0; i < places.size() && static_cast<float>(kBaseStock) + extra > static_cast<float>(i); ++i) {
    TreasuresEntity* item =
        TreasuresManager::CreateItem(TreasuresManager::GetRandomItem(stage + 1, -1), places[i], false, true);
    if (item) treasuresList.emplace_back(item);
  }
}

bool Npc_ShopMaster::Buy(const std::shared_ptr<TreasuresData>& treasuresData, bool isBuy) {
  if (!treasuresData) return false;
  const int price = treasuresData->price();
  if (AssetManager::GetAsset(AssetType::gold) < price) {
    if (byIndex < 0 || byIndex >= kTextCount) byIndex = 0;  // a template's stray value
    Say(StringTools::SetColor(CFG_Text::GetText(kRefusalText + byIndex), "FF0000"), true, sceneObject());
    byIndex = byIndex >= kTextCount - 1 ? 0 : byIndex + 1;
    return false;
  }
  if (!isBuy) return true;
  AssetManager::AddAsset(AssetType::gold, -price);
  AudioManager::PlayEffect("商店购买音效", false, 1);
  Say(CFG_Text::GetText(kThanksText + eng::Random::Range(0, kTextCount)), false, sceneObject());
  return true;
}
