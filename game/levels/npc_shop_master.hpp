#pragma once
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

/// The scene's shop keeper. Thin until NPCs are built: refreshes are counted.
class Npc_ShopMaster : public eng::Component {
 public:
  /// The shop keeper of the loaded scenes, or null.
  static Npc_ShopMaster* instance() { return eng::Scene::FindFirst<Npc_ShopMaster>(); }
  /// Stocks new goods.
  void Refresh() { ++refreshCount; }
  static inline int refreshCount = 0;
};
