/*
 * Draws one row per save slot from the global system save and moves the chosen slot with the up
 * and down keys. A key press changes the index in the save itself and then calls `UpView`, which
 * brings the index back into range, redraws the rows and refreshes the title menu. The window
 * keeps no copy of the choice, so the save must exist before anything is drawn or read.
 */
#include "game/windows/ui_select_save_slot.hpp"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/key_code.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/system_save.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/windows/ui_login.hpp"

namespace {

// Gives an empty string for a level outside the table, so a bad number in a save shows as a blank
// label.
std::string Mark(int level) {
  return level >= 0 && level < static_cast<int>(TreasuresData::LV_NAME.size())
             ? TreasuresData::LV_NAME[static_cast<std::size_t>(level)]
             : "";
}

// The arrow key works whatever the player has bound to movement.
bool Pressed(std::size_t moveIndex, eng::KeyCode arrow) {
  const GameInput::KeyArray& keys = GameInput::moveKey();
  return (moveIndex < keys.size() && GameInput::GetSingleKeyDown(keys[moveIndex])) ||
         GameInput::GetSingleKeyDown(arrow);
}

}  // namespace

void UI_SelectSaveSlot::init() {
  WindowBase::init();
  UpView();
}

void UI_SelectSaveSlot::UpView() {
  if (!SystemSave::body) return;
  SystemSave& save = *SystemSave::body;
  // `OnFrame` steps the index without a check and relies on this: up on slot 0 gives -1, which
  // becomes 0 again, so the choice stops at the ends.
  save.selectSaveDataIndex = std::clamp(save.selectSaveDataIndex, 0, SystemSave::kSlotCount - 1);
  if (!save.useDic)
    save.useDic = std::make_shared<eng::Dictionary<std::int32_t, std::shared_ptr<SystemSave::UseData>>>();
  if (eng::SceneObject* rows = grid.Get()) {
    for (int k = 0; k < rows->transform.childCount(); ++k) {
      std::shared_ptr<SystemSave::UseData>* found = save.useDic->Find(k);
      if (!found) {
        // A slot missing from the save gets an empty record here, so the row below can be filled
        // without a null check.
        save.useDic->Add(k, std::make_shared<SystemSave::UseData>());
        found = save.useDic->Find(k);
      }
      // A file may hold an entry without a record: it reads as a slot never saved.
      if (!*found) *found = std::make_shared<SystemSave::UseData>();
      const SystemSave::UseData& use = **found;
      eng::Transform* row = rows->transform.GetChild(k);
      UIProcessing::SetText(row, "ID", Mark(k));
      UIProcessing::SetText(row, "Time", use.playTime);
      UIProcessing::SetText(row, "MaxLevel",
                            use.maxLevel >= 0 ? CFG_Text::GetText(104051) + " " + Mark(use.maxLevel) : "");
      UIProcessing::SetText(row, "Fusion", use.fusionNum > 0 ? std::to_string(use.fusionNum) : "");
      UIProcessing::SetActive(row, "Select", k == save.selectSaveDataIndex);
    }
  }
  if (UI_Login* login = UI_Login::Find()) login->UpView();
}

void UI_SelectSaveSlot::OnFrame() {
  if (!SystemSave::body || !GameInput::IsReady()) return;
  if (Pressed(0, eng::KeyCode::UpArrow)) {
    SystemSave::body->selectSaveDataIndex -= 1;
    UpView();
    AudioManager::PlayEffect("点击", false, 1);
  }
  if (Pressed(2, eng::KeyCode::DownArrow)) {
    SystemSave::body->selectSaveDataIndex += 1;
    UpView();
    AudioManager::PlayEffect("点击", false, 1);
  }
}
