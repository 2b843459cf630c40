#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "game/levels/treasures_entity.hpp"

/// The scene's shop keeper. Thin until NPCs are built: refreshes are counted.
class Npc_ShopMaster : public eng::Component {
 public:
  /// The shop keeper of the loaded scenes, or null.
  static Npc_ShopMaster* instance() { return eng::Scene::FindFirst<Npc_ShopMaster>(); }
  /// Stocks new goods.
  void Refresh() { ++refreshCount; }
  static inline int refreshCount = 0;
  /// The goods on sale; a restored goods pickup is appended. Lives across scenes; a pickup gone
  /// with its scene reads dead.
  static inline std::vector<eng::Ref<TreasuresEntity>> treasuresList;
};
