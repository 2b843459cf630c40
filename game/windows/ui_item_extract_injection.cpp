/*
 * Drives a window that shows one worn treasure out of six slots and lets the player change it by
 * key or by tap. A change stores the new pointer in `treasuresData` and ends in UpView(false),
 * which refills the embedded panel and then repaints the slot buttons, so both follow the same
 * pointer. The shown slot's index is not stored; SlotOf finds it again from the pointer.
 */
#include "game/windows/ui_item_extract_injection.hpp"

#include "engine/core/scene_object.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/windows/ui_item_extract.hpp"
#include "game/windows/ui_item_tips.hpp"

namespace {

constexpr int kSlots = 6;

// Compares pointers, not contents. Gives -1 for a null treasure and for one that is in none of the
// slots.
int SlotOf(const std::shared_ptr<TreasuresData>& t) {
  for (int i = 0; i < kSlots; ++i)
    if (t && TreasuresManager::GetTreasuresData(i) == t) return i;
  return -1;
}

}  // namespace

void UI_ItemExtract_Injection::init() {
  WindowBase::init();
  const float fit = UI_ItemTips::ScreenFit(kContentWidth);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});
  treasuresData = nullptr;
  // Stops at the first occupied slot. With nothing worn the pointer stays null, and UpView then
  // skips the panel but still sets the buttons.
  for (int i = 0; i < kSlots && !treasuresData; ++i) treasuresData = TreasuresManager::GetTreasuresData(i);
  UpView(true);
}

void UI_ItemExtract_Injection::UpView(bool isInit) {
  if (UI_ItemExtract* panel = itemExtract.Get(); panel && treasuresData) panel->init(treasuresData, 0, true, isInit);
  SetGrid();
}

void UI_ItemExtract_Injection::SetGrid() {
  eng::Transform* grid = sceneObject()->transform.Find("Grid");
  if (!grid) return;
  const int shown = SlotOf(treasuresData);
  // The tap handlers outlive this call, so they hold a handle they can test instead of a bare
  // `this`.
  const eng::Ref<UI_ItemExtract_Injection> self(this);
  for (int i = 0; i < kSlots; ++i) {
    eng::Transform* slot = grid->Find("Slot_" + std::to_string(i));
    auto* button = slot ? slot->sceneObject()->Get<ButtonPro>() : nullptr;
    if (!button) continue;
    const bool worn = TreasuresManager::GetTreasuresData(i) != nullptr;
    button->SetState(!worn ? 2 : i == shown ? 1 : 0);
    // Phones have no item keys: a tap on a worn slot shows it.
    button->onClick = worn ? std::function<void()>([self, i] {
      UI_ItemExtract_Injection* w = self.Get();
      if (!w || SlotOf(w->treasuresData) == i) return;
      AudioManager::PlayEffect("点击", false, 1);
      w->treasuresData = TreasuresManager::GetTreasuresData(i);
      w->UpView(false);
    })
                           : nullptr;
  }
}

void UI_ItemExtract_Injection::Step(int slot, int dir) {
  // Does not wrap: from slot 5 with `dir` 1 nothing changes. From -1, `dir` 1 begins at slot 0,
  // while `dir` -1 begins at -2 and ends at once.
  for (int i = slot + dir; i >= 0 && i < kSlots; i += dir)
    if (auto t = TreasuresManager::GetTreasuresData(i)) {
      treasuresData = t;
      UpView(false);
      return;
    }
}

void UI_ItemExtract_Injection::Destroy() {
  GameInput::RemoveKeyFastEvent(GameInput::acceptKey());
  WindowBase::Destroy();
}

void UI_ItemExtract_Injection::OnFrame() {
  if (!isShow || IsClosing()) return;
  int dir = 0;
  if (GameInput::GetKeyDown(GameInput::upArrow())) {
    AudioManager::PlayEffect("点击", false, 1);
    dir = -1;
  }
  if (GameInput::GetKeyDown(GameInput::nextArrow())) {
    AudioManager::PlayEffect("点击", false, 1);
    dir = 1;
  }
  if (dir != 0) Step(SlotOf(treasuresData), dir);
}
