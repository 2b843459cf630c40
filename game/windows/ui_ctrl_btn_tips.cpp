/*
 * Names the key of a binding on a label, choosing the code by the input device in use. OnCreate
 * and init decide where the codes come from, and both end in UpKey, which is also registered with
 * GameInput while the component is enabled.
 */
#include "game/windows/ui_ctrl_btn_tips.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/framework/game_action.hpp"
#include "game/framework/game_input.hpp"
#include "game/windows/input_hints.hpp"

std::vector<eng::KeyCode> UI_CtrlBtnTips::KeysOf(KeyType type) {
  switch (type) {
    case KeyType::acceptKey: return GameInput::acceptKey();
    case KeyType::interactKey: return GameInput::interactKey();
    case KeyType::cancelKey: return GameInput::cancelKey();
    case KeyType::mapKey: return GameInput::mapKey();
    case KeyType::upArrow: return GameInput::upArrow();
    case KeyType::nextArrow: return GameInput::nextArrow();
    case KeyType::extractKey: return GameInput::extractKey();
    case KeyType::ninjutshKey: return GameInput::ninjutshKey();
    case KeyType::mujutsuKey: return GameInput::mujutsuKey();
    case KeyType::jump: return GameInput::jumpKey();
    case KeyType::attack: return GameInput::attackKey();
    case KeyType::shot: return GameInput::shotKey();
    case KeyType::dash: return GameInput::dashKey();
    case KeyType::Esc: return GameInput::pauseKey();
  }
  return {};
}

// Clearing followsBinding_ first keeps UpKey from replacing the given codes with those of keyType.
void UI_CtrlBtnTips::init(const std::vector<eng::KeyCode>& keyCodes, bool seting) {
  followsBinding_ = false;
  lastKeys = keyCodes;
  isSetingTips = seting;
  UpKey();
}

void UI_CtrlBtnTips::UpKey() {
  if (followsBinding_) lastKeys = KeysOf(keyType);
  // A list of one code has no pad entry, so it is shown as it stands even on a pad.
  const bool pad = !isSetingTips && lastKeys.size() > 1 && InputHints::Current() == InputHints::Device::Pad;
  if (eng::SceneObject* icon = padIcon.Get()) icon->SetActive(pad);
  auto* label = sceneObject()->Get<eng::UiLabel>();
  if (!label) label = sceneObject()->GetInChildren<eng::UiLabel>(true);
  if (!label) return;
  // Entry 0 is the keyboard's, 1 the pad's and 2 the pad's under isPS4Ctrl. A list too short for
  // the index gives an empty label.
  std::size_t index = 0;
  if (pad) index = GameInput::isPS4Ctrl ? 2 : 1;
  label->SetText(index < lastKeys.size() ? InputHints::KeyName(lastKeys[index]) : std::string());
}

void UI_CtrlBtnTips::OnCreate() {
  if (!isAutoInit) return;
  followsBinding_ = true;
  UpKey();
}

void UI_CtrlBtnTips::OnEnabled() {
  GameInput::AddUpTipKey(GameAction::Bind<&UI_CtrlBtnTips::UpKey>(this));
  // Device changes are not heard while disabled, so the label is brought up to date here.
  UpKey();
}

void UI_CtrlBtnTips::OnDisabled() { GameInput::RemoveUpTipKey(GameAction::Bind<&UI_CtrlBtnTips::UpKey>(this)); }
