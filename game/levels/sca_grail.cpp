/*
 * Offers a window to a player standing in the trigger: the number of player colliders inside
 * decides when the prompt goes up and down, and the bound key action opens one of two windows. The
 * key action is removed before the window is added, and the frame update arms the prompt again
 * when InteractPrompt asks for it.
 */
#include "game/levels/sca_grail.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_fusion_item.hpp"
#include "game/windows/ui_select_fusion_item.hpp"

namespace {

constexpr int kBagText = 104004;
constexpr int kFusionText = 104001;

}  // namespace

void SCA_Grail::initKey() {
  const eng::Ref<SCA_Grail> self(this);
  InteractPrompt::Arm(
      isShow, [self] { return self.Get() && self.Get()->isShow; }, isEquip ? kBagText : kFusionText, sceneObject(),
      {0, -0.5f, 0}, GameAction::Bind<&SCA_Grail::Interact>(this));
}

void SCA_Grail::Hide() { InteractPrompt::Disarm(isShow); }

void SCA_Grail::Interact() {
  CharacterEntity* player = InteractPrompt::Player();
  if (!player || !InteractPrompt::OnGround(*player) || UIManager::windowCount > 0) return;
  // isShow is left set, so OnFrame can restore the prompt later without a new trigger event.
  GameInput::RemoveKeyFastEvent(GameInput::interactKey());
  if (isEquip)
    UIManager::AddWindow<UI_SelectFusionItem>("UI_SelectFusionItem", UILayers::WINDOW_LAYER, true);
  else
    UIManager::AddWindow<UI_FusionItem>("UI_FusionItem", UILayers::WINDOW_LAYER, true);
}

void SCA_Grail::OnFrame() {
  if (InteractPrompt::ShouldRearm(isShow)) initKey();
}

void SCA_Grail::OnTriggerBegin(eng::Collider& other) {
  if (!InteractPrompt::IsPlayer(other)) return;
  // A second player collider only raises the count to 2; the prompt stays until both have left.
  if (playerColliders_++ == 0 && !isShow) initKey();
}

void SCA_Grail::OnTriggerEnd(eng::Collider& other) {
  // An end without a counted begin is ignored, so the count cannot go below 0.
  if (!InteractPrompt::IsPlayer(other) || playerColliders_ == 0) return;
  if (--playerColliders_ == 0) Hide();
}

const std::vector<eng::Name>* SCA_Grail::TriggerTags() const {
  static const std::vector<eng::Name> tags{terrain_tags::CharEntity()};
  return &tags;
}

void SCA_Grail::OnDisabled() {
  // A disabled grail hears no trigger ends: nobody is inside any more.
  playerColliders_ = 0;
  Hide();
}
