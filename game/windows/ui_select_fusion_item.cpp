#include "game/windows/ui_select_fusion_item.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/loop_list_view.hpp"
#include "game/ui/loop_list_view_item.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

// Souls a dismantle gives for a treasure of rank `lv`.
int SellSouls(int lv) { return lv * 20 + 20; }

void SetActive(eng::Transform* node, const char* child, bool on) {
  if (!node) return;
  if (eng::Transform* c = node->Find(child)) c->sceneObject()->SetActive(on);
}

}  // namespace

int UI_SelectFusionItem::CellCount(int count) {
  return count <= kMinCells ? kMinCells : (count + kColumns - 1) / kColumns * kColumns;
}

std::vector<std::shared_ptr<TreasuresData>> UI_SelectFusionItem::ShownBag(int type) {
  std::vector<std::shared_ptr<TreasuresData>> out;
  const auto* bag = FusionSaveData::body->treasureBagDic.Find(type);
  if (!bag) return out;
  for (const auto& t : *bag) {
    if (!t) continue;
    const auto row = t->data();
    if (row && row->type == type) {
      out.push_back(t);
      continue;
    }
    if (std::find(loggedBad_.begin(), loggedBad_.end(), t.get()) != loggedBad_.end()) continue;
    loggedBad_.push_back(t.get());
    eng::LogError("UI_SelectFusionItem: the carried treasure " + std::to_string(t->id) + " in the bag of type " +
                  std::to_string(type) + (row ? " is of type " + std::to_string(row->type) : " has no Treasures row") +
                  "; it is not listed");
  }
  return out;
}

void UI_SelectFusionItem::init() {
  WindowBase::init();
  loggedBad_.clear();
  downTime = 0;
  isSell = false;
  acceptHeld_ = false;
  redrawTotals_ = false;
  for (const auto& [type, bag] : FusionSaveData::body->treasureBagDic)
    if ((type < 0 || type >= kTypes) && !bag.empty())
      eng::LogError("UI_SelectFusionItem: the bag of unknown type " + std::to_string(type) + " is not listed");
  for (int i = 0; i < kTypes; ++i)
    if (!ShownBag(i).empty()) {
      equipIndex = i;
      break;
    }
  const float fit = UI_ItemTips::ScreenFit(2300);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  // A phone presses and holds accept on the touch panel's button.
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->ChangeType(1);
    panel->SetBtn("AcceptBtn", true);
  }
  eng::Transform& self = sceneObject()->transform;
  eng::Transform* tabs = self.Find("Root/Grid");
  const eng::Ref<UI_SelectFusionItem> ref(this);
  for (int i = 0; tabs && i < tabs->childCount() && i < kTypes; ++i)
    if (UIEventListener* listener = UIEventListener::Get(tabs->GetChild(i)->sceneObject()))
      listener->onClick = [ref, i] {
        if (UI_SelectFusionItem* w = ref.Get()) w->TabType(i);
      };
  ShowBar(false);
  ChangeType();
}

void UI_SelectFusionItem::Destroy() { WindowBase::Destroy(); }

void UI_SelectFusionItem::ChangeType() {
  const auto equipped = FusionSaveData::GetEquip(equipIndex);
  shown_ = ShownBag(equipIndex);
  const auto at = std::find(shown_.begin(), shown_.end(), equipped);
  selectIndex = equipped && at != shown_.end() ? static_cast<int>(at - shown_.begin()) : 0;
  UpView();
}

void UI_SelectFusionItem::DrawTotals() {
  // The totals now, and with the selected treasure worn in place of this type's.
  TreasuresAttr a;
  a += PlayerData::treasuresAttr();
  TreasuresAttr b;
  b += PlayerData::treasuresAttr();
  if (treasuresData) {
    const auto worn = FusionSaveData::GetEquip(equipIndex);
    if (worn && worn->attr) b -= *worn->attr;
    if (treasuresData->attr) b += *treasuresData->attr;
  }
  UI_ItemContrast::UpAttrGrid(attrGrid.Get(), a, b);
}

void UI_SelectFusionItem::UpView() {
  shown_ = ShownBag(equipIndex);
  treasuresData = selectIndex >= 0 && selectIndex < static_cast<int>(shown_.size())
                      ? shown_[static_cast<std::size_t>(selectIndex)]
                      : nullptr;
  initGrid();
  TreasuresManager::UpFusion();

  DrawTotals();
  // The grid's text heights settle a frame later: it is drawn once more then.
  redrawTotals_ = true;

  initLoopList();

  if (UI_ItemTips* tips = itemTips.Get()) {
    tips->sceneObject()->SetActive(treasuresData != nullptr);
    if (treasuresData) {
      tips->Show(treasuresData, false, true, false, false, true);
      // The key hint of the dismantle, with the souls it gives, in closed brackets (an open one
      // alone reads as cut off).
      UIProcessing::SetActive(&tips->sceneObject()->transform, "Root/BtnBack/RecoveryKey", true);
      UIProcessing::SetText(&tips->sceneObject()->transform, "Root/BtnBack/RecoveryKey/Key/BtnIcon/Letter", "J");
      UIProcessing::SetText(&tips->sceneObject()->transform, "Root/BtnBack/RecoveryKey/Price",
                            "(" + std::to_string(SellSouls(treasuresData->lv)) + ")");
    }
  }
}

void UI_SelectFusionItem::initGrid() {
  eng::Transform* tabs = sceneObject()->transform.Find("Root/Grid");
  for (int i = 0; tabs && i < tabs->childCount() && i < kTypes; ++i) {
    const bool empty = i == equipIndex ? shown_.empty() : ShownBag(i).empty();
    const auto state = empty             ? ButtonPro::ButtonState::Disabled
                       : i == equipIndex ? ButtonPro::ButtonState::Press
                                         : ButtonPro::ButtonState::Normal;
    if (auto* look = dynamic_cast<ButtonPro*>(UIEventListener::Get(tabs->GetChild(i)->sceneObject())))
      look->SetState(static_cast<int>(state));
  }
}

void UI_SelectFusionItem::initLoopList() {
  maxIndex = CellCount(static_cast<int>(shown_.size()));
  LoopListView* list = loopList.Get();
  if (!list) return;
  const eng::Ref<UI_SelectFusionItem> ref(this);
  list->InitListView(maxIndex, [ref](LoopListViewItem* cell, int index) {
    if (UI_SelectFusionItem* w = ref.Get()) w->FillCell(cell, index);
  });
  KeepSelectionInView();
}

void UI_SelectFusionItem::FillCell(LoopListViewItem* cell, int index) {
  if (!cell) return;
  eng::Transform* node = &cell->sceneObject()->transform;
  const bool filled = index < static_cast<int>(shown_.size());
  const TreasuresData* t = filled ? shown_[static_cast<std::size_t>(index)].get() : nullptr;
  const auto row = t ? t->data() : nullptr;
  UIProcessing::SetSpirit(node, "Rank", "Image/Icon/Rank/Rank" + std::to_string(t ? std::clamp(t->lv, 0, 5) : 0));
  if (row) UIProcessing::SetSpirit(node, "Icon", "Image/Icon/Items/" + row->icon);
  SetActive(node, "Icon", row != nullptr);
  SetActive(node, "Select", index == selectIndex);
  const auto equipped = FusionSaveData::GetEquip(equipIndex);
  SetActive(node, "SelectArrow", t && equipped.get() == t);
  // A phone has no move keys here: a tap selects the cell.
  if (UIEventListener* listener = UIEventListener::Get(cell->sceneObject())) {
    const eng::Ref<UI_SelectFusionItem> ref(this);
    listener->onClick = [ref, index] {
      if (UI_SelectFusionItem* w = ref.Get()) w->SelectCell(index);
    };
  }
}

void UI_SelectFusionItem::KeepSelectionInView() {
  LoopListView* list = loopList.Get();
  eng::UiRect* content = list ? list->content.Get() : nullptr;
  if (!content || list->GetBlockSizeY() <= 0) return;
  const int visible = std::max(1, list->minCount / kColumns);
  const int line = selectIndex / kColumns;
  const int first = static_cast<int>(std::lround(content->anchoredPosition().y / list->GetBlockSizeY()));
  if (line < first)
    list->LocateRenderItemAtIndex(static_cast<float>(line * kColumns), 0, true);
  else if (line >= first + visible)
    list->LocateRenderItemAtIndex(static_cast<float>((line - visible + 1) * kColumns), 0, true);
}

void UI_SelectFusionItem::SelectCell(int index) {
  if (UI_TipsWindow::isShow || IsClosing() || index == selectIndex) return;
  selectIndex = std::clamp(index, 0, maxIndex - 1);
  UpView();
}

void UI_SelectFusionItem::TabType(int type) {
  if (UI_TipsWindow::isShow || IsClosing() || type == equipIndex || ShownBag(type).empty()) return;
  equipIndex = type;
  ChangeType();
  AudioManager::PlayEffect("点击", false, 1);
}

bool UI_SelectFusionItem::StepType(int dir) {
  for (int i = equipIndex + dir; i >= 0 && i < kTypes; i += dir)
    if (!ShownBag(i).empty()) {
      equipIndex = i;
      ChangeType();
      AudioManager::PlayEffect("点击", false, 1);
      return true;
    }
  return false;
}

void UI_SelectFusionItem::ShowBar(bool on) {
  eng::UiImage* bar = pctBar.Get();
  eng::Transform* parent = bar ? bar->sceneObject()->transform.parent() : nullptr;
  if (!parent) return;
  parent->sceneObject()->SetActive(on);
  if (eng::Transform* grand = parent->parent()) SetActive(grand, "BtnIcon", !on);
  if (on) bar->SetFillAmount(downTime);
}

void UI_SelectFusionItem::OnFrame() {
  if (redrawTotals_) {
    redrawTotals_ = false;
    DrawTotals();
  }
  if (UI_TipsWindow::isShow || IsClosing()) return;

  const GameInput::KeyArray& move = GameInput::moveKey();
  bool moved = false;
  if (move.size() >= 4) {
    if (GameInput::GetSingleKeyDown(move[0])) {
      if (selectIndex - kColumns >= 0) selectIndex -= kColumns;
      moved = true;
    }
    if (GameInput::GetSingleKeyDown(move[1])) {
      ++selectIndex;
      moved = true;
    }
    if (GameInput::GetSingleKeyDown(move[2])) {
      if (selectIndex + kColumns <= maxIndex - 1) selectIndex += kColumns;
      moved = true;
    }
    if (GameInput::GetSingleKeyDown(move[3])) {
      --selectIndex;
      moved = true;
    }
  }

  // The release is also taken from the key no longer being held: the up state of a bound key
  // can turn idle in the frame's fixed step before this frame's handling reads it.
  const bool held = GameInput::GetKey(GameInput::acceptKey());
  const bool released = GameInput::GetKeyUp(GameInput::acceptKey()) || (acceptHeld_ && !held);
  acceptHeld_ = held;
  if (released) {
    if (!isSell) {
      if (treasuresData) {
        const bool worn = FusionSaveData::GetEquip(equipIndex) == treasuresData;
        if (worn)
          FusionSaveData::SetEquip(nullptr, equipIndex);
        else
          FusionSaveData::SetEquip(treasuresData, -1);
        eng::Log(std::string("UI_SelectFusionItem: ") + (worn ? "unequipped " : "equipped ") +
                 std::to_string(treasuresData->id) + " for the next runs");
        AudioManager::PlayEffect("装备道具", false, 1);
      } else {
        AudioManager::PlayEffect("错误", false, 1);
      }
    }
    isSell = false;
    downTime = 0;
    ShowBar(false);
    selectIndex = std::clamp(selectIndex, 0, maxIndex - 1);
    UpView();
    return;
  }
  // After a dismantle the key must be let go first: holding on would dismantle the next
  // treasure of the bag every further second.
  if (held && treasuresData && !isSell) {
    downTime += eng::Clock::frameDelta;
    if (downTime >= kSellHoldSec) {
      AudioManager::PlayEffect("分解", false, 1);
      AssetManager::AddAsset(AssetType::soul, SellSouls(treasuresData->lv));
      eng::Log("UI_SelectFusionItem: dismantled " + std::to_string(treasuresData->id) + " for " +
               std::to_string(SellSouls(treasuresData->lv)) + " souls");
      FusionSaveData::Remove(treasuresData);
      treasuresData = nullptr;
      downTime = 0;
      isSell = true;
      UpView();
    }
    ShowBar(downTime > kBarShowSec);
  }

  selectIndex = std::clamp(selectIndex, 0, maxIndex - 1);
  if (moved) UpView();

  int dir = 0;
  if (GameInput::GetKeyDown(GameInput::upArrow())) dir = -1;
  if (GameInput::GetKeyDown(GameInput::nextArrow())) dir = 1;
  if (dir != 0) StepType(dir);
}
