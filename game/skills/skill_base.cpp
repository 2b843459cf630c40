/*
 * Answers number and text queries for a skill backed by either a monster row or a treasure row.
 * The monster row wins where both could answer and gives its values unchanged; treasure values are
 * computed from level and attributes. GetPara does that computation and ends in CheckPara,
 * GetShowPara formats its result, and Describe puts the formatted values into the description
 * text.
 */
#include "game/skills/skill_base.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/text_format.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/param_slot.hpp"
#include "game/framework/round_decimals.hpp"
#include "game/framework/string_tools.hpp"
#include "game/treasures/treasures_data.hpp"

namespace {

const TreasuresAttr& AttrOr(const TreasuresAttr* attr) { return attr ? *attr : PlayerData::treasuresAttr(); }

bool Contains(const CFGName::IntArray& list, int v) {
  return list && std::find(list->begin(), list->end(), v) != list->end();
}

// The number a display text shows, without its "%"; 0 when it holds none ("[错误配置]").
double ShownNumber(std::string text) {
  std::erase(text, '%');
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : v;
}

}  // namespace

SkillBase::SkillBase(std::shared_ptr<const CFGName::MonsterSkills> skill) : monsterSkill(std::move(skill)) {}

SkillBase::SkillBase(std::shared_ptr<const CFGName::TreasuresSkill> skill, int _lv)
    : lv(_lv), treasuresSkill(std::move(skill)) {}

int SkillBase::id() const {
  if (monsterSkill) return monsterSkill->id;
  return treasuresSkill ? treasuresSkill->id : 0;
}

float SkillBase::mpCost() const {
  if (monsterSkill) return static_cast<float>(monsterSkill->mpCost);
  return treasuresSkill ? treasuresSkill->cost : 0.0f;
}

// Slot 0 of a treasure skill is its damage share. It is asked for with isDmg, so only the
// attributes listed in dmgUseWord raise it, taken from the player's own set.
float SkillBase::pct() const {
  if (monsterSkill) return monsterSkill->pct;
  return GetPara(0, lv, false, nullptr, true);
}

float SkillBase::power() const { return monsterSkill ? monsterSkill->power : 0.0f; }

float SkillBase::cd() const {
  // A monster row's own cooldown whatever its id: the player formula would need a treasure row.
  if (monsterSkill) return monsterSkill->cd;
  if (!treasuresSkill) return 0;
  // The 2 second minimum applies here only; GetCD returns the reduced value without it.
  return std::max(GetCD(nullptr), 2.0f);
}

float SkillBase::GetCD(const TreasuresAttr* attr) const {
  if (!treasuresSkill) return 0;
  const TreasuresAttr& a = AttrOr(attr);
  // The reductions add up before they are applied: with a row cooldown of 10, attribute 13 at 0.1
  // and the other at 0.2, the result is (1 - 0.1 - 0.2) * 10 = 7.
  const float aX = id() > 2999 ? a.GetAttr(7) : a.GetAttr(14);
  return (1 - a.GetAttr(13) - aX) * treasuresSkill->cd;
}

float SkillBase::GetPara(int slot, int _lv, bool isPlus, const TreasuresAttr* attr, bool isDmg) const {
  if (!treasuresSkill || slot < 0 || slot > 3) return 0;
  const CFGName::TreasuresSkill& row = *treasuresSkill;
  const int level = _lv > 0 ? _lv : lv;
  const ParamSlot s = ParamSlotOf(row, slot);
  // Worked through: para 1.2, up 0.1 and level 5 give 1.7; counted attributes of 0.2 and 0.1 make
  // the factor 1.3 and the value 2.21. The factor never drops below 0.1, so penalties cannot turn
  // the sign. effectRate follows, and the rounding in CheckPara comes last so that it sees the
  // final value.
  float v = s.para + s.up * static_cast<float>(level);
  if (*s.type) {
    const TreasuresAttr& a = AttrOr(attr);
    float sum = 1;
    for (int t : **s.type) {
      const bool counts = isPlus || (isDmg && slot == 0 && Contains(row.dmgUseWord, t));
      if (counts) sum += a.GetAttr(t);
    }
    v *= std::max(sum, 0.1f);
  }
  if (slot == 0) v *= effectRate;
  if (slot == 3 && (row.id == 1006 || row.id == 3006)) v *= effectRate;
  CheckPara(v, slot);
  return v;
}

void SkillBase::CheckPara(float& p, int slot) const {
  if (!treasuresSkill || slot < 0 || slot > 3) return;
  // For 2.3 the three modes give 3, 2 and 3; for -0.5 they give 0, 1 and 1. Other modes leave the
  // value as it is.
  switch (ParamSlotOf(*treasuresSkill, slot).check) {
    case 1: p = std::max(std::ceil(p), 0.0f); break;
    case 2: p = std::max(std::floor(p), 1.0f); break;
    case 3: p = std::max(std::ceil(p), 1.0f); break;
    default: break;
  }
}

std::string SkillBase::GetShowPara(int slot, int _lv, bool isPlus, const TreasuresAttr* attr) const {
  const float p = GetPara(slot, _lv, isPlus, attr, false);
  const int show = treasuresSkill && slot >= 0 && slot <= 3 ? ParamSlotOf(*treasuresSkill, slot).show : 0;
  // GetPara has returned 0 for such a slot, so the text is "0".
  if (slot < 0 || slot > 3) return eng::FormatFixed(std::floor(p), 0);
  switch (show) {
    case 0: return eng::FormatFixed(std::floor(p), 0);
    case 1: {
      // Three decimals first, then the percentage with one decimal.
      return eng::FormatFixed(RoundDecimals(p, 3) * 100.0, 1) + "%";
    }
    case 2: return eng::FormatFixed(p, 1);
    // Shows the size without the sign, so a reduction stored as a negative number reads as a
    // positive one.
    case 3: return eng::FormatFixed(std::fabs(p), 1);
    default: return "[错误配置]";
  }
}

std::string SkillBase::Describe(int _lv, const TreasuresAttr* attr, const TreasuresAttr* newAttr) const {
  if (!treasuresSkill) return "";
  const int level = _lv == 0 ? lv : _lv;
  std::string text = CFG_Text::GetText(treasuresSkill->describeId);
  static constexpr std::string_view kMarks[4] = {"[A]", "[B]", "[C]", "[D]"};
  for (int slot = 0; slot < 4; ++slot) {
    // base counts no attributes at all, while current counts every listed one, from attr or, when
    // that is null, from the player.
    const std::string base = GetShowPara(slot, level, false, nullptr);
    std::string current = GetShowPara(slot, level, true, attr);
    if (newAttr) {
      const std::string next = GetShowPara(slot, level, true, newAttr);
      if (next != current) {
        // The colour follows the displayed numbers, not the raw values: green when the shown
        // number grows, red otherwise.
        const bool larger = ShownNumber(next) > ShownNumber(current);
        current = StringTools::SetColor(current + " -> " + next, larger ? "00FF00" : "FF0000");
      }
    }
    // With base 12, current 15 and next 18 this reads 12(15 -> 18); when the attributes change
    // nothing, only the base is shown.
    const std::string filled = "<color=#FFB400>" + base + (current != base ? "(" + current + ")" : "") + "</color>";
    const std::string_view mark = kMarks[slot];
    // The search resumes behind the inserted text, so each mark in the template is replaced once
    // and the filling itself is not scanned.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + filled.size()))
      text.replace(at, mark.size(), filled);
  }
  return text;
}
