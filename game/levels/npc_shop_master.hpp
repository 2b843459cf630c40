#pragma once
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/framework/instance_base.hpp"
#include "game/levels/treasures_entity.hpp"

/// The scene's shop keeper: lays treasures out for sale on the goods positions (the children of
/// `goodsRoot`, in child order) and takes gold for them. One per scene, found by type. The stage
/// set-up stocks it once on a fresh stage; the shop-refresh altar restocks it for gold.
class Npc_ShopMaster : public InstanceBase<Npc_ShopMaster> {
 public:
  /// Set on the template: the parent whose children mark the goods positions. Hidden at creation
  /// (the markers are not drawn).
  eng::Ref<eng::SceneObject> goodsRoot;
  /// Which of the four texts for too little gold comes next (0 to 3).
  int byIndex = 0;

  /// The goods put on sale, in the order they were laid out; a restored goods pickup is
  /// appended. Lives across scenes, so entries of an earlier scene read dead.
  static inline std::vector<eng::Ref<TreasuresEntity>> treasuresList;

  /// Hides the goods positions.
  void OnCreate() override;
  /// Removes the unsold goods still lying in the scene and lays out new ones: 3 plus talent 109's
  /// value, at most one per goods position, rolled for the next stage's rates. Without
  /// `goodsRoot` it logs and lays out nothing.
  void Refresh();
  /// Whether the gold held covers the treasure's shop price. Short of it: the next refusal text
  /// floats over the keeper, shaking, and the result is false. `isBuy` false only asks; with
  /// `isBuy` the price is paid, the purchase sound plays and a thank-you floats over the keeper.
  bool Buy(const std::shared_ptr<TreasuresData>& treasuresData, bool isBuy);

  /// The texts the keeper says: thanks 11001 to 11004, refusals 11005 to 11008.
  static constexpr int kThanksText = 11001;
  static constexpr int kRefusalText = 11005;
  static constexpr int kTextCount = 4;
  /// Goods on sale before talent 109 adds more.
  static constexpr int kBaseStock = 3;
  /// The talent that lays out more goods.
  static constexpr int kStockTalent = 109;
};
