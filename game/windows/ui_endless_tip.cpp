#include "game/windows/ui_endless_tip.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"

namespace {

constexpr float kMostSeconds = 86400;

void SetLabel(const eng::Ref<eng::UiLabel>& label, const std::string& text) {
  if (eng::UiLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

int UI_EndlessTip::ShownSeconds(float countDown) {
  if (!(countDown > 0)) return 0;  // NaN too
  return static_cast<int>(std::ceil(std::min(countDown, kMostSeconds)));
}

void UI_EndlessTip::OnCreate() {
  // Drawn by the main camera, as a canvas of its own rather than inside the HUD's overlay.
  transform().SetParent(static_cast<eng::Transform*>(nullptr));
  sceneObject()->SetActive(LevelSaveData::body && LevelSaveData::body->isEndless);
}

void UI_EndlessTip::UpView() {
  const RunTimeSaveData& run = *RunTimeSaveData::body;
  SetLabel(layerText, StringTools::Format(CFG_Text::GetText(kLayerText), {std::to_string(run.layerCount)}));
  SetLabel(waveText, StringTools::Format(CFG_Text::GetText(kWaveText),
                                         {std::to_string(run.nowWave), std::to_string(run.maxWave)}));
}

void UI_EndlessTip::OnFrame() {
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  if (!player || player->isDeath) return;
  RunTimeSaveData& run = *RunTimeSaveData::body;
  if (run.countDown > 0) {
    run.countDown -= eng::Clock::frameDelta;
    const bool lastWave = run.nowWave == run.maxWave;
    if (run.countDown <= 0) {
      if (lastWave) {
        // Out of time on the last wave: the run ends here, once (the player is dead after).
        if (player->entityData) player->entityData->battleDatas.hp = 0;
        player->Death(nullptr);
      } else {
        BattleManager::EndlessNextWave();
      }
    }
    ShowCountDown(kCountDownText + (lastWave ? 1 : 0), ShownSeconds(run.countDown));
    return;
  }
  const bool waiting = run.countDown == -1 && LevelSaveData::body->nowScenenName.find("ResetArea") == std::string::npos;
  ShowCountDown(waiting ? kWaitText : 0, 0);
}

void UI_EndlessTip::ShowCountDown(int textId, int seconds) {
  // Written only when it changes: the countdown runs every frame.
  if (textId == shownTextId_ && seconds == shownSeconds_) return;
  shownTextId_ = textId;
  shownSeconds_ = seconds;
  // The text is looked up when it changes and the number written into a kept text, so a
  // countdown allocates nothing as it runs.
  if (textId != formatId_) {
    formatId_ = textId;
    format_ = textId != 0 ? CFG_Text::GetText(textId) : std::string();
  }
  if (textId == kWaitText || textId == 0) {
    SetLabel(countDownText, format_);
    return;
  }
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, seconds);
  const std::string_view number(digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
  StringTools::FormatInto(countText_, format_, std::span<const std::string_view>(&number, 1));
  SetLabel(countDownText, countText_);
}
