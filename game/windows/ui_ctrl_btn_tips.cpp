#include "game/windows/ui_ctrl_btn_tips.hpp"

#include "engine/core/scene_object.hpp"
#include "game/framework/game_action.hpp"
#include "game/framework/game_input.hpp"

void UI_CtrlBtnTips::init(const std::vector<eng::KeyCode>&, bool) {}

void UI_CtrlBtnTips::OnCreate() { sceneObject()->SetActive(false); }

void UI_CtrlBtnTips::OnEnabled() { GameInput::AddUpTipKey(GameAction::Bind<&UI_CtrlBtnTips::UpKey>(this)); }

void UI_CtrlBtnTips::OnDisabled() { GameInput::RemoveUpTipKey(GameAction::Bind<&UI_CtrlBtnTips::UpKey>(this)); }
