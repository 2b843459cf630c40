/*
 * Shows this trigger's hint at each entry of the player, but moves the shared guide stage at most
 * once and never backward.
 */
#include "game/levels/sca_guide_up_stage.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/character_entity.hpp"
#include "game/windows/ui_guide.hpp"

void SCA_GuideUpStage::OnTriggerBegin(eng::Collider& other) {
  const auto* c = other.sceneObject()->GetInParent<CharacterEntity>();
  if (!c || !c->isPlayer()) return;
  UI_Guide* guide = UI_Guide::instance();
  if (!guide) return;  // no guide outside the tutorial
  guide->ChangeGuide(stageIndex);
  if (isSet) return;
  isSet = true;
  // Entering a stage 2 trigger after stage 3 was reached keeps 3 and plays nothing.
  if (UI_Guide::stageIndex < stageIndex) {
    UI_Guide::stageIndex = stageIndex;
    eng::Log("Guide: stage " + std::to_string(stageIndex));
    guide->Play(stageIndex);
  }
}
