/*
 * Lets the player choose a language on the first start and sends later starts straight to the
 * title. OnFirstFrame decides which: either it changes the scene, leaving shown_ false so that
 * OnFrame does nothing, or UpView opens the page and fills buttonList. From then on OnFrame moves
 * index and hands it to Select, and Accept reads the choice back from the name of lastSelect,
 * saves it and leaves.
 */
#include "game/windows/ui_slect_language.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/system_save.hpp"
#include "game/ui/button_pro.hpp"
#include "game/ui/find_button.hpp"

namespace {

ButtonPro* ButtonOf(eng::Transform* node) { return node ? node->sceneObject()->Get<ButtonPro>() : nullptr; }

}  // namespace

void UI_SlectLanguage::OnFirstFrame() {
  if (!SystemSave::IsFirstStart()) {
    SceneLoader::SceneChange("Login", true, 0, nullptr);
    return;
  }
  SystemSave::body->selectSaveDataIndex = 0;
  UpView();
}

void UI_SlectLanguage::UpView() {
  if (auto* group = sceneObject()->Get<eng::UiGroupAlpha>()) group->alpha = 1;
  shown_ = true;
  initLanguage();
}

void UI_SlectLanguage::initLanguage() {
  buttonList.clear();
  // Cleared with the list, so that Select does not restyle a button from an earlier collection.
  lastSelect = nullptr;
  eng::Transform* grid = transform().Find("Language/Grid");
  if (!grid) {
    eng::LogError("UI_SlectLanguage: the page has no \"Language/Grid\"");
    return;
  }
  for (int i = 0; i < grid->childCount(); ++i) {
    eng::Transform* child = grid->GetChild(i);
    buttonList.push_back(child);
    if (ButtonPro* button = ButtonOf(child)) button->SetState(ButtonPro::ButtonState::Normal);
  }
  Select(0);
}

void UI_SlectLanguage::Select(int i) {
  // Also covers an empty list, for which Select(0) does nothing.
  if (i < 0 || i >= static_cast<int>(buttonList.size())) return;
  index = i;
  // The old button is reset before the new one is pressed, so selecting the same button again
  // still ends in the pressed look.
  if (ButtonPro* last = lastSelect.Get() ? lastSelect.Get()->Get<ButtonPro>() : nullptr)
    last->SetState(ButtonPro::ButtonState::Normal);
  eng::Transform* node = buttonList[static_cast<std::size_t>(i)];
  lastSelect = node->sceneObject();
  if (ButtonPro* button = ButtonOf(node)) button->SetState(ButtonPro::ButtonState::Press);
}

void UI_SlectLanguage::OnFrame() {
  if (!shown_ || buttonList.empty() || !GameInput::IsReady()) return;
  // Find moves index itself; Select then brings lastSelect and the looks in line with it.
  if (UIHelper::FindButton::Find(buttonList, index, 0, -1, false)) {
    AudioManager::PlayEffect("点击", false, 1);
    Select(index);
  }
  if (GameInput::GetKeyDown(GameInput::acceptKey()) || eng::Keys::IsDown(eng::KeyCode::KeypadEnter) ||
      eng::Keys::IsDown(eng::KeyCode::Return))
    Accept();
}

void UI_SlectLanguage::Accept() {
  SystemSetingSaveData& settings = SystemSetingSaveData::body();
  const std::string& name = lastSelect.Get() ? lastSelect.Get()->name : std::string();
  // Any other name keeps the stored language, yet the page still closes, saves and moves on.
  if (name == "CN") {
    settings.languages = CFG_Text::Languages::CN;
    eng::Log("CN");
  } else if (name == "EN") {
    settings.languages = CFG_Text::Languages::EN;
    eng::Log("EN");
  }
  shown_ = false;
  sceneObject()->SetActive(false);
  SystemSave::SaveSystem();
  if (GameInput::isJoycon()) {
    if (eng::SceneObject* parent = sceneObject()->parent())
      if (eng::Transform* test = parent->transform.Find("UI_ButtonTest")) {
        // The title is not requested on this path; without the test page the code falls through to
        // it.
        test->sceneObject()->SetActive(true);
        return;
      }
    eng::LogError("UI_SlectLanguage: no \"UI_ButtonTest\" beside the page");
  }
  SceneLoader::SceneChange("Login", true, 0, nullptr);
}
