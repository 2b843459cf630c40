/*
 * Draws the level save's stored extracts into the rows that already exist under `grid`. UpView
 * writes the title and calls UpRoot, which fills one child per extract and stacks the rows by the
 * heights that SetExSkill and SetAttr return. No rows are created: surplus children are hidden,
 * and extracts beyond the last child are not drawn. OnEnabled draws at once and sets `isUpdate`,
 * which the next OnFrame clears before it draws again.
 */
#include "game/windows/ui_item_extract_tips.hpp"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_dash_data.hpp"

namespace {

std::string T(int id) { return CFG_Text::GetText(id); }

// A missing label counts as height 0, so the callers can add it without a test.
float TextHeight(eng::Transform* t, const std::string& path) {
  eng::UiLabel* label = UIProcessing::GetText(t, path);
  return label ? label->preferredHeight() : 0;
}

void Resize(eng::Transform* t, float w, float h) {
  if (auto* rect = t ? t->sceneObject()->Get<eng::UiRect>() : nullptr) Sundries::SetRectTransformSize(rect, {w, h});
}

}  // namespace

void UI_ItemExtractTips::OnEnabled() {
  UpView();
  isUpdate = true;
}

void UI_ItemExtractTips::OnFrame() {
  if (!isUpdate) return;
  isUpdate = false;
  UpView();
}

void UI_ItemExtractTips::UpView() {
  const int count = LevelSaveData::body ? static_cast<int>(LevelSaveData::body->extractList.Count()) : 0;
  // The count and the cap go in as a single argument: 3 stored with a cap of 10 gives "3/10".
  std::string title =
      StringTools::Format(T(3009), {std::to_string(count) + "/" + std::to_string(UserSaveData::maxExtractCount())});
  if (count == 1) title = StringTools::SetColor(title, "FF0000");
  UIProcessing::SetText(sceneObject(), "Title", title);
  UpRoot();
}

void UI_ItemExtractTips::UpRoot() {
  eng::UiRect* rows = grid.Get();
  const auto* list = LevelSaveData::body ? &LevelSaveData::body->extractList : nullptr;
  const int count = list ? static_cast<int>(list->Count()) : 0;
  // Set before the `grid` test, so the empty notice is right even when there are no rows to fill.
  UIProcessing::SetActive(sceneObject(), "ErroTips", count == 0);
  if (!rows) return;
  float offset = 0;
  int i = 0;
  for (const auto& child : rows->sceneObject()->children()) {
    eng::Transform* row = &child->transform;
    const std::shared_ptr<LevelSaveData::ExtractData> extract =
        i < count ? (*list)[static_cast<std::size_t>(i)] : nullptr;
    // Advanced before the `continue`, so a hidden row still uses up its index and children stay
    // paired with list entries.
    ++i;
    if (!extract) {
      row->sceneObject()->SetActive(false);
      continue;
    }
    row->sceneObject()->SetActive(true);
    eng::Transform* skill = row->Find("Skill");
    eng::Transform* attrs = row->Find("Attrs");
    // Rows are reused between drawings and may have held the other kind of extract, so both boxes
    // are hidden before one is chosen.
    if (skill) skill->sceneObject()->SetActive(false);
    if (attrs) attrs->sceneObject()->SetActive(false);
    // Rows hang downwards from the top: heights of 100 and 80 put the first three rows at 0, -100
    // and -180.
    if (auto* rect = row->sceneObject()->Get<eng::UiRect>()) rect->SetAnchoredPosition({0, -offset});
    float h = 0;
    if (extract->hitAction && skill) {
      // The row takes 72% of the height the box reports, so a box of 140 adds 100.8 to the stack.
      h = SetExSkill(*extract->hitAction, skill) * 0.72f;
      skill->sceneObject()->SetActive(true);
    } else if (attrs && (extract->attr || extract->dashData)) {
      h = SetAttr(attrs, extract->attr, extract->dashData) + 20;
      attrs->sceneObject()->SetActive(true);
    }
    // An extract that fills neither box gives height 0, and the next row then starts at the same
    // offset.
    Resize(row, 600, h);
    offset += h;
  }
}

float UI_ItemExtractTips::SetExSkill(const HitActionData& hitData, eng::Transform* skillTransform) {
  const auto row = hitData.data();
  if (!skillTransform || !row) return 0;
  const int id = hitData.id;
  UIProcessing::SetSpirit(skillTransform, "Icon", "Image/Icon/Skills/" + row->icon);
  UIProcessing::SetText(skillTransform, "Name", T(id < 4000 ? 55 : 54) + " - " + T(row->nameID));
  UIProcessing::SetText(skillTransform, "Icon/Lv", "Lv.1");
  UIProcessing::SetText(skillTransform, "Desc", hitData.Describe(-1, nullptr, nullptr) + T(3008));
  UIProcessing::SetText(skillTransform, "SkilType", T(2011 + row->cdType));
  UIProcessing::SetActive(skillTransform, "CDTime", false);
  // The text must be set before this measurement. A description 50 high gives 120, which is raised
  // to 140; one 100 high gives 170. Ids above 4000 add 25 after the minimum, making 165 and 195.
  const float h = std::max(TextHeight(skillTransform, "Desc") + 70, 140.0f) + (id > 4000 ? 25.0f : 0.0f);
  if (auto* rect = skillTransform->sceneObject()->Get<eng::UiRect>()) Resize(skillTransform, rect->width(), h);
  return h;
}

float UI_ItemExtractTips::SetAttr(eng::Transform* attrGrid, const std::shared_ptr<TreasuresAttr>& subAttr,
                                  const std::shared_ptr<TreasuresDashData>& dashData) {
  if (!attrGrid || attrGrid->childCount() == 0) return 0;
  eng::Transform* line = attrGrid->GetChild(0);
  if (auto* rect = line->sceneObject()->Get<eng::UiRect>()) rect->SetAnchoredPosition({40, -5});
  eng::UiLabel* text = line->sceneObject()->Get<eng::UiLabel>();
  std::string icon = "Image/Icon/Tips/Icon_2";
  // A dash effect wins when both are given; the attribute is then not read.
  if (dashData) {
    if (text) text->SetText(dashData->Describe(-1, nullptr, nullptr) + "\n" + T(3008));
  } else if (subAttr) {
    const std::vector<TreasuresAttr::DataBody> set = subAttr->GetAttrDic();
    // An empty set falls back to a default body, so `front()` is not called on an empty vector.
    const TreasuresAttr::DataBody body = set.empty() ? TreasuresAttr::DataBody{} : set.front();
    if (text) text->SetText(body.name + T(65));
    // Zero takes the same icon as a negative value.
    if (body.v <= 0) icon = "Image/Icon/Tips/Icon_3";
  }
  UIProcessing::SetSpirit(line, "Icon", icon);
  line->sceneObject()->SetActive(true);
  return text ? text->preferredHeight() : 0;
}
