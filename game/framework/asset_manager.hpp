#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "game/framework/game_action.hpp"

namespace eng {
class SceneObject;
}

/// The wallet's currencies.
enum class AssetType { gold = 0, soul = 1 };

/// A wallet listener: called after every change with the currency and the signed change (not
/// the new total). Bound to an object, it holds a Ref and is dropped once the object is gone.
using AssetListener = GameCall<AssetType, int>;

/// The player's wallet of gold and souls for the run, its listeners, the amount formatter and
/// the spawning of coin and soul pickups. Process-wide; main thread only.
class AssetManager {
 public:
  /// The counters: key 0 gold, 1 souls, 2 a third counter nothing reads. Shared, because the
  /// level record saves this very dictionary and a loaded one becomes the wallet.
  static inline std::shared_ptr<eng::Dictionary<int, int>> asset = std::make_shared<eng::Dictionary<int, int>>();
  /// Whether `init` has run in this run.
  static inline bool isInit = false;
  /// Change listeners, called in list order.
  static inline std::vector<AssetListener> upEventList;

  /// Adds the keys 0 to 2 at 0 where missing (amounts held stay) and marks the wallet set up;
  /// once set up, only `_isInit` true does it again. Called when a run starts on its first stage.
  static void init(bool _isInit);
  /// Sets the counter of `assetType` to 0 without calling the listeners.
  static void Clear(AssetType assetType);
  /// Adds `num` (negative to spend; no check that it suffices), then calls every listener with
  /// (`type`, `num`). A key the wallet lacks (before `init`) is logged and nothing changes.
  ///
  /// The walk goes over a copy: a listener may add or remove listeners. One removed during the
  /// walk is not called any more; one added during it hears the next change.
  static void AddAsset(AssetType type, int num);
  /// The counter; a key the wallet lacks is logged and reads 0.
  static int GetAsset(AssetType type);
  /// Adds a listener unless an equal one is listed.
  static void AddEvent(const AssetListener& action);
  /// Removes the listener if listed.
  static void RemoveEvent(const AssetListener& action);

  /// The decimal text with "," between groups of three digits from the right; a minus sign is
  /// kept in front and gets no separator ("999", "1,000", "-150", "-1,234").
  static std::string GetPrice(int num);

  /// The parent of pickups: the child "Coins" of "BattleObjects", looked up again whenever the
  /// cached one is gone. Null in a scene without it; pickups then go to the scene's root.
  static eng::SceneObject* root();

  /// Spawns `num` soul pickups one unit above `pos`, thrown with power `pow`. With `isDelay` the
  /// k-th comes after k × 0.1 s of game time, and only while the scene is the one it was asked in.
  static void CreateSoul(int num, eng::Vec3 pos, bool isDelay, float pow);
  /// Spawns coin pickups worth exactly `num` gold one unit above `pos` (kinds 1 to 4 are worth
  /// 1, 10, 100 and 1000), split as `Split` says, kind 1 first. With `isDelay` they come one
  /// every 0.1 s from the next fixed step on, and those due after a scene change are dropped.
  /// `nextCount` is 10 for most drops and 40 for high-rank monsters.
  static void CreateCoin(int num, eng::Vec3 pos, bool isDelay, int nextCount);

  /// The number of coins of kinds 1 to 4 that pay `num` gold: hundreds are taken out while more
  /// than 11 tens would remain; up to `nextCount` + 1 kind-3 coins gather before ten of them
  /// become one kind-4 coin; the tens left are kind-2 coins, the rest kind-1. With `nextCount`
  /// 10 these are the game's classic counts (123: 3, 2, 1, 0); 40 gives more, smaller coins.
  /// Nothing for `num` ≤ 0. `nextCount` must be at least 10.
  static std::array<int, 4> Split(int num, int nextCount);

  /// The most kind-4 coins one drop spawns; gold beyond them (a broken table row, say) is logged
  /// and goes straight into the wallet.
  static constexpr int kMaxTopCoins = 1000;

  /// Starts the pickup on a "CoinBase" carrier as `kind` (1 to 4 coins, 10 a soul) thrown with
  /// `power`; false when the carrier has no pickup. The stage pieces (game/levels) own the pickup
  /// and set this when they register their types.
  static inline bool (*initPickup)(eng::SceneObject* carrier, int kind, float power) = nullptr;

  /// Forgets the wallet, its listeners and the cached parent (ResetGameState).
  static void ResetForTests();

 private:
  static void Spawn(eng::Vec3 pos, int kind, float power);
  static inline eng::Ref<eng::SceneObject> _root;
};
