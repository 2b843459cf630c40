#pragma once
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/ui_story.hpp"

namespace story_test {

/// Plays a scene's story (the first rest area's shop introduction) through by the accept key
/// until the dialogue has closed and the player is back in control, for tests about what comes
/// after. `frames(n)` steps the world; false when it never ends.
template <class Frames>
bool TalkThroughStory(Frames frames) {
  const eng::KeyCode accept = GameInput::acceptKey().at(0);
  for (int i = 0; i < 200; ++i) {
    const CharacterEntity* p = InteractPrompt::Player();
    if (!UI_Story::isShow && p && p->sceneObject()->IsActiveInTree() && p->rigidbodyCtrl->isCanCtrl) return true;
    if (UI_Story::isShow) {
      GameInput::SetKeyDown(accept);
      frames(1);
      if (GameInput::keyState[accept] != GameInput::kSwallowed) GameInput::SetKeyUp(accept, true);
    }
    frames(8);
  }
  return false;
}

}  // namespace story_test
