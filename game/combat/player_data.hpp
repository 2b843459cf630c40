#pragma once
#include <memory>

#include "engine/serial/dotnet_collections.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/config/datas.hpp"
#include "game/framework/save_body.hpp"

class BattleBuff;
class SkillBase;
class TreasuresAttr;

/// The player's state for one run, kept in the slot save: the NP gauge that pays for skills,
/// the level and base stats that follow the equipped treasures, the shuriken, the skill slots
/// with their cooldowns, the revivals left and the buffs carried between stages.
///
/// Every operation acts on the live record `body`. Those that touch the player's character
/// (init, UpLv, UpShuriken, UpMp, UpBuff) find it through the player controller and leave it
/// alone when the scene has none. Main thread only.
class PlayerData {
 public:
  // The saved form, in this order.
  float np = 0;
  float npMax = 100;
  int lv = 0;                              // the sum of (rank + 1) over the equipped treasures
  Datas playerData;                        // base stats of the current level with talent bonuses; mpMax is the stock
  std::shared_ptr<BulletData> bulletData;  // null until a shuriken is equipped (init equips one)
  /// Skill slots: 0 and 1 the skills of the equipped weapon (type 0) and ninjutsu (type 2)
  /// treasures, 2 and 3 the companion skills of the fusion bag's treasures of those types.
  eng::Dictionary<int, std::shared_ptr<SkillBase>> _skillDic;
  int reviveCount = 0;
  /// The player character's buff list itself once UpBuff has run; the character takes it over
  /// at its next set-up.
  std::shared_ptr<eng::List<std::shared_ptr<BattleBuff>>> buffList =
      std::make_shared<eng::List<std::shared_ptr<BattleBuff>>>();

  /// The live run data. Replacing it switches the whole run at once.
  static inline const SaveBody<PlayerData> body{};
  /// `body`'s skill slots.
  static eng::Dictionary<int, std::shared_ptr<SkillBase>>& skillDic();
  /// The treasure attribute sums of the equipped treasures.
  static TreasuresAttr& treasuresAttr();

  /// Starts the run data of a new run (first stage): empty slots, level-0 stats, an empty NP
  /// gauge, the basic shuriken with a full stock, the level from the equipment and the
  /// revivals of talent 212.
  static void init();
  /// Equips the shuriken of Bullets row `id` at rank `lv`; `isInit` has no effect.
  static void UpShuriken(int id, int lv, bool isInit);
  /// Re-applies the shuriken stock size, with attributes, to the player's character.
  static void UpMp();
  /// Each fixed step: slots 0 and 1 cool down by the step length (and keep falling below 0;
  /// a slot is ready while its `nowCD` ≤ 0). Companion slots are not cooled.
  static void FixedUpdate();

  /// True when the gauge holds at least `v`; then, with `isMins`, spends `v`.
  static bool isCanNP(float v, bool isMins);
  /// Adds `p` to the gauge, gains scaled by 1 + attribute 12, clamped to [0, npMax].
  static void AddNP(float p);
  /// Recomputes the level and base stats from the equipment and hands them to the character,
  /// keeping its HP fraction.
  static void UpLv();
  /// Points `buffList` at the character's buff list, so the save carries the buffs into the
  /// next stage.
  static void UpBuff();
  /// Rebuilds the skill slots from the equipment and the fusion bag. A slot whose skill and
  /// level are unchanged keeps its instance and its running cooldown; a new one starts on
  /// full cooldown.
  static void UpSkillData();
};
