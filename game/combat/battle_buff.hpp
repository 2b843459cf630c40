#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/config/config_types.hpp"
#include "game/config/datas.hpp"

class CharacterEntity;

/// Kind of a buff row's `type` column.
enum class BuffType { 增益 = 0, 减益 = 1 };

/// One buff or debuff standing on one character, built from its `Buffs` row. It turns its
/// modifier entries KEY(VALUE) (ATK(10%), HP(-5), HP(CMGC[30%]), ...) into additions to the
/// stat totals of the character's recomputation and into damage over time. The character owns
/// the list and decides when a buff is added, stacked, ticked and removed (character_buffs.cpp).
class BattleBuff {
 public:
  int creatorUID = -1;
  Datas creatorData;  // the creator's battle stats at creation; all 0 without a creator
  int id = 0;
  std::string name;
  std::string icon;  // sprite path
  std::vector<std::string> datas;
  float duration = 0;  // seconds left; exactly -999 is permanent
  float maxDuration = 0;
  std::string details;
  int exCount = 0;  // charges; above 0 the buff lasts while charges remain instead of by time
  BuffType buffType = BuffType::增益;
  std::string pos;  // effect anchor: "RHand", "Foot", "Head", "WP", else the body
  std::string eft;  // effect template, "" for none
  CFGName::FloatArray posV;
  CFGName::FloatArray rotV;
  float pct = 1;  // factor on every amount of every entry
  bool isOver = false;
  int overCount = 0;  // stacks beyond the first
  float timeCount = 0;
  bool isTimeCount = false;  // acts once per second instead of continuously
  int type = 0;              // 0 buff, 1 debuff
  int buffSubType = 0;       // the row's sub-kind, tested by treasure hit actions

  /// An empty buff, for code that fills the fields itself.
  BattleBuff() = default;
  /// The buff of `Buffs` row `_id` made by `creator` (may be null) with a copy of its stats.
  /// A missing row is logged and leaves the buff empty but for its id; callers that must not
  /// add such a buff check the row first (CharacterEntity::AddBuff does).
  BattleBuff(int _id, CharacterEntity* creator, Datas _creatorData);
  /// Makes this the buff the constructor would make, keeping the room its texts and lists
  /// have, so a buff given again every step takes no memory.
  void Refill(int _id, CharacterEntity* creator, const Datas& _creatorData);

  /// The creating character while it is in the battle registry, else null.
  CharacterEntity* creator() const;
  /// True once more than 0.1 s of the current duration has run.
  bool isNewBuff() const { return maxDuration - duration > 0.1f; }
  /// The first entry is exactly "VTGO": the character is stunned while the buff stands.
  bool isVTGO() const { return !datas.empty() && datas.front() == "VTGO"; }
  /// The first modifier entry, or "" when there is none.
  const std::string& FirstEntry() const;

  /// Scales the duration of a player-made buff by the player's treasure attributes (18 and the
  /// difficulty's `abnormal` factor for a debuff, 15 otherwise) and sets `maxDuration`. Each
  /// call scales again. A permanent buff's -999 is kept as it is, so it stays permanent.
  void UpDuration();

  /// Adds the whole buff, every entry and its stacks, to the caller's running totals. Each of
  /// the seven indexed stats counts once per stack (1 + `overCount` times); `atkDMG`, `mgcDMG`
  /// and the damage over time count once. A negative `overCount` is reset to 0.
  void ApplyBuffData(Datas& plusData, Datas& pctData, float& dmgPct, float& dmgData);
  /// Adds one entry. An entry without a value or with an unknown key adds nothing; a value that
  /// is no number is logged and adds nothing.
  void ApplyBuffData(const std::string& msg, Datas& plusData, Datas& pctData, float& dmgPct, float& dmgData);
  /// VALUE "n%" adds n / 100 × `pct` to `pctData`; a plain "n" adds n × `pct` to `plusData`.
  void DataSet(float& plusData, float& pctData, std::string_view parameter) const;
  /// VALUE "n%" adds n / 100 × `data` × `pct` to `plusData`; without "%" "错误的BUFF数据" is
  /// logged and nothing is added. Pass `data` as a value (a cast or a constant): a plain float
  /// variable picks the overload above.
  void DataSet(float& plusData, const float& data, std::string_view parameter) const;
};
