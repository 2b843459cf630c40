// The tips panel's layout routines: the sections of a treasure drawn top-down by a layout cursor,
// shared by every window that shows treasures and by the total-attribute grid.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/number_text.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_item_tips.hpp"

namespace {

// Each fixed word on the panel goes through this lookup, so the routines below handle ids and hold
// no literal wording of their own.
std::string T(int id) { return CFG_Text::GetText(id); }

// The pattern is matched as a whole string against three known forms; any other pattern, an empty
// one included, falls through to FloatText. With "0.0", 12.34 is written with one decimal.
std::string Num(float v, const std::string& numStr) {
  if (numStr == "0") return eng::FormatFixed(v, 0);
  if (numStr == "0.0") return eng::FormatFixed(v, 1);
  if (numStr == "0.00") return eng::FormatFixed(v, 2);
  return FloatText(v);
}

// Moves x and y and keeps the node's own z, so layout does not disturb its depth. A null node is
// ignored.
void Place(eng::Transform* node, eng::Vec3 pos) {
  if (node) node->SetLocalPosition({pos.x, pos.y, node->localPosition.z});
}

// A null node or one without a UiRect is left as it is; the callers still move their cursor by the
// height they computed.
void SetHeight(eng::Transform* node, float h) {
  if (auto* rect = node ? node->sceneObject()->Get<eng::UiRect>() : nullptr) rect->SetHeight(h);
}

// The laid-out height of the label at `path`; 0 without one.
float TextHeight(eng::Transform* node, const std::string& path) {
  eng::UiLabel* label = UIProcessing::GetText(node, path);
  return label ? label->preferredHeight() : 0;
}

// The comparison value, or "none" without a comparison set.
template <class F>
float Compared(const TreasuresAttr* attrs, F&& value) {
  // `value` runs only when there is a set, so the lambdas passed in may use their pointer
  // unchecked. The sentinel goes on unchanged to GetDataStr, which tests for it with ==.
  return attrs ? value(attrs) : UI_ItemTips::kNoValue;
}

}  // namespace

// The set of names limits this to one message per grid name, since a layout may run many times.
// Grids that share a name share that one message, and a null grid counts as "?".
void UI_ItemTips::LogShortGrid(const eng::Transform* grid, std::size_t needed, std::size_t lines) {
  const std::string name = grid ? grid->sceneObject()->name : std::string("?");
  if (!shortGridsLogged_.insert(name).second) return;
  eng::LogError("UI_ItemTips: \"" + name + "\" needs " + std::to_string(needed) + " lines and has " +
                std::to_string(lines) + "; the rest are left out");
}

// `a` is the base value, `b` the value with the current attributes and `c` the one with the
// compared set. With "/S" and "0.0": 10, 8 and no comparison give "10.0/S(8.0/S)"; a `c` of 6
// gives "10.0/S(8.0/S -> 6.0/S)" in green; three equal values give plain "10.0/S".
std::string UI_ItemTips::GetDataStr(float a, float b, const std::string& lastStr, const std::string& numStr, float c) {
  const bool none = c == kNoValue;
  std::string s = Num(a, numStr) + lastStr;
  // When `a` equals `b` but `c` differs, this must not return, or the change would be lost: 10,
  // 10, 8 goes on to show "10.0/S(10.0/S -> 8.0/S)".
  if (a == b && (none || a == c)) return s;
  if (none || b == c) return s + "(" + Num(b, numStr) + lastStr + ")";
  // Seconds are better short, everything else large.
  const bool better = lastStr == "/S" ? c < b : c > b;
  return s + "(" +
         StringTools::SetColor(Num(b, numStr) + lastStr + " -> " + Num(c, numStr) + lastStr,
                               better ? "00FF00" : "FF0000") +
         ")";
}

// Fills a box of fixed size. It neither places nor resizes `transform`; it just moves the cursor
// past it.
void UI_ItemTips::SetShuriken(eng::Transform* transform, const TreasuresData*, const TreasuresAttr& treasuresAttr,
                              const BulletData& bulletData, eng::Vec3& pos, const TreasuresAttr* newTreasuresAttr) {
  const auto row = bulletData.data();
  // A missing row is treated like type 0, so the name line can still be built.
  const bool plain = !row || row->type == 0;
  UIProcessing::SetText(transform, "Name", T(2002) + " - " + T(plain ? 2031 : 2032) + "  " + T(plain ? 2096 : 2095));
  // Shares are stored as fractions and scaled here: 0.5 reads "50.0%". All three values need the
  // same factor, or GetDataStr would compare unlike numbers.
  UIProcessing::SetText(
      transform, "DMG_Text",
      T(2041) + GetDataStr(bulletData.pct() * 100, bulletData.GetPct(&treasuresAttr) * 100, "%", "0.0",
                           Compared(newTreasuresAttr, [&](auto* a) { return bulletData.GetPct(a) * 100; })));
  UIProcessing::SetText(transform, "Num_Text",
                        T(2042) + GetDataStr(static_cast<float>(bulletData.capacity()),
                                             static_cast<float>(bulletData.GetCapacity(&treasuresAttr)), "", "0",
                                             Compared(newTreasuresAttr, [&](auto* a) {
                                               return static_cast<float>(bulletData.GetCapacity(a));
                                             })));
  // The "/S" suffix does more than print: GetDataStr reads it as "lower is better", so a shorter
  // charge time turns green.
  UIProcessing::SetText(
      transform, "Change_Text",
      T(2043) + GetDataStr(bulletData.chargeTime(), bulletData.GetChargeTime(&treasuresAttr), "/S", "0.00",
                           Compared(newTreasuresAttr, [&](auto* a) { return bulletData.GetChargeTime(a); })));
  // The fixed height of this box, unlike the skill boxes, which are measured from their text.
  pos.y -= 150;
}

// Writes the texts first, then measures "Desc" and sizes the box from it, and last lowers the
// cursor by that height so that the next section starts right below.
void UI_ItemTips::SetSkill(eng::Transform* transform, const SkillBase& skillBase, const TreasuresAttr& treasuresAttr,
                           eng::Vec3& pos, const TreasuresAttr* newTreasuresAttr, bool isFusion) {
  const auto& row = skillBase.treasuresSkill;
  // Returning here leaves `pos` untouched, so the next section takes this one's place without a
  // gap.
  if (!transform || !row) {
    eng::LogError("UI_ItemTips: a skill box without its box or its TreasuresSkill row");
    return;
  }
  const int id = row->id;
  std::string name = T(row->nameID);
  // Keeps what follows the first line break: "A\nB" becomes "B", and a name without a break stays
  // whole.
  if (const auto cut = name.find('\n'); cut != std::string::npos) name = name.substr(cut + 1);
  UIProcessing::SetText(transform, "Name", T(isFusion ? 76 : 68) + " - " + name);

  std::string desc;
  if (isFusion)
    desc = "<color=#0998FB>" + T(id <= 3000 ? 77 : 78) + "<color=#FFB400>" +
           eng::FormatFixed(skillBase.effectRate * 100, 2) + "%</color></color>\n";
  // Appended, so in a fusion the effect-rate line above stays the first line of the description.
  desc += skillBase.Describe(0, &treasuresAttr, newTreasuresAttr);
  UIProcessing::SetText(transform, "Desc", desc);
  UIProcessing::SetText(transform, "SkilType", T(id < 3000 ? 2011 : 2012));
  // Levels count from 0 inside and from 1 on screen: lv 0 reads "Lv.1".
  UIProcessing::SetText(transform, "Icon/Lv", "Lv." + std::to_string(skillBase.lv + 1));
  UIProcessing::SetText(transform, "CDTime",
                        GetDataStr(row->cd, skillBase.GetCD(&treasuresAttr), "/S", "0.0",
                                   Compared(newTreasuresAttr, [&](auto* a) { return skillBase.GetCD(a); })));
  UIProcessing::SetSpirit(transform, "Icon", "Image/Icon/Items/" + row->icon);
  UIProcessing::SetText(transform, "NPCost", id > 3000 ? FloatText(skillBase.mpCost()) + "/" + T(2022) : "");
  UIProcessing::SetActive(transform, "NPCost", id > 3000 && !isFusion);
  UIProcessing::SetActive(transform, "CDTime", !isFusion);

  Place(transform, pos);
  // Has to come after "Desc" is written, as the height is that of the present text. A description
  // 103 high makes a box of 200; 97 is the room for everything else in it.
  const float h = TextHeight(transform, "Desc") + 97;
  SetHeight(transform, h);
  pos.y -= h;
}

// Adds the section's height to `y` and takes the same amount from `pos.y`, so the caller gets both
// the running height and the cursor. The box itself is not placed here. Without a box or a row
// neither value changes.
void UI_ItemTips::SetExSkill(const TreasuresData& treasuresData, const TreasuresAttr& treasuresAttr,
                             const HitActionData& hitData, eng::Transform* skillTransform, bool isFloatTips,
                             bool isContrast, eng::Vec3& pos, float& y, const TreasuresAttr* newTreasuresAttr,
                             bool isFusion) {
  const auto row = hitData.data();  // a missing row is logged there
  if (!skillTransform || !row) return;
  const int id = hitData.id;
  UIProcessing::SetSpirit(skillTransform, "Icon", "Image/Icon/Skills/" + row->icon);
  UIProcessing::SetText(skillTransform, "Name", T(id < 4000 ? 55 : 54) + " - " + T(row->nameID));

  // The same extra skill worn on a treasure of another kind raises this one: it shows green,
  // and the floating tips and comparisons show the "+1" it would get.
  int level = hitData.lv;
  // Starts from the skill's own flag; the loop below can turn it on but does not turn it off.
  bool green = hitData.isNewLv;
  bool plus = false;
  const auto shownRow = treasuresData.data();
  // Without a row the type is -1, which then stands in the comparison with each owner's type
  // below.
  const int shownType = shownRow ? shownRow->type : -1;
  for (const auto& worn : TreasuresManager::hitActList()) {
    if (!worn || worn->id != id) continue;
    // The worn skill holds its treasure weakly; one whose treasure is gone, or has no row, is
    // passed over.
    const auto owner = worn->treasuresData.lock();
    const auto ownerRow = owner ? owner->data() : nullptr;
    if (!ownerRow || ownerRow->type == shownType) continue;
    green = true;
    plus = isFloatTips || isContrast;
    if (worn->lv > hitData.lv) level = worn->lv;
  }
  // In a fusion the skill is shown at its own level whatever is worn, which undoes the loop's
  // level and "+1" but keeps its green.
  if (isFusion) {
    level = hitData.lv;
    plus = false;
  }
  std::string lv = "Lv." + std::to_string(level + 1) + (plus ? "+1" : "");
  if (green) lv = StringTools::SetColor(lv, "00FF37");
  UIProcessing::SetText(skillTransform, "Icon/Lv", lv);
  // Describe gets the raised level when "+1" is shown, so text and label agree: level 2 with a
  // plus reads "Lv.3+1" and is described at level 3.
  UIProcessing::SetText(skillTransform, "Desc",
                        hitData.Describe(plus ? level + 1 : level, &treasuresAttr, newTreasuresAttr));
  UIProcessing::SetText(skillTransform, "SkilType", T(2011 + row->cdType));
  if (id > 4000)
    UIProcessing::SetText(skillTransform, "CDTime",
                          GetDataStr(row->cd, hitData.GetCD(&treasuresAttr), "/S", "0.0",
                                     Compared(newTreasuresAttr, [&](auto* a) { return hitData.GetCD(a); })));
  UIProcessing::SetActive(skillTransform, "CDTime", id > 4000);

  // The floor of 140 keeps a short text from shrinking the box, and the cooldown line adds 25. For
  // id 4001 with a text 50 high: 50 + 70 = 120, raised to 140, plus 25 is 165, and the cursor
  // moves 170.
  const float h = std::max(TextHeight(skillTransform, "Desc") + 70, 140.0f) + (id > 4000 ? 25.0f : 0.0f);
  SetHeight(skillTransform, h);
  y += h + 5;
  pos.y -= h + 5;
}

// Fills the grid's existing children in order: attributes, then dashes, with the remaining
// children hidden. No child is created. A null `attrList` selects the total grid, which builds its
// own list and spaces its rows differently.
void UI_ItemTips::SetAttrAndDash(const TreasuresAttr& attrData, const std::vector<int>* attrList,
                                 const std::vector<int>* attrStateList,
                                 const std::vector<std::shared_ptr<TreasuresDashData>>& dashList,
                                 eng::Transform* attrGrid, const TreasuresAttr* treasuresAttr, eng::Vec3& pos,
                                 const TreasuresAttr* subTreasuresAttr) {
  if (!attrGrid) return;
  eng::Vec3 line{53, -5, 0};
  bool extended = false;
  std::vector<int> built;
  if (!attrList) {
    // The total grid lists what either set has, so a removed attribute shows its way down to 0.
    for (const auto& body : attrData.GetAttrDic()) built.push_back(body.id);
    if (subTreasuresAttr)
      for (const auto& body : subTreasuresAttr->GetAttrDic())
        if (std::find(built.begin(), built.end(), body.id) == built.end()) built.push_back(body.id);
    // `built` is declared outside this block because `attrList` points at it until the function
    // ends.
    attrList = &built;
    extended = true;
  }
  Place(attrGrid, pos);
  const std::size_t n = attrList->size();
  const std::size_t dashes = dashList.size();
  const std::size_t lines = static_cast<std::size_t>(std::max(0, attrGrid->childCount()));
  // This merely reports; the loop below stops at the last child, so surplus rows are dropped from
  // the end, dashes first.
  if (n + dashes > lines) LogShortGrid(attrGrid, n + dashes, lines);

  // Without `extended`, the gap of 10 follows each attribute but the last, and no dash. Two
  // attributes and a dash, each 30 high, sit at -5, -45 and -75 and end at -105.
  const auto drop = [&](eng::Transform* child, std::size_t i) {
    line.y -= TextHeight(child, "");
    if (extended || i + 1 < n) line.y -= 10;
  };
  for (std::size_t i = 0; i < lines; ++i) {
    eng::Transform* child = attrGrid->GetChild(static_cast<int>(i));
    Place(child, line);
    if (i < n) {
      const int id = (*attrList)[i];
      const TreasuresAttr::DataBody body = attrData.GetAttrBody(id);
      const float v = body.v;
      // A negative number prints its own minus, so a sign is added just for gains; 0 gets none.
      const std::string sign = v > 0 ? "+" : "";
      std::string text = sign + eng::FormatFixed(v * 100, 1) + "% " + body.name;
      if (subTreasuresAttr) {
        const float next = subTreasuresAttr->GetAttr(id);
        // The tolerance is a tenth of a percent point, about the smallest step one decimal can
        // show. From 0.1 to 0.15 the row reads "+10.0%  -> 15.0%" and the name, in green.
        if (std::fabs(next - v) > 0.001f)
          text = StringTools::SetColor(
              sign + eng::FormatFixed(v * 100, 1) + "%  -> " + eng::FormatFixed(next * 100, 1) + "% " + body.name,
              next > v ? "00FF00" : "C60000");
      }
      std::string icon;
      // The state list runs parallel to `attrList` by index; where it is absent or shorter, the
      // value's sign picks the icon.
      if (attrStateList && i < attrStateList->size())
        icon = "Image/Icon/Tips/Icon_" + std::to_string((*attrStateList)[i]);
      else
        icon = v > 0 ? "Image/Icon/Tips/Icon_2" : "Image/Icon/Tips/Icon_3";
      UIProcessing::SetSpirit(child, "Icon", icon, true);
      if (v < 0) text = StringTools::SetColor(text, "C60000");
      UIProcessing::SetText(child, "", text);
      // Rows are reused, so one hidden by an earlier, shorter list has to be switched on again.
      child->sceneObject()->SetActive(true);
      drop(child, i);
    } else if (i - n < dashes) {
      // The subtraction cannot wrap below zero, because `i < n` was handled by the branch before.
      const auto& dash = dashList[i - n];
      // A null entry still takes its row, with an empty text, so the later dashes keep their
      // order.
      UIProcessing::SetText(child, "", dash ? dash->Describe(0, treasuresAttr, subTreasuresAttr) : std::string());
      UIProcessing::SetSpirit(child, "Icon", "Image/Icon/Tips/Icon_2", true);
      child->sceneObject()->SetActive(true);
      drop(child, i);
    } else {
      child->sceneObject()->SetActive(false);
    }
  }
  // `line` is relative to the grid, so its end is added to the cursor. It starts at -5, which
  // means that an empty list still lowers the cursor by 5.
  pos.y += line.y;
  attrGrid->sceneObject()->SetActive(n > 0 || dashes > 0);
}
