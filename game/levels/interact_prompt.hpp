#pragma once
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "game/framework/game_action.hpp"

namespace eng {
class Collider;
class SceneObject;
}  // namespace eng
class CharacterEntity;

/// The interaction prompt that world objects (portals, the stage exit, chests) show while the
/// player is in reach: a text over a target, an action on the interact keys and the touch button
/// "Interactive". The object keeps its own `isShow`; the prompt stays up while `stillShown`
/// reads true.
namespace InteractPrompt {

/// Sets `isShow`, shows text `textId` over `target` + `offset`, binds `action` to the interact
/// keys and, with `touchButton`, shows the touch button (a locked chest offers none). A `color`
/// (hex, "FF0000") tints the text.
void Arm(bool& isShow, std::function<bool()> stillShown, int textId, eng::SceneObject* target, eng::Vec3 offset,
         const GameAction& action, bool touchButton = true, const std::string& color = "");
/// As above with the prompt's text given as is and a price text ("" for none) beside it.
void Arm(bool& isShow, std::function<bool()> stillShown, const std::string& text, eng::SceneObject* target,
         eng::Vec3 offset, const GameAction& action, const std::string& price, bool touchButton = true);
/// Shows text `textId` over `target` + `offset` in place of the prompt's text; the keys and the
/// touch button stay as they are.
void ShowText(std::function<bool()> stillShown, int textId, eng::SceneObject* target, eng::Vec3 offset,
              const std::string& color = "");
/// When `isShow`: clears it, unbinds the interact keys and hides the touch button.
void Disarm(bool& isShow);
/// A prompt shown while the interact key is bound to nothing lost its key to a neighbour's
/// prompt that has let it go since (two prompts in reach share one key): `isShow` is cleared so
/// the caller arms again. Returns whether it was.
bool LostKey(bool& isShow);

/// Re-arming of the objects that open windows: the prompt is meant to be up (`isShow`), no
/// window is open and the interact keys lost their action (a window took them, or a neighbour's
/// prompt let them go).
bool ShouldRearm(bool isShow);
/// `other` is the player's own collider (its feet, sides and body parts enter and leave on
/// their own).
bool IsPlayer(const eng::Collider& other);

/// The player's living character, or null.
CharacterEntity* Player();
/// The character stands on the ground.
bool OnGround(const CharacterEntity& c);

}  // namespace InteractPrompt
