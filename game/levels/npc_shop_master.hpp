#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "game/levels/treasures_entity.hpp"

/// The scene's shop keeper. Thin until NPCs are built: refreshes are counted, and a purchase
/// only checks and takes the gold (no lines over the keeper, no sound).
class Npc_ShopMaster : public eng::Component {
 public:
  /// The shop keeper of the loaded scenes, or null.
  static Npc_ShopMaster* instance() { return eng::Scene::FindFirst<Npc_ShopMaster>(); }
  /// Stocks new goods.
  void Refresh() { ++refreshCount; }
  static inline int refreshCount = 0;
  /// Whether the gold held covers the treasure's shop price (`isBuy` false: only asked), and
  /// with `isBuy` the price is paid. False when the gold falls short.
  bool Buy(const std::shared_ptr<TreasuresData>& treasuresData, bool isBuy);
  /// The goods on sale; a restored goods pickup is appended. Lives across scenes; a pickup gone
  /// with its scene reads dead.
  static inline std::vector<eng::Ref<TreasuresEntity>> treasuresList;
};
