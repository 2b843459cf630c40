/*
 * Setters bump the mesh version only when a value really changes, so repeating a write costs no
 * rebuild; creation adds a UiRect where the object has none.
 */
#include "engine/ui/ui_graphic.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

void UiGraphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void UiGraphic::SetPointerHit(bool on) {
  if (on == pointerHit_) return;
  pointerHit_ = on;
  SetVerticesDirty();
}

UiRect* UiGraphic::rect() const { return sceneObject() ? sceneObject()->Get<UiRect>() : nullptr; }

void UiGraphic::OnCreate() {
  if (!sceneObject()->Get<UiRect>()) sceneObject()->Add<UiRect>();
}

}  // namespace eng
