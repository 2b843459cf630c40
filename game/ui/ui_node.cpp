/*
 * Fills the label from the text table on enabling; an object without a label is skipped.
 */
#include "game/ui/ui_node.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"

void UINode::OnEnabled() {
  if (textId <= 0) return;
  if (auto* label = sceneObject()->Get<eng::UiLabel>()) label->SetText(CFG_Text::GetText(textId));
}
