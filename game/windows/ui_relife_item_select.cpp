#include "game/windows/ui_relife_item_select.hpp"

#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_game_over.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

constexpr int kSlots = 6;
constexpr int kConfirmText = 2066;
constexpr int kNoticeText = 63;
constexpr int kApplyText = 21;
constexpr int kCancelText = 22;

std::string T(int id) { return CFG_Text::GetText(id); }

}  // namespace

void UI_RelifeItemSelect::init() {
  animeTime = kLockSec;
  restarted_ = false;
  AudioManager::PlayEffect("冰冻音效", false, 1.5f);
  if (eng::UiRect* root = UIManager::canvas())
    if (auto* canvas = root->sceneObject()->Get<eng::Canvas>()) {
      canvas->renderMode = eng::CanvasRenderMode::Camera;
      canvas->worldCamera = nullptr;  // the main camera
    }
  WindowBase::init();
  const float fit = UI_ItemTips::ScreenFit(kContentWidth);
  sceneObject()->transform.SetLocalScale({fit, fit, fit});

  nowIndex = 0;
  for (int i = 0; i < kSlots; ++i)
    if (TreasuresManager::GetTreasuresData(i)) {
      nowIndex = i;
      break;
    }
  UpView();
  if (UI_GameInput* panel = UI_GameInput::instance()) {
    panel->SetBtn("AcceptBtn", false);
    panel->SetBtn("CancelBtn", false);
  }

  UI_ItemTips* tips = itemTips.Get();
  eng::Transform* back = tips ? tips->sceneObject()->transform.Find("BtnBack") : nullptr;
  UIEventListener* listener = back ? UIEventListener::Get(back) : nullptr;
  if (!listener) {
    eng::LogError("UI_RelifeItemSelect: no tips panel with a \"BtnBack\" on \"" + sceneObject()->name +
                  "\"; only the cancel key's box confirms");
    return;
  }
  const eng::Ref<UI_RelifeItemSelect> ref(this);
  listener->onClick = [ref] {
    if (UI_RelifeItemSelect* w = ref.Get()) w->Confirm();
  };
}

void UI_RelifeItemSelect::Destroy() { WindowBase::Destroy(); }

void UI_RelifeItemSelect::UpView() {
  if (UI_ItemTips* tips = itemTips.Get())
    if (const auto treasure = TreasuresManager::GetTreasuresData(nowIndex))
      tips->Show(treasure, false, false, false, true, false);
  initGrid();
  eng::Clock::timeScale = 1;
}

void UI_RelifeItemSelect::initGrid() {
  eng::Transform* grid = sceneObject()->transform.Find("Root/Grid");
  if (!grid) return;
  const eng::Ref<UI_RelifeItemSelect> ref(this);
  for (int i = 0; i < grid->childCount(); ++i) {
    UIEventListener* listener = UIEventListener::Get(grid->GetChild(i));
    if (!listener) continue;
    listener->onClick = nullptr;
    const bool worn = i < kSlots && TreasuresManager::GetTreasuresData(i) != nullptr;
    if (worn)
      listener->onClick = [ref, i] {
        if (UI_RelifeItemSelect* w = ref.Get()) w->Select(i);
      };
    const ButtonPro::ButtonState state = !worn           ? ButtonPro::ButtonState::Disabled
                                         : i == nowIndex ? ButtonPro::ButtonState::Press
                                                         : ButtonPro::ButtonState::Normal;
    if (auto* look = dynamic_cast<ButtonPro*>(listener)) look->SetState(static_cast<int>(state));
  }
}

void UI_RelifeItemSelect::Confirm() {
  const auto treasure = TreasuresManager::GetTreasuresData(nowIndex);
  if (treasure && treasure->isReLifeItem) {
    AudioManager::PlayEffect("错误", false, 1);
    return;
  }
  ReSatart();
}

void UI_RelifeItemSelect::ReSatart() {
  if (restarted_) return;
  restarted_ = true;
  // Held before the run is ended, so the choice cannot change under it.
  const std::shared_ptr<TreasuresData> treasure = TreasuresManager::GetTreasuresData(nowIndex);
  Destroy();
  UI_GameOver::EndRun(UI_GameOver::NextRunScene());
  LevelSaveData::body->relifeTreasures = treasure;
  if (!treasure) {
    eng::LogError("UI_RelifeItemSelect: slot " + std::to_string(nowIndex) + " holds no treasure; none is carried");
    return;
  }
  treasure->isReLifeItem = true;
  eng::Log("UI_RelifeItemSelect: treasure " + std::to_string(treasure->id) + " of slot " + std::to_string(nowIndex) +
           " is carried into the next run");
}

void UI_RelifeItemSelect::OnFrame() {
  if (UI_TipsWindow::isShow || restarted_) return;
  if (animeTime > 0) {
    animeTime -= eng::Clock::frameDelta;
    return;
  }
  int dir = 0;
  if (GameInput::GetKeyDown(GameInput::upArrow())) dir = -1;
  if (GameInput::GetKeyDown(GameInput::nextArrow())) dir = 1;
  if (dir != 0) Step(dir);
  if (GameInput::GetKeyDown(GameInput::cancelKey())) {
    eng::Log("UI_RelifeItemSelect: asks to start over carrying slot " + std::to_string(nowIndex));
    const eng::Ref<UI_RelifeItemSelect> ref(this);
    UI_TipsWindow::Show(T(kConfirmText), T(kNoticeText), T(kApplyText), T(kCancelText), [ref] {
      if (UI_RelifeItemSelect* w = ref.Get()) w->ReSatart();
    });
  }
}

void UI_RelifeItemSelect::Step(int dir) {
  for (int i = nowIndex + dir; i >= 0 && i < kSlots; i += dir) {
    const auto treasure = TreasuresManager::GetTreasuresData(i);
    if (!treasure) continue;
    const auto row = treasure->data();
    Select(row ? row->type : i);
    return;
  }
}

void UI_RelifeItemSelect::Select(int slot) {
  nowIndex = slot;
  AudioManager::PlayEffect("点击", false, 1);
  eng::Log("UI_RelifeItemSelect: slot " + std::to_string(slot) + " selected");
  UpView();
}
