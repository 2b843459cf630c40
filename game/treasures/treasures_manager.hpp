#pragma once
#include <functional>
#include <memory>
#include <string>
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
class Transform;
}  // namespace eng

/// What the player wears and what it adds up to, and the treasures' part in battle. The worn
/// treasures (one per type, the type being the slot) and the fusion treasures carried from the
/// last cycle give three derived things the battle code reads: the summed attributes, the merged
/// hit actions with their running cooldowns, and the merged dash effects. Battle events come in
/// as triggers and run the worn hit actions and dash effects of that trigger.
///
/// Everything but the dash list lives in the slot save and is reached through it, so a slot
/// load switches it whole. Main thread only.
class TreasuresManager {
 public:
  // --- Equipment (treasures_equipment.cpp) ---

  /// A fresh run: uid counters 0, nothing worn (the fusion slots stay), the derived state rebuilt.
  static void init();
  /// Wears `treasuresData` in the slot of its type. What the slot held is dropped one unit above
  /// the player. A shuriken changes the player's shuriken. The derived state, the player's level
  /// and the HUD are rebuilt, and rebuilt once more a frame later. A treasure without a row is
  /// logged and not worn.
  static void Add(const std::shared_ptr<TreasuresData>& treasuresData, bool isAudio);
  /// Empties the slot of the treasure's type (the key stays) and rebuilds the hit actions.
  static void UnLoadTreasures(const std::shared_ptr<TreasuresData>& treasuresData);
  /// The worn treasure of slot `type`, or null.
  static std::shared_ptr<TreasuresData> GetTreasuresData(int type);
  /// Rebuilds `hitActList` from the worn and fusion treasures: the same hit action on several
  /// treasures merges into one entry a level above the highest; an entry that stays keeps its
  /// cooldown and counter, one no longer worn leaves, a new one comes ready at the end. Then the
  /// HUD and the dash list.
  static void UpExSkill();
  /// Replaces the attribute sums by a new set over the worn and fusion treasures, updates the
  /// player's level and caps the sums.
  static void UpAttr();
  /// Caps attribute 13 at 0.35 and attributes 14 and 7 at 0.6, in place.
  static void ChekcAttr(TreasuresAttr& treasuresAttr);
  /// Rebuilds `dashList`: the worn dash treasure's effects, each one the fusion dash treasure
  /// also has merged into a new record a level above the higher, then the fusion one's others.
  static std::vector<std::shared_ptr<TreasuresDashData>>& GetDashDataList();
  /// Rebuilds the player's skill slots and shuriken stock, then refreshes the HUD's skill slots
  /// and extra-skill list; nothing outside battle scenes (no extra-skill list).
  static void UpUI();
  /// After the fusion slots changed: the derived state now and once more a frame later.
  static void UpFusion();
  /// A weapon was worn: reads its `Weapon` row; the worn weapon's look does not follow it.
  static void PutWeapon(const std::shared_ptr<TreasuresData>& treasuresData);

  /// The worn treasures by slot; an emptied slot keeps its key with null.
  static eng::Dictionary<int, std::shared_ptr<TreasuresData>>& treasureDic();
  /// The fusion treasures worn by slot; no null values.
  static eng::Dictionary<int, std::shared_ptr<TreasuresData>>& treasureFusionDic();
  /// The player's attribute sums. Replaced by every `UpAttr` and slot load: keep no reference.
  static TreasuresAttr& treasuresAttr();
  /// The merged hit actions of the worn treasures, records of their own.
  static eng::List<std::shared_ptr<HitActionData>>& hitActList();
  /// The merged dash effects; not saved, rebuilt by `GetDashDataList`.
  static inline std::vector<std::shared_ptr<TreasuresDashData>> dashList;
  /// The player's character, or null outside a battle scene.
  static CharacterEntity* self();

  // --- Drops (treasures_drops.cpp) ---

  /// A new treasure, rolled. Its rank: with `targetLv` -1 drawn by the weights of the
  /// `TreasuresRate` row of `stage` (clamped to 0..5; a missing row is logged and gives 0),
  /// otherwise `targetLv` held to 0..5. Its id: drawn evenly from the `Treasures` rows allowed
  /// at that rank (`qua` at most the rank, not worn in a fusion slot), in file order, each
  /// entered by its type (weapon 3, shuriken and ninjutsu 4, dash 5, other 1); 6001 when none is.
  static std::shared_ptr<TreasuresData> GetRandomItem(int stage, int targetLv);
  /// Places a treasure pickup "TreasuresPrefabEnity" under "BattleObjects/Treasures" at `pos`
  /// with the next pickup uid, as shop goods when `isGoods`; with `isEFT` the appearance effect
  /// "SEF_TreasuresShow_Rank0" rides on it. Then the corner map's icons. Null, logged, when
  /// the scene has no such parent or the template cannot be made; callers check.
  static TreasuresEntity* CreateItem(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, bool isEFT,
                                     bool isGoods);
  /// Destroys the first pickup in the scene numbered `uid` (its treasure was taken, sold or
  /// removed), then refreshes the corner map's icons. No such pickup changes nothing.
  static void RemoveTreasuresEntity(int uid);
  /// The scene's "BattleObjects/Treasures", where pickups and chests are placed; null without one.
  static eng::Transform* TreasuresRoot();

  // --- Chests (treasures_chests.cpp) ---

  /// Places a chest "Chest_" + ceil((rank + 1) / 2) (rank clamped to 0..5) holding
  /// `treasuresData` under "BattleObjects/Treasures" with the next chest uid and the deadline
  /// `time` (run-clock seconds, 0 for none), then refreshes the corner map. Null, logged, without
  /// a treasure or a template with a ChestEntity.
  static ChestEntity* CreateChest(const std::shared_ptr<TreasuresData>& treasuresData, eng::Vec3 pos, float time);

  // --- Triggers and cooldowns (treasures_dispatch.cpp) ---

  /// A battle event: runs the worn hit actions and dash effects of `triggerType` at once.
  /// `hitTarget` holds the characters concerned, valid for this call only.
  static void RunTrigger(TreasuresData::TriggerType triggerType, eng::SceneObject* bullet,
                         const std::vector<CharacterEntity*>& hitTarget);
  /// The dispatch of `RunTrigger`. Re-entrant (effects deal damage that raises triggers again);
  /// nested over `kMaxDepth` deep it logs an error and runs nothing.
  static void RunHitAction(TreasuresData::TriggerType triggerType, eng::SceneObject* bullet,
                           const std::vector<CharacterEntity*>& hitTarget);
  /// The first entry of `hitActList` with `id` that is ready (`cd` ≤ 0): `data` is it and true;
  /// otherwise `data` is null and false. Starts nothing.
  static bool GetHitActData(int id, std::shared_ptr<HitActionData>& data);
  /// Starts the cooldown of `hitActionData`: `cd` and `maxCD` take its current length.
  static void TriggerAct(HitActionData& hitActionData);
  /// Every fixed step: cooldowns above 0 run down by `time` (and may end below 0). They stand
  /// still between endless waves.
  static void UpTime(float time);
  /// Shortens skill slot `index` by `paraA` of its cooldown and the reducible hit actions of the
  /// matching kind by `paraA` of theirs (index 3: all of them; kind 2 under index 0 or 1: half).
  static void DownSkillCD(int index, float paraA);
  /// The first dash effect with `id` in `dashList`; found: `data` is it and true, otherwise
  /// false and `data` is left as it was.
  static bool GetDashData(int id, std::shared_ptr<TreasuresDashData>& data);
  /// A player hit's damage after the wounded-target bonus of hit action 2003: shuriken hits not
  /// thrown by 2003's own kunai gain, per worn treasure carrying 2003, atk × shuriken rate × A+
  /// for every B+ of health the target has lost.
  static float GetHitDMG(float dmg, DamageType damageType, CharacterEntity* hitTarget, int passId);
  /// The shuriken passives, first on every shuriken hit: 2004 gains NP, 2005 may poison.
  static void ShurikenLogic(eng::SceneObject* bullet, const std::vector<CharacterEntity*>& hitTarget);
  /// The chance roll of an effect: a draw in [0, 1] at most `p`.
  static bool Chance(float p);

  static constexpr int kMaxDepth = 32;
  /// Sees each trigger the dispatch runs, before its effects; for tests and tools.
  static inline std::function<void(TreasuresData::TriggerType)> onTrigger;
  /// Sees each call the effects make, as a short text ("sound 闪电 2", "spawn SEF_BOOM",
  /// "hit 38 Non buff", "buff 500004", "shake 1.5", "cd 5002"); for tests and tools.
  static inline std::function<void(const std::string&)> onEffect;

 private:
  static inline int depth_ = 0;
};
