#pragma once
#include <memory>
#include <vector>

#include "engine/serial/dotnet_collections.hpp"
#include "game/combat/damage_type.hpp"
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
  /// The player's attribute sums.
  static TreasuresAttr& treasuresAttr();
  /// The equipped treasures by equipment slot (the treasure row's `type`).
  static eng::Dictionary<int, std::shared_ptr<TreasuresData>>& treasureDic();
  /// The equipped treasure of slot `type`, or null.
  static std::shared_ptr<TreasuresData> GetTreasuresData(int type);

  static inline float upTimeTotal = 0;                             // seconds passed to UpTime, for tests
  static inline std::vector<TreasuresData::TriggerType> triggers;  // raised triggers, for tests
  static inline std::vector<int> readyHitActions;                  // ids GetHitActData finds ready (tests set them)
};
