#pragma once
#include <memory>
#include <string>

#include "game/config/char_tables.hpp"
#include "game/config/treasure_tables.hpp"

class TreasuresAttr;

/// One usable skill: a monster skill over a MonsterSkills row, or a player skill over a
/// TreasuresSkill row at a level (the rank of the treasure that carries it). It answers cooldown,
/// cost, damage rate and the four level-scaled parameters A to D that the action steps read.
///
/// Saved with the player's skill slots: the fields below are the saved form, in this order.
/// Wherever an attribute set may be given, null means the player's sums (PlayerData::treasuresAttr).
/// A skill without either row (a broken table) answers 0 everywhere and `HasRow` is false; the
/// runner refuses to start it.
class SkillBase {
 public:
  float nowCD = 0;  // seconds of cooldown left (player slots)
  int lv = 1;
  std::shared_ptr<const CFGName::MonsterSkills> monsterSkill;
  std::shared_ptr<const CFGName::TreasuresSkill> treasuresSkill;
  float effectRate = 1;  // below 1 for a companion skill

  /// An empty skill, for the save reader.
  SkillBase() = default;
  /// A monster skill at level 1.
  explicit SkillBase(std::shared_ptr<const CFGName::MonsterSkills> skill);
  /// A player skill at level `_lv`.
  SkillBase(std::shared_ptr<const CFGName::TreasuresSkill> skill, int _lv);

  /// True when the skill stands on a row of either table.
  bool HasRow() const { return monsterSkill || treasuresSkill; }
  /// The monster row's id, else the treasure row's id.
  int id() const;
  /// The monster row's `mpCost`, else the treasure row's `cost` (NP for the player, MP for monsters).
  float mpCost() const;
  /// The damage multiplier: the monster row's `pct`, else slot A counting only damage attributes.
  float pct() const;
  /// Knock-back power: the monster row's `power`; 0 for a player skill.
  float power() const;
  /// Cooldown in play: a monster row's `cd`; for a player skill the reduced row `cd`, never
  /// below 2 seconds.
  float cd() const;
  /// (1 − attribute 13 − attribute 7 or 14) × the treasure row's `cd`, without a floor (for
  /// display and comparison). Attribute 7 counts for skill ids above 2999, 14 for the others.
  /// 0 without a treasure row.
  float GetCD(const TreasuresAttr* attr = nullptr) const;
  /// Parameter of slot 0 to 3 (A to D) at level `_lv` (the skill's own level when `_lv` ≤ 0).
  /// With `isPlus` every attribute of the slot's type list scales it; without it only slot 0's
  /// damage attributes (`dmgUseWord`), and only when `isDmg`. Slots above 3 give 0.
  float GetPara(int slot, int _lv, bool isPlus, const TreasuresAttr* attr, bool isDmg) const;
  /// The slot's rounding rule (`checkA` to `checkD`): 1 ceiling ≥ 0, 2 floor ≥ 1, 3 ceiling ≥ 1.
  void CheckPara(float& p, int slot) const;
  /// The parameter as display text by the slot's show rule (`showA` to `showD`): 0 whole number,
  /// 1 percent with one decimal, 2 one decimal, 3 absolute value with one decimal, other values
  /// "[错误配置]".
  std::string GetShowPara(int slot, int _lv, bool isPlus, const TreasuresAttr* attr) const;
  /// The description text with "[A]" to "[D]" filled in: the base value and, when attributes
  /// change it, the current value in brackets; with `newAttr`, an arrow to the value under it,
  /// green when larger, red otherwise.
  std::string Describe(int _lv, const TreasuresAttr* attr, const TreasuresAttr* newAttr) const;
};
