/*
 * Ties the prompt to the player's stay in the trigger, counted per collider. The first collider in
 * arms it, the last one out or a disable takes it down, and OnFrame arms it again when
 * InteractPrompt asks for that.
 */
#include "game/levels/sca_bookcase.hpp"

#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_history.hpp"

namespace {

constexpr int kPromptText = 400002;

}  // namespace

void SCA_Bookcase::initKey() {
  const eng::Ref<SCA_Bookcase> self(this);
  InteractPrompt::Arm(
      isShow, [self] { return self.Get() && self.Get()->isShow; }, kPromptText, sceneObject(), {0, -0.5f, 0},
      GameAction::Bind<&SCA_Bookcase::Interact>(this));
}

void SCA_Bookcase::Hide() { InteractPrompt::Disarm(isShow); }

void SCA_Bookcase::Interact() {
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || !InteractPrompt::OnGround(*player) || UIManager::windowCount > 0) return;
  // Unlike Hide, this leaves `isShow` as it is, and OnFrame passes that flag to ShouldRearm.
  GameInput::RemoveKeyFastEvent(GameInput::interactKey());
  UIManager::AddWindow<UI_History>("UI_History", UILayers::WINDOW_LAYER, true);
}

void SCA_Bookcase::OnFrame() {
  if (InteractPrompt::ShouldRearm(isShow)) initKey();
}

void SCA_Bookcase::OnTriggerBegin(eng::Collider& other) {
  if (!InteractPrompt::IsPlayer(other)) return;
  // A player with two colliders begins twice: the count going 0 to 1 arms the prompt, 1 to 2 does
  // not.
  if (playerColliders_++ == 0 && !isShow) initKey();
}

void SCA_Bookcase::OnTriggerEnd(eng::Collider& other) {
  // An end arriving at count 0 is dropped; at -1 the next begin would not arm the prompt.
  if (!InteractPrompt::IsPlayer(other) || playerColliders_ == 0) return;
  if (--playerColliders_ == 0) Hide();
}

const std::vector<eng::Name>* SCA_Bookcase::TriggerTags() const {
  static const std::vector<eng::Name> tags{terrain_tags::CharEntity()};
  return &tags;
}

void SCA_Bookcase::OnDisabled() {
  // A disabled bookcase hears no trigger ends: nobody is inside any more.
  playerColliders_ = 0;
  Hide();
}
