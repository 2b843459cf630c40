#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "game/combat/damage_type.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_data.hpp"

class CharacterEntity;
namespace eng {
class SceneObject;
}

/// Treasure services. Thin until treasures are built: cooldowns tick, triggers are counted, the
/// hit bonus is the raw damage, no hit action is ready and the equipped treasures are what tests
/// put in `treasureDic`.
class TreasuresManager {
 public:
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
  /// A new treasure for `stage`: rank `targetLv` capped at 5, or 0 for -1 (the rank weights come
  /// with the treasures); thin, every draw is treasure 6001. Draws are recorded.
  static std::shared_ptr<TreasuresData> GetRandomItem(int stage, int targetLv);
  /// Puts `treasuresData` on the ground at `pos`; thin: with `isEFT` the appearance effect
  /// "SEF_TreasuresShow_Rank0" shows there (under "BattleObjects/Treasures"), and the drop is
  /// recorded. The pickup itself comes with the treasures.
  static void CreateItem(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, bool isEFT, bool isGoods);

  static inline float upTimeTotal = 0;                             // seconds passed to UpTime, for tests
  static inline std::vector<TreasuresData::TriggerType> triggers;  // raised triggers, for tests
  static inline std::vector<int> readyHitActions;                  // ids GetHitActData finds ready (tests set them)
  struct RandomItemCall {
    int stage = 0;
    int targetLv = 0;
  };
  static inline std::vector<RandomItemCall> randomItemCalls;  // GetRandomItem's arguments, for tests
  struct CreatedItem {
    std::shared_ptr<TreasuresData> treasure;
    eng::Vec3 pos;
    bool isEFT = false;
  };
  static inline std::vector<CreatedItem> createdItems;  // CreateItem's drops, for tests
};
