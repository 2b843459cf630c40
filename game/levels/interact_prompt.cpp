/*
 * Shows one prompt at a time on the interact keys for whichever world object armed it last. The
 * caller's isShow is the only record of ownership: Arm sets it and binds the action, and Disarm
 * undoes both. Since a neighbour can take over the same keys, LostKey and ShouldRearm compare that
 * flag with the keys bound in GameInput, so the owner can notice the loss and arm again.
 */
#include "game/levels/interact_prompt.hpp"

#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/string_tools.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_tip_btns.hpp"

namespace InteractPrompt {

void ShowText(std::function<bool()> stillShown, int textId, eng::SceneObject* target, eng::Vec3 offset,
              const std::string& color) {
  const std::string& text = CFG_Text::GetText(textId);
  if (UI_TipBtns* tips = UI_TipBtns::instance())
    tips->Show(
        color.empty() ? text : StringTools::SetColor(text, color), target, offset, GameInput::interactKey(),
        [still = std::move(stillShown)](UIHelper::ShowData& data) { data.isShow = still && still(); }, "");
}

void Arm(bool& isShow, std::function<bool()> stillShown, int textId, eng::SceneObject* target, eng::Vec3 offset,
         const GameAction& action, bool touchButton, const std::string& color) {
  const std::string& text = CFG_Text::GetText(textId);
  Arm(isShow, std::move(stillShown), color.empty() ? text : StringTools::SetColor(text, color), target, offset, action,
      "", touchButton);
}

void Arm(bool& isShow, std::function<bool()> stillShown, const std::string& text, eng::SceneObject* target,
         eng::Vec3 offset, const GameAction& action, const std::string& price, bool touchButton) {
  // Set before the text is shown, so a stillShown that reads this flag is true from its first
  // call. An empty stillShown counts as not shown.
  isShow = true;
  if (UI_TipBtns* tips = UI_TipBtns::instance())
    tips->Show(
        text, target, offset, GameInput::interactKey(),
        [still = std::move(stillShown)](UIHelper::ShowData& data) { data.isShow = still && still(); }, price);
  // The keys are bound even when there is no tip window to show the text.
  GameInput::AddKeyFastEvent(GameInput::interactKey(), action);
  if (!touchButton) return;
  if (UI_GameInput* touch = UI_GameInput::instance()) touch->ShowBtn("Interactive");
}

void Disarm(bool& isShow) {
  // This guard keeps an object whose prompt is already down from unbinding keys that now serve
  // another prompt.
  if (!isShow) return;
  isShow = false;
  GameInput::RemoveKeyFastEvent(GameInput::interactKey());
  if (UI_GameInput* touch = UI_GameInput::instance()) touch->HideBtn("Interactive");
}

bool LostKey(bool& isShow) {
  if (!isShow) return false;
  // One bound key is enough to keep the prompt: with two interact keys, an action on the second
  // alone still returns false. Whose action it is does not matter.
  for (eng::KeyCode code : GameInput::interactKey())
    if (GameInput::keyEventList.contains(code)) return false;
  isShow = false;
  return true;
}

bool ShouldRearm(bool isShow) {
  if (!isShow || UIManager::windowCount > 0) return false;
  const GameInput::KeyArray& keys = GameInput::interactKey();
  // Unlike LostKey, this looks at the first key only and leaves isShow as it is. With no interact
  // keys there is nothing to arm, so the answer is false.
  return !keys.empty() && !GameInput::keyEventList.contains(keys[0]);
}

bool IsPlayer(const eng::Collider& other) {
  const CharacterEntity* player = Player();
  // Scene objects are compared, so a collider on a child object of the player does not match, and
  // nothing matches a dead player.
  return player && other.sceneObject() == player->sceneObject();
}

CharacterEntity* Player() {
  PlayerController* pc = PlayerController::instance();
  CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
  return player && !player->isDeath ? player : nullptr;
}

// A character without a body controller counts as not standing.
bool OnGround(const CharacterEntity& c) { return c.rigidbodyCtrl && c.rigidbodyCtrl->isStand(); }

}  // namespace InteractPrompt
