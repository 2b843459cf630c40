#include "game/windows/ui_slect_language.hpp"

#include "engine/core/log.hpp"
#include "game/framework/save/system_save.hpp"
#include "game/framework/scene_loader.hpp"

void UI_SlectLanguage::OnFirstFrame() {
  if (SystemSave::body && SystemSave::body->selectSaveDataIndex == -1) {
    SystemSave::body->selectSaveDataIndex = 0;
    eng::Log("UI_SlectLanguage: no language page yet; the slot index -1 becomes 0");
  }
  SceneLoader::SceneChange("Login", true, 0, nullptr);
}
