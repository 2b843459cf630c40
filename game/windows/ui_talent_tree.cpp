/*
 * Shows two talent trees, moves a selection over their nodes and learns the selected talent when
 * accept is held. init gathers the nodes into itemList, and index picks the current one; the
 * talent id is read from a node's object name by NodeId. Select places the marker and the tip,
 * UpTips fills the tip and decides isCanAcquire, and OnFrame lets the hold count only while that
 * flag is set. After learning, UpView redraws the nodes and the tip, so the flag is decided anew
 * from the changed levels and souls.
 */
#include "game/windows/ui_talent_tree.hpp"

#include <charconv>
#include <set>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/string_tools.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/ui/find_button.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_tips.hpp"

namespace {

constexpr const char* kWhite = "FFFFFF";
constexpr const char* kRed = "FF0000";
constexpr const char* kGreen = "00FF00";
constexpr float kHoldSeconds = 1;
// The window's width in units of a 1080-high screen; narrower screens scale it down to fit.
constexpr float kContentWidth = 1760;

// isAcquire hands the level back through its second argument; the 0 stands if it writes nothing.
int LevelOf(int id) {
  int lv = 0;
  TalentTreeSaveData::isAcquire(id, lv);
  return lv;
}

// Preconditions without a row are logged once per run of the game, not every redraw.
void LogMissingPrecondition(int id, int pre) {
  static std::set<std::pair<int, int>> logged;
  if (logged.insert({id, pre}).second)
    eng::LogError("UI_TalentTree: talent " + std::to_string(id) + " needs talent " + std::to_string(pre) +
                  ", which has no TalentTree row; it counts as not learned");
}

eng::Transform* Child(eng::SceneObject* o, const std::string& path) { return o ? o->transform.Find(path) : nullptr; }

// A missing object or path is skipped, which ShowHold relies on when actKey is unset.
void SetShown(eng::SceneObject* o, const std::string& path, bool shown) {
  if (eng::Transform* t = Child(o, path)) t->sceneObject()->SetActive(shown);
}

}  // namespace

UI_TalentTree::DescData::DescData(int id, int _lv) {
  init(Configs::talentTree.Item(id).get());
  lv = _lv;
}

int UI_TalentTree::NodeId(const eng::Transform* node) {
  if (!node) return 0;
  const std::string& name = node->sceneObject()->name;
  int id = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
  // The whole name must be the number: "12" is read as 12, while "12 (1)" stops early and gives 0,
  // the value for no talent. An id without a table row gives 0 too.
  if (ec != std::errc{} || end != name.data() + name.size()) return 0;
  return Configs::talentTree.Item(id) ? id : 0;
}

void UI_TalentTree::init() {
  WindowBase::init();
  const float fit = UI_ItemTips::ScreenFit(kContentWidth);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  // Drops what an earlier opening may have left, a half-finished hold included.
  itemList.clear();
  index = 0;
  downTime = 0;
  isCanAcquire = false;
  for (const char* tree : {"Craftsman", "Battle"}) {
    eng::Transform* root = sceneObject()->transform.Find(tree);
    if (!root) {
      eng::LogError(std::string("UI_TalentTree: the template has no \"") + tree + "\"");
      continue;
    }
    for (const auto& child : root->sceneObject()->children()) {
      eng::Transform* node = &child->transform;
      if (!NodeId(node)) {
        eng::LogError("UI_TalentTree: the node \"" + child->name + "\" names no talent; it is left out");
        continue;
      }
      // Counts accepted nodes only, so it matches the node's place in itemList even when a child
      // before it was left out.
      const int at = static_cast<int>(itemList.size());
      itemList.push_back(node);
      // Phones have no direction keys here: a tap selects the node.
      const eng::Ref<UI_TalentTree> self(this);
      if (UIEventListener* listener = UIEventListener::Get(node))
        listener->onClick = [self, at] {
          UI_TalentTree* w = self.Get();
          if (!w || w->index == at) return;
          AudioManager::PlayEffect("点击", false, 1);
          w->Select(at);
        };
      // Each icon greys on its own material.
      if (eng::UiImage* icon = UIProcessing::GetImage(node, "Icon"))
        if (auto mat = eng::Assets::Load<eng::Material>("Mat/LumivexMat_UI_Gray")) icon->material = *mat;
    }
  }
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", true);
    panel->SetBtn("CancelBtn", true);
  }
  // With no nodes there is nothing for index to point at; OnFrame tests for the same case.
  if (itemList.empty()) return;
  Select(0);
  UpView();
}

void UI_TalentTree::Select(int _index) {
  if (_index < 0 || _index >= static_cast<int>(itemList.size())) return;
  index = _index;
  const eng::Vec3 at = itemList[static_cast<std::size_t>(index)]->position();
  if (eng::SceneObject* marker = select.Get()) marker->transform.SetPosition(at);
  const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  // On a 1920 x 1080 screen the tip is offset by 50 in x and 45 in y, and past x = 1300 it moves
  // 700 back: a node at 1400 gives 1450, then 750. With y under 300 it is raised by 200, which
  // keeps it off the lower edge.
  eng::Vec3 p = at + eng::Vec3{w * 50 / 1920, h * 45 / 1080, 0};
  if (p.x > w * 0.6770833f) p.x -= w * 0.36458334f;
  if (p.y < 300) p.y += h * 0.18518518f;
  if (eng::SceneObject* tips = tipsObj.Get()) tips->transform.SetPosition(p);
  UpTips(true);
}

void UI_TalentTree::UpView() {
  for (eng::Transform* node : itemList) {
    const int id = NodeId(node);
    const auto row = Configs::talentTree.Item(id);
    if (!row) continue;
    int lv = 0;
    const bool learned = TalentTreeSaveData::isAcquire(id, lv);
    // Full colour for a talent that is learned or can be learned now, grey for the rest. This
    // writes to the icon's material, so icons sharing one would all take the last node's look.
    if (eng::UiImage* icon = UIProcessing::GetImage(node, "Icon"); icon && icon->material)
      icon->material->SetFloat(eng::Material::kHsvSaturation,
                               learned || TalentTreeSaveData::isCanAcquire(id) ? 1.0f : 0.0f);
    UIProcessing::SetText(node, "Lv",
                          StringTools::SetColor(std::to_string(lv) + "/" + std::to_string(row->maxLv),
                                                lv < row->maxLv ? kWhite : kGreen));
  }
  eng::SceneObject* self = sceneObject();
  UIProcessing::SetText(self, "Bottom/Cost/Num", std::to_string(AssetManager::GetAsset(AssetType::soul)));
  UIProcessing::SetText(self, "LV_A", std::to_string(TalentTreeSaveData::GetTalentTreeLv(0)));
  UIProcessing::SetText(self, "LV_B", std::to_string(TalentTreeSaveData::GetTalentTreeLv(1)));
  UpTips(true);
}

// Builds the tip's text of conditions, met ones white and unmet ones red. The id must have a table
// row, which UpTips checks before calling.
std::string UI_TalentTree::Requirements(int id) {
  const auto row = Configs::talentTree.Item(id);
  std::string r;
  bool allMet = true;
  if (row->preconditions && !row->preconditions->empty()) {
    r = CFG_Text::GetText(201004);
    for (int pre : *row->preconditions) {
      const auto preRow = Configs::talentTree.Item(pre);
      if (!preRow) {
        LogMissingPrecondition(id, pre);
        allMet = false;
        continue;
      }
      // A precondition asks for the full level, not just for being learned: with a maximum of 3,
      // level 2 still shows red.
      const bool met = LevelOf(pre) >= preRow->maxLv;
      allMet = allMet && met;
      r += StringTools::SetColor(CFG_Text::GetText(preRow->nameID) + "Lv." + std::to_string(preRow->maxLv),
                                 met ? kWhite : kRed) +
           "  ";
    }
    if (allMet) r = StringTools::SetColor(r, kWhite);
  }
  if (row->unLock > 0) {
    if (!r.empty()) r += "\n";
    // Type 0 reads text 201002 and type 1 reads text 201003.
    const std::string tree = CFG_Text::GetText(201002 + row->type);
    r += StringTools::SetColor(StringTools::Format(CFG_Text::GetText(201005), {tree}) + std::to_string(row->unLock),
                               TalentTreeSaveData::GetTalentTreeLv(row->type) < row->unLock ? kRed : kWhite);
  }
  return r;
}

// Fills the tip for the selected node and sizes it to its text. With isFirst true it also asks for
// a second pass through isUpView: the next OnFrame calls it with false, which measures the labels
// again and clears the request.
void UI_TalentTree::UpTips(bool isFirst) {
  eng::SceneObject* tips = tipsObj.Get();
  if (!tips || index >= static_cast<int>(itemList.size())) return;
  const int id = NodeId(itemList[static_cast<std::size_t>(index)]);
  const auto row = Configs::talentTree.Item(id);
  if (!row) return;
  const int lv = LevelOf(id);
  const int cost = TalentTreeSaveData::GetCost(id);
  const int souls = AssetManager::GetAsset(AssetType::soul);

  UIProcessing::SetText(tips, "Title", CFG_Text::GetText(row->nameID));
  UIProcessing::SetText(tips, "Desc", DescData(id, 0).Describe(lv, row->maxLv));
  UIProcessing::SetText(tips, "Cost", StringTools::SetColor(std::to_string(cost), souls < cost ? kRed : kWhite));
  UIProcessing::SetText(tips, "unLock", Requirements(id));

  // A base of 160 plus the preferred heights of both labels; label heights of 60 and 40 give 260.
  float height = 160;
  for (const char* text : {"Desc", "unLock"})
    if (eng::UiLabel* label = UIProcessing::GetText(&tips->transform, text)) height += label->preferredHeight();
  if (auto* rect = tips->Get<eng::UiRect>()) Sundries::SetRectTransformSize(rect, {rect->width(), height});
  isUpView = isFirst;

  // Chosen by price alone at first. This stands only for a talent that can be learned; the lines
  // after the early return overwrite it for the others.
  SetShown(tips, "CostTips", souls < cost);
  SetShown(tips, "ActKey", souls >= cost);
  // Cleared first, so that a full or locked talent does not keep the flag of the node selected
  // before.
  isCanAcquire = false;
  if (lv < row->maxLv && TalentTreeSaveData::isCanAcquire(id)) {
    SetShown(tips, "Cost", true);
    isCanAcquire = souls >= cost;
    UIProcessing::SetText(tips, "CostTips", CFG_Text::GetText(201006));
    return;
  }
  SetShown(tips, "CostTips", true);
  SetShown(tips, "ActKey", false);
  SetShown(tips, "Cost", false);
  // A talent at its full level shows text 201007, one that cannot be learned yet 201008.
  UIProcessing::SetText(tips, "CostTips", CFG_Text::GetText(lv >= row->maxLv ? 201007 : 201008));
}

void UI_TalentTree::ShowHold(bool holding) {
  eng::SceneObject* key = actKey.Get();
  SetShown(key, "PctBar", holding);
  SetShown(key, "BtnIcon", !holding);
}

void UI_TalentTree::Destroy() {
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", false);
    panel->SetBtn("CancelBtn", false);
  }
  WindowBase::Destroy();
}

void UI_TalentTree::OnFrame() {
  if (!isShow || IsClosing() || itemList.empty()) return;
  const int was = index;
  // The comparison keeps the sound and the redraw to an actual change of node.
  if (UIHelper::FindButton::Find(itemList, index, 2, -1, true) && index != was) {
    AudioManager::PlayEffect("点击", false, 1);
    Select(index);
  }
  if (isUpView) UpTips(false);
  // Letting go drops the progress to 0, so separate short presses do not add up.
  if (!GameInput::GetKey(GameInput::acceptKey(), false)) {
    downTime = 0;
    ShowHold(false);
    return;
  }
  if (!isCanAcquire) return;
  downTime += eng::Clock::frameDelta;
  // The hold lasts one second, so the seconds held serve directly as the fill fraction; another
  // kHoldSeconds would need a division here.
  if (eng::UiImage* fill = pctImage.Get()) fill->SetFillAmount(downTime);
  ShowHold(true);
  if (downTime < kHoldSeconds) return;
  // Restarted while the key may still be down: holding on learns the next level after another
  // second, as long as UpView leaves isCanAcquire set.
  downTime = 0;
  const int id = NodeId(itemList[static_cast<std::size_t>(index)]);
  TalentTreeSaveData::Acquire(id, false);
  int lv = 0;
  TalentTreeSaveData::isAcquire(id, lv);
  eng::Log("UI_TalentTree: learned talent " + std::to_string(id) + " to level " + std::to_string(lv));
  AudioManager::PlayEffect("等级提升属性", false, 1);
  UpView();
}
