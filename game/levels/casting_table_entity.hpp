#pragma once
#include <string>

#include "game/framework/asset_manager.hpp"
#include "game/framework/mono_update_base.hpp"

/// The shop-refresh altar: within 1.5 units the prompt shows (text 10011, the touch button
/// "Interactive"); interact on the ground pays the refresh's gold, raises the stage's refresh
/// multiplier and has the scene's shop keeper lay out new goods. The child "Price" is a world
/// label with the next refresh's price, red while the gold held is short of it; it follows the
/// wallet while the altar is enabled. Its work runs on the fixed-step list.
class CastingTableEntity : public MonoUpdateBase<CastingTableEntity> {
 public:
  /// Reach of the prompt in units.
  static constexpr float kReach = 1.5f;
  static constexpr int kPromptText = 10011;
  static constexpr int kShortText = 50005;
  /// The talent that lowers the refresh's price.
  static constexpr int kCostTalent = 110;

  /// The prompt is up.
  bool isShow = false;

  /// The stage's refresh multiplier, kept in the level record (1 at each new stage).
  int refCount() const;
  void setRefCount(int v);

  /// Gold price of the next refresh: a tenth of the price rows of the stage (stage 5 for any
  /// later one) and of stage 0, times the multiplier, less talent 110's share. A missing price
  /// row is logged once and counts 0; the product stops at the largest int.
  int GetCost();
  /// The multiplier after one more refresh: one more, times 1.25, truncated (1, 2, 3, 5, 7, 10,
  /// ...), stopping at the largest int.
  static int NextRefCount(int refCount);
  /// The wallet listener: redraws "Price". Both arguments are ignored.
  void SetPirce(AssetType assetType, int num);

  /// Registers the fixed step and draws the price.
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  /// Each fixed step: the prompt by the player's distance. A scene without a shop keeper is
  /// logged once and the altar never arms, so it never takes gold for a refresh it cannot make.
  void FixedUpdateFunc() override;
  /// Takes the prompt down.
  void Hide();
  /// The interact keys' action while the prompt is up: on the ground with no window open, the
  /// refresh, or text 50005 over the player when the gold is short. The prompt then goes down and
  /// comes back at the next fixed step while the player stays in reach.
  void Interact();

 private:
  int PriceRow(int level);
  bool noShopLogged_ = false;
  bool priceRowLogged_ = false;
  // What "Price" shows now, so the fixed step redraws it only when the stage's price changed
  // without a wallet change (the stage set-up resets the multiplier after the altar is made).
  int shownCost_ = -1;
  bool shownShort_ = false;
  std::string priceText_;  // the price in red, written over at each wallet change
};
