/*
 * Turns a hit action's config row and level into numbers and display text. GetPara computes a
 * slot's value and passes it through CheckPara for rounding, GetShowPara formats that result, and
 * Describe puts the formatted values into the description template. The row is looked up by `id`
 * on every call, and the calculations leave the record itself unchanged.
 */
#include "game/treasures/hit_action_data.hpp"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/text_format.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/round_decimals.hpp"
#include "game/framework/string_tools.hpp"
#include "game/treasures/treasures_attr.hpp"

namespace {

// One slot's columns of a row, so that callers can work by index. `type` points into the row, so a
// Slot must not outlive the shared pointer that holds the row. The default Slot makes an
// out-of-range slot compute to 0.
struct Slot {
  const CFGName::IntArray* type = nullptr;
  float para = 0;
  float up = 0;
  int check = 0;
  int show = 0;
};

Slot SlotOf(const CFGName::HitAction& r, int slot) {
  switch (slot) {
    case 0: return {&r.typeA, r.paraA, r.upA, r.checkA, r.showA};
    case 1: return {&r.typeB, r.paraB, r.upB, r.checkB, r.showB};
    case 2: return {&r.typeC, r.paraC, r.upC, r.checkC, r.showC};
    case 3: return {&r.typeD, r.paraD, r.upD, r.checkD, r.showD};
    default: return {};
  }
}

// The number a display text shows, without its "%"; 0 when it shows none.
double ShownNumber(std::string text) {
  std::erase(text, '%');
  double v = 0;
  // Parsing stops at the first character that is no part of a number. Text that does not begin
  // with a number, such as the wrong-configuration marker, fails and counts as 0.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() ? v : 0.0;
}

void ReplaceAll(std::string& text, std::string_view mark, const std::string& with) {
  // The search resumes after the inserted text; otherwise a replacement containing the mark would
  // be replaced again without end.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
}

// Floor goes down for negatives too: -1.2 shows as -2, where a plain cast would give -1.
std::string WholeText(float v) { return std::to_string(eng::SaturatingInt(std::floor(v))); }

}  // namespace

HitActionData::HitActionData(int _id, int _lv, std::weak_ptr<TreasuresData> _treasuresData)
    : treasuresData(std::move(_treasuresData)), id(_id), lv(_lv), maxCD(1) {}

std::shared_ptr<const CFGName::HitAction> HitActionData::data() const {
  auto row = Configs::hitAction.Item(id);
  if (!row) eng::LogError("HitActionData: no HitAction row for hit action " + std::to_string(id));
  return row;
}

float HitActionData::GetCD(const TreasuresAttr* treasuresAttr) const {
  auto row = data();
  if (!row) return 0;
  const TreasuresAttr& a = treasuresAttr ? *treasuresAttr : PlayerData::treasuresAttr();
  float factor = 1;
  // With `cd` 10, cdType 2, attribute 7 at 0.2, 14 at 0.4 and 13 at 0.1, the factor is 1 - 0.1 -
  // 0.2 = 0.7, less 0.1 is 0.6, giving 6. An unlisted cdType keeps factor 1, so only attribute 13
  // shortens it.
  switch (row->cdType) {
    case 0: factor = 1 - a.GetAttr(14); break;
    case 1: factor = 1 - a.GetAttr(7); break;
    case 2: factor = 1 - 0.5f * a.GetAttr(7) - 0.5f * a.GetAttr(14); break;
    default: break;
  }
  return (factor - a.GetAttr(13)) * row->cd;
}

float HitActionData::GetPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const {
  auto row = data();
  if (!row) return 0;
  // A record at level 3 uses 3 when `_lv` is 0 and 5 when `_lv` is 5; a record at -1 uses 0 in
  // both cases.
  const int level = lv == -1 ? 0 : (_lv != 0 ? _lv : lv);
  const Slot s = SlotOf(*row, slot);
  float v = s.para + s.up * static_cast<float>(level);
  if (isPlus && s.type && *s.type) {
    const TreasuresAttr& a = treasuresAttr ? *treasuresAttr : PlayerData::treasuresAttr();
    const float w = slot == 0 ? row->plusRate : 1.0f;
    // The attributes are summed before multiplying, so they do not compound: a value of 10 with
    // 0.2 and 0.3 becomes 15, or 12.5 in slot A with a plusRate of 0.5.
    float m = 1;
    for (int attrId : **s.type) m += a.GetAttr(attrId) * w;
    v *= m;
  }
  // Rounding must come last: 1.4 raised by half is 2.1 and floors to 2, while flooring first would
  // leave 1.5.
  CheckPara(v, slot);
  return v;
}

void HitActionData::CheckPara(float& p, int slot) const {
  if (slot < 0 || slot > 3) return;
  auto row = data();
  if (!row) return;
  // A value of 2.4 becomes 3, 2 or 3 under kinds 1, 2 and 3, and -0.5 becomes 0, 1 or 1. Other
  // kinds leave `p` as it is.
  switch (SlotOf(*row, slot).check) {
    case 1: p = static_cast<float>(std::max(0, eng::SaturatingInt(std::ceil(p)))); break;
    case 2: p = static_cast<float>(std::max(1, eng::SaturatingInt(std::floor(p)))); break;
    case 3: p = static_cast<float>(std::max(1, eng::SaturatingInt(std::ceil(p)))); break;
    default: break;
  }
}

std::string HitActionData::GetShowPara(int slot, bool isPlus, int _lv, const TreasuresAttr* treasuresAttr) const {
  const float p = GetPara(slot, isPlus, _lv, treasuresAttr);
  if (slot < 0 || slot > 3) return WholeText(p);
  auto row = data();
  if (!row) return WholeText(p);
  switch (SlotOf(*row, slot).show) {
    case 0: return WholeText(p);
    // A value of 0.1234 is first cut to 0.123 and then shown as "12.3%".
    case 1: return eng::FormatFixed(static_cast<float>(RoundDecimals(p, 3)) * 100.0f, 1) + "%";
    case 2: return eng::FormatFixed(p, 1);
    case 3: return eng::FormatFixed(std::fabs(p), 1);
    default: return "[错误配置]";
  }
}

std::string HitActionData::Describe(int _lv, const TreasuresAttr* treasuresAttr, const TreasuresAttr* newAttr) const {
  static constexpr std::string_view kMarks[4] = {"[A]", "[B]", "[C]", "[D]"};
  auto row = data();
  std::string text = CFG_Text::GetText(row ? row->describeID : 0);
  for (int slot = 0; slot < 4; ++slot) {
    // Without the raise no attribute set is read, so null is enough here.
    const std::string s1 = GetShowPara(slot, false, _lv, nullptr);
    std::string s3 = GetShowPara(slot, true, _lv, treasuresAttr);
    if (newAttr) {
      const std::string s2 = GetShowPara(slot, true, _lv, newAttr);
      // The texts are compared, not the raw values, so a change lost in rounding is not shown.
      // Display kind 3 drops the sign, so for it the colour follows the magnitude.
      if (s2 != s3)
        s3 = StringTools::SetColor(s3 + " -> " + s2, ShownNumber(s3) < ShownNumber(s2) ? "00FF00" : "FF0000");
    }
    // A base of 10 raised to 12 reads "10(12)", and with a new value of 15 it reads "10(12 ->
    // 15)".
    const std::string extra = s3 != s1 ? "(" + s3 + ")" : "";
    ReplaceAll(text, kMarks[slot], "<color=#FFB400>" + s1 + extra + "</color>");
  }
  return text;
}
