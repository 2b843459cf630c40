/*
 * Shows the worn extra skills as rows and keeps them sorted by readiness. UpView fills the grid's
 * existing child rows and records each one in dataDic under its entry's pointer. UpdateFunc
 * rebuilds when the set of worn entries has changed, then refreshes fill and text, and reorders
 * both the shared list and the rows. It changes TreasuresManager's own list, so other readers of
 * that list see the new order.
 */
#include "game/windows/ui_ex_skill_list.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/configs.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_manager.hpp"

UI_ExSkillList::Layout UI_ExSkillList::LayoutFor(int used) {
  if (used <= 6) return {90, used, 107};
  // Adding 0.5 rounds an odd count up: 7 used gives 4 rows, and 8 gives 4.5, cut to 4.
  return {180, static_cast<int>(0.5f + 0.5f * static_cast<float>(used)), 195};
}

void UI_ExSkillList::OnCreate() {
  OnUpdateFunc(true);
  UpView();
}

void UI_ExSkillList::UpView() {
  dataDic.clear();
  built.clear();
  const auto& list = TreasuresManager::hitActList();
  for (const auto& e : list) built.push_back(e.get());
  // Sorted by address, so the per-frame reordering of the list does not look like a change of
  // gear.
  std::sort(built.begin(), built.end());
  eng::SceneObject* g = grid.Get();
  eng::SceneObject* b = back.Get();
  if (g) g->SetActive(!list.empty());
  if (b) b->SetActive(!list.empty());
  if (list.empty() || !g) return;
  int used = 0;
  const auto& rows = g->children();
  // Rows pair with list entries by index. A row whose entry is missing or has an id below
  // kFirstExtra is hidden, and entries past the last child get no row.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    eng::SceneObject* row = rows[k].get();
    const HitActionData* e = k < list.size() ? list[k].get() : nullptr;
    const bool isUsed = e && e->id >= kFirstExtra;
    row->SetActive(isUsed);
    if (!isUsed) continue;
    const auto data = e->data();
    if (data) UIProcessing::SetSpirit(row, "Icon", "Image/Icon/Skills/" + data->icon);
    const std::string value = IsCounting(e->id) ? std::to_string(e->count) : StringTools::ToText(e->cd);
    UIProcessing::SetText(row, "cdText", value + "/S");
    const std::string lv = "Lv." + std::to_string(e->lv + 1);
    UIProcessing::SetText(row, "Lv", e->isNewLv ? StringTools::SetColor(lv, "00FF37") : lv);
    SkillUIData ui;
    ui.cd = UIProcessing::GetImage(row, "CD");
    ui.textUI = UIProcessing::GetText(&row->transform, "cdText");
    ui.obj = row;
    dataDic[e] = ui;
    ++used;
  }
  const Layout layout = LayoutFor(used);
  auto* gridRect = g->Get<eng::UiRect>();
  Sundries::SetRectTransformSize(gridRect, {layout.gridWidth, 300});
  const eng::Vec2 size = Sundries::SetGroupHeight(g->Get<eng::UiGrid>(), layout.rows, 0);
  if (b) Sundries::SetRectTransformSize(b->Get<eng::UiRect>(), {layout.backWidth, size.y + 35});
  g->SetActive(used > 0);
  if (b) b->SetActive(used > 0);
}

bool UI_ExSkillList::NeedsRebuild() {
  scratch.clear();
  for (const auto& e : TreasuresManager::hitActList()) scratch.push_back(e.get());
  std::sort(scratch.begin(), scratch.end());
  return scratch != built;
}

void UI_ExSkillList::UpdateFunc() {
  // Gear changes reach the list here as well as through the treasure manager's refresh.
  if (NeedsRebuild()) UpView();
  if (dataDic.empty()) return;
  auto& list = TreasuresManager::hitActList();
  keys.clear();
  for (const auto& e : list) {
    float key = 0;
    auto it = e && e->id >= kFirstExtra ? dataDic.find(e.get()) : dataDic.end();
    if (it != dataDic.end()) {
      SkillUIData& r = it->second;
      eng::UiLabel* label = r.textUI.Get();
      float b = 0;
      if (IsCounting(e->id)) {
        const float limit = e->paraB();
        if (label) label->SetText(std::to_string(e->count) + "/" + StringTools::ToText(limit));
        // The fraction still missing: a count of 3 with a limit of 10 gives 0.7, and a full count
        // gives 0, which reads as ready.
        b = limit != 0 ? 1 - static_cast<float>(e->count) / limit : 0;
      } else {
        b = e->maxCD != 0 ? e->cd / e->maxCD : 0;
        if (b > 0 && label) label->SetText(eng::FormatFixed(e->cd, 1) + "/S");
      }
      if (eng::UiImage* fill = r.cd.Get()) fill->SetFillAmount(b);
      if (label) label->sceneObject()->SetActive(b > 0);
      // At level 2, id 5001 gets 200 + 10000 + 5001 = 15201 when ready and 10201 at half cooldown.
      key = SortKey(e->id, e->lv, b);
    }
    // Entries without a row push 0, since keys must match the list index for index when both are
    // sorted together.
    keys.push_back(key);
  }
  MyMathf::ShellSortCorrect(keys, list, true);
  for (std::size_t k = 0; k < list.size(); ++k)
    if (auto it = dataDic.find(list[k].get()); it != dataDic.end())
      if (eng::SceneObject* row = it->second.obj.Get()) row->transform.SetSiblingIndex(static_cast<int>(k));
}
