/*
 * Turns a parameter record into slot values and description text. Table rows are first copied into
 * the record; each value then comes from a level formula or a per-level array, gains attribute
 * bonuses and is rounded. The display functions format that result, and both descriptions compare
 * the formatted texts rather than the raw numbers, so a change too small to show produces no
 * bracket or arrow.
 */
#include "game/treasures/composite_data_base.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/number_text.hpp"
#include "game/framework/round_decimals.hpp"
#include "game/framework/string_tools.hpp"
#include "game/treasures/treasures_data.hpp"

namespace {

constexpr std::string_view kMarks[4] = {"[A]", "[B]", "[C]", "[D]"};
constexpr char kSlotNames[4] = {'A', 'B', 'C', 'D'};

// One slot's columns; slots outside A to D have none of them.
struct Slot {
  const CFGName::IntArray* type = nullptr;
  const CFGName::FloatArray* perLevel = nullptr;
  float para = 0;
  float up = 0;
  int check = 0;
  int show = 0;
};

// The returned pointers refer to members of `d`, so the result must not outlive it. Slots C and D
// carry no per-level array, and an unknown slot yields null pointers and zeros, which callers read
// as value 0, no bonus and no rounding.
Slot SlotOf(const CompositeDataBase::DataBody& d, int slot) {
  switch (slot) {
    case 0: return {&d.typeA, &d.ar_paraA, d.paraA, d.upA, d.checkA, d.showA};
    case 1: return {&d.typeB, &d.ar_paraB, d.paraB, d.upB, d.checkB, d.showB};
    case 2: return {&d.typeC, nullptr, d.paraC, d.upC, d.checkC, d.showC};
    case 3: return {&d.typeD, nullptr, d.paraD, d.upD, d.checkD, d.showD};
    default: return {};
  }
}

const TreasuresAttr& AttrOr(const TreasuresAttr* attr) { return attr ? *attr : PlayerData::treasuresAttr(); }

// The number a display text shows, without its "%"; 0 when it shows none ("[错误配置]").
double ShownNumber(std::string text) {
  // The percent sign is erased from a by-value copy, so the caller's text keeps it: "12.3%" reads
  // as 12.3.
  std::erase(text, '%');
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() ? v : 0.0;
}

std::string Colour(const std::string& base, const std::string& extra) {
  return "<color=#FFB400>" + base + extra + "</color>";
}

void ReplaceAll(std::string& text, std::string_view mark, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that itself contained the mark
  // could not cause an endless loop.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
}

// A template because the row types are unrelated but share column names. It leaves the per-level
// arrays alone, so on a fresh record GetPara uses base and gain for these rows.
template <class Row>
void CopySlotColumns(CompositeDataBase::DataBody& d, const Row& row) {
  d.id = row.id;
  d.describeID = row.describeID;
  d.plusRate = row.plusRate;
  d.typeA = row.typeA;
  d.typeB = row.typeB;
  d.typeC = row.typeC;
  d.typeD = row.typeD;
  d.paraA = row.paraA;
  d.paraB = row.paraB;
  d.paraC = row.paraC;
  d.paraD = row.paraD;
  d.upA = row.upA;
  d.upB = row.upB;
  d.upC = row.upC;
  d.upD = row.upD;
  d.maxA = row.maxA;
  d.maxB = row.maxB;
  d.maxC = row.maxC;
  d.maxD = row.maxD;
  d.checkA = row.checkA;
  d.checkB = row.checkB;
  d.checkC = row.checkC;
  d.checkD = row.checkD;
  d.showA = row.showA;
  d.showB = row.showB;
  d.showC = row.showC;
  d.showD = row.showD;
}

}  // namespace

void CompositeDataBase::DataBody::init(const CFGName::DashEffect& row) { CopySlotColumns(*this, row); }

void CompositeDataBase::DataBody::init(const CFGName::HitAction& row) { CopySlotColumns(*this, row); }

void CompositeDataBase::DataBody::init(const CFGName::TalentTree& row) {
  id = row.id;
  describeID = row.describeID;
  typeA = row.typeA;
  typeB = row.typeB;
  typeC = row.typeC;
  typeD = row.typeD;
  ar_paraA = row.ar_paraA;
  ar_paraB = row.ar_paraB;
  showA = row.showA;
  showB = row.showB;
  showC = row.showC;
  showD = row.showD;
}

// Worked example for slot A: base 10, gain 2 and level 3 give 16; one attribute of 0.5 at a
// `plusRate` of 0.5 makes the factor 1.25, so the result is 20 before rounding.
float CompositeDataBase::GetPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const {
  int level = _lv == 0 ? lv : _lv;
  if (level == -1) level = 0;
  const Slot s = SlotOf(data, slot);
  float base = s.para;
  float gain = s.up;
  // Two checks: the pointer is null for slots without an array column, and the array itself may be
  // unset.
  if (s.perLevel && *s.perLevel) {
    const std::vector<float>& values = **s.perLevel;
    if (level < 0 || level >= static_cast<int>(values.size())) {
      eng::LogError("CompositeDataBase: record " + std::to_string(data.id) + " slot " + kSlotNames[slot] +
                    " has no value for level " + std::to_string(level) + " (ar_para" + kSlotNames[slot] + " holds " +
                    std::to_string(values.size()) + ")");
      // Returns before CheckPara, so the result is 0 even for rounding kinds whose minimum is 1.
      return 0;
    }
    base = values[static_cast<std::size_t>(level)];
    // An array entry is already the full value for its level, so no gain may be added on top.
    gain = 0;
  }
  float value = base + gain * static_cast<float>(level);
  if (s.type && *s.type && isPlus) {
    const TreasuresAttr& attr = AttrOr(treasuresAttr);
    const float share = slot == 0 ? data.plusRate : 1.0f;
    float factor = 1;
    // Bonuses add up before multiplying: two attributes of 0.1 at full share give a factor of 1.2,
    // not 1.21.
    for (int id : **s.type) factor += attr.GetAttr(id) * share;
    value *= factor;
  }
  CheckPara(value, slot);
  return value;
}

void CompositeDataBase::CheckPara(float& p, int slot) const {
  if (slot < 0 || slot > 3) return;
  switch (SlotOf(data, slot).check) {
    case 1: p = static_cast<float>(std::max(0, eng::SaturatingInt(std::ceil(p)))); break;
    case 2: p = static_cast<float>(std::max(1, eng::SaturatingInt(std::floor(p)))); break;
    case 3: p = static_cast<float>(std::max(1, eng::SaturatingInt(std::ceil(p)))); break;
    default: break;
  }
}

std::string CompositeDataBase::GetShowPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const {
  const float v = GetPara(slot, isPlus, _lv, treasuresAttr);
  switch (slot >= 0 && slot <= 3 ? SlotOf(data, slot).show : 0) {
    case 0: return std::to_string(eng::SaturatingInt(std::floor(v)));
    // Rounding comes before scaling, so 0.1234 becomes 0.123 and shows as 12.3%.
    case 1: return FloatText(static_cast<float>(RoundDecimals(v, 3)) * 100.0f) + "%";
    case 2: return eng::FormatFixed(v, 1);
    case 3: return FloatText(std::fabs(v));
    default: return "[错误配置]";
  }
}

std::string CompositeDataBase::Describe(int _lv, const TreasuresAttr* treasuresAttr,
                                        const TreasuresAttr* newAttr) const {
  std::string text = CFG_Text::GetText(data.describeID);
  for (int slot = 0; slot < 4; ++slot) {
    // Without the bonus no attribute set is read, so null is enough here.
    const std::string base = GetShowPara(slot, false, _lv, nullptr);
    std::string cur = GetShowPara(slot, true, _lv, treasuresAttr);
    if (newAttr) {
      const std::string next = GetShowPara(slot, true, _lv, newAttr);
      // Must run before `cur` gains colour tags, since ShownNumber needs plain number text.
      if (next != cur) {
        const char* c = ShownNumber(next) > ShownNumber(cur) ? "00FF00" : "FF0000";
        cur = StringTools::SetColor(cur + " -> " + next, c);
      }
    }
    ReplaceAll(text, kMarks[slot], Colour(base, cur != base ? "(" + cur + ")" : ""));
  }
  return text;
}

std::string CompositeDataBase::Describe(int _lv, int maxLv) const {
  std::string text = CFG_Text::GetText(data.describeID);
  // `_lv` is the level being offered: 3 compares learned level 2 with 3. At 0 both levels are
  // equal and no comparison appears.
  const int cur = _lv > 0 ? _lv - 1 : _lv;
  // At the top level the comparison is dropped: with `maxLv` 5 and `_lv` 5, `cur` is 4 and `next`
  // stays 4.
  const int next = cur == maxLv - 1 ? cur : _lv;
  for (int slot = 0; slot < 4; ++slot) {
    const std::string base = GetShowPara(slot, false, cur, nullptr);
    std::string r = base;
    if (next != cur) {
      const std::string n = GetShowPara(slot, true, next, nullptr);
      if (n != base) {
        const char* c = ShownNumber(n) > ShownNumber(base) ? "00FF00" : "FF0000";
        // Slots A and B leave the base out of the bracket, C and D repeat it: going from 10 to 12
        // reads "10( -> 12)" or "10(10 -> 12)", colour tags aside.
        r = StringTools::SetColor(slot < 2 ? " -> " + n : base + " -> " + n, c);
      }
    }
    ReplaceAll(text, kMarks[slot], Colour(base, r != base ? "(" + r + ")" : ""));
  }
  return text;
}
