#include "game/windows/ui_player_state.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_state_slider.hpp"
#include "game/windows/ui_item_contrast.hpp"

void UI_PlayerState::OnCreate() {
  isExtract = FlagSaveData::GetFlag("Priests_ON");
  if (eng::SceneObject* bottle = priestsBottle.Get()) bottle->SetActive(isExtract);
  OnFixedUpdateFunc(true);
  if (eng::Transform* pause = sceneObject()->transform.Find("PauseBnt"))
    UIEventListener::Get(pause)->onClick = [] {
      if (auto* w = UIManager::AddWindow<UI_ItemContrast>("UI_ItemContrast", UILayers::WINDOW_LAYER, true))
        w->init(nullptr, -1, false);
    };
}

float UI_PlayerState::EaseDemonBlood(float shown, float target, float dt) {
  if (std::fabs(target - shown) <= 0.1f) return shown;
  float v = shown + (target - shown) * std::min(1.0f, dt * 10);
  if (std::fabs(v - target) <= 0.5f) v = target;
  return v;
}

void UI_PlayerState::FixedUpdateFunc() {
  LevelSaveData* level = LevelSaveData::body.get();
  const float step = eng::Clock::fixedDelta;
  if (level && level->sceneData && level->sceneData->maxCount >= 1) level->gameTime += step;
  UpTime();

  if (isExtract)
    if (eng::UiImage* img = PriestsBottleImg.Get())
      img->SetFillAmount(static_cast<float>(level ? level->extractList.size() : 0) /
                         static_cast<float>(std::max(1, UserSaveData::maxExtractCount())));

  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  if (player) {
    if (UI_StateSlider* bar = hpBar.Get()) bar->update(player->hpMax(), player->hp(), false);
    if (eng::UiLabel* atk = atkText.Get())
      if (player->entityData) atk->SetText(StringTools::ToText(player->entityData->charData.atk));
  }
  if (PlayerData* data = PlayerData::body.get()) {
    if (UI_StateSlider* bar = npBar.Get()) bar->update(data->npMax, data->np, false);
    if (eng::UiLabel* lv = lvText.Get()) lv->SetText("Lv." + std::to_string(data->lv + 1));
  }

  eng::UiImage* gauge = demonBlodImage.Get();
  if (gauge && level) {
    const float shown = gauge->fillAmount() * 100;
    const float v = EaseDemonBlood(shown, level->demonBlod, eng::Clock::frameDelta);
    if (v != shown) {
      gauge->SetFillAmount(v / 100);
      if (eng::UiLabel* text = demonBlodText.Get()) text->SetText(eng::FormatFixed(v, 1) + "%");
    }
  }
}

void UI_PlayerState::UpTime() {
  if (delayTime > 0) {
    delayTime -= eng::Clock::fixedDelta;
    return;
  }
  const LevelSaveData* level = LevelSaveData::body.get();
  if (eng::UiLabel* label = gameTime.Get()) label->SetText(StringTools::GetTimeStr(level ? level->gameTime : 0, true));
  delayTime = 1;
}

void UI_PlayerState::ShakeSkill(int index, bool isCost) {
  UI_PlayerState* panel = instance();
  if (!panel) return;
  eng::Transform* node = nullptr;
  if (isCost) {
    if (UI_StateSlider* bar = panel->npBar.Get()) node = &bar->sceneObject()->transform;
  } else {
    node = panel->sceneObject()->transform.Find(index != 0 ? "Treasures/NinJutsu" : "Treasures/Waepon");
  }
  if (node) UIHelper::Shake::Add(node->sceneObject());
}
