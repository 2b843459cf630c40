#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "game/combat/damage_type.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_data.hpp"

class CharacterEntity;
class ChestEntity;
class TreasuresEntity;
namespace eng {
class SceneObject;
}

/// Treasure services. Thin until treasures are built: cooldowns tick, triggers are counted, the
/// hit bonus is the raw damage, no hit action is ready, the equipped treasures are what tests
/// put in `treasureDic`, and the run and stage services record their calls.
class TreasuresManager {
 public:
  /// One `CreateChest` or `CreateItem` request.
  struct Placed {
    std::shared_ptr<TreasuresData> treasure;
    eng::Vec3 pos;
    bool isEFT = false;  // CreateItem's appearance effect was asked for
  };

  /// Starts the run's treasures: no treasure equipped, sums rebuilt.
  static void init();
  /// Equips `treasuresData` in the slot of its row's `type` (replacing what was there), rebuilds
  /// the sums and refreshes the skill HUD. A treasure without a row is logged and not equipped.
  static void Add(const std::shared_ptr<TreasuresData>& treasuresData, bool isAudio);
  /// Rebuilds the attribute sums and the player level. Thin: counts the calls (the sums stay
  /// what tests put in `treasuresAttr`).
  static void UpAttr();
  /// Refreshes the player's skills and the skill HUD.
  static void UpUI();
  /// A new treasure drawn for `stage` (clamped to 0..5) or of rank `targetLv`. Thin: treasure 6001
  /// at rank `targetLv` (capped at 5) or 0; the stage and rank asked are recorded in
  /// `randomItemStages` and `randomItemLevels`.
  static std::shared_ptr<TreasuresData> GetRandomItem(int stage, int targetLv);
  /// Places a treasure pickup "TreasuresPrefabEnity" under "BattleObjects/Treasures" with the
  /// next pickup uid; with `isEFT` the appearance effect "SEF_TreasuresShow_Rank0" shows there.
  /// Also recorded in `items`. Null when the template cannot be had (logged by the pool).
  static TreasuresEntity* CreateItem(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, bool isEFT,
                                     bool isGoods);
  /// Places a chest "Chest_" + ceil((rank + 1) / 2) holding `treasuresData` under
  /// "BattleObjects/Treasures" with the next chest uid and the deadline `time`. Also recorded in
  /// `chests`. Null when the template cannot be had (logged by the pool).
  static ChestEntity* CreateChest(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, float time);

  /// Lowers every hit action's cooldown by `time` seconds.
  static void UpTime(float time);
  static float GetHitDMG(float dmg, DamageType damageType, CharacterEntity* hitTarget, int passId);
  static void RunTrigger(TreasuresData::TriggerType triggerType, eng::SceneObject* bullet,
                         const std::vector<CharacterEntity*>& hitTarget);
  static bool GetHitActData(int id, std::shared_ptr<HitActionData>& data);
  /// The first dash effect with `id` in `dashList`; found: `data` is it and true, otherwise
  /// false and `data` is left as it was.
  static bool GetDashData(int id, std::shared_ptr<TreasuresDashData>& data);
  /// The active dash effects of the equipped treasures, in equipment order (tests fill it).
  static inline std::vector<std::shared_ptr<TreasuresDashData>> dashList;
  /// The player's attribute sums.
  static TreasuresAttr& treasuresAttr();
  /// The equipped treasures by equipment slot (the treasure row's `type`).
  static eng::Dictionary<int, std::shared_ptr<TreasuresData>>& treasureDic();
  /// The equipped treasure of slot `type`, or null.
  static std::shared_ptr<TreasuresData> GetTreasuresData(int type);

  static inline float upTimeTotal = 0;                              // seconds passed to UpTime, for tests
  static inline std::vector<TreasuresData::TriggerType> triggers;   // raised triggers, for tests
  static inline std::vector<int> readyHitActions;                   // ids GetHitActData finds ready (tests set them)
  static inline int initCount = 0, upAttrCount = 0, upUICount = 0;  // calls, for tests
  static inline std::vector<int> randomItemStages;                  // `stage` of each GetRandomItem
  static inline std::vector<int> randomItemLevels;                  // `targetLv` of each GetRandomItem
  static inline std::vector<Placed> chests, items;                  // CreateChest and CreateItem requests
};
