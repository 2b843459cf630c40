/*
 * Turns the safe area's pixel edges into anchors, then clears size and offset so the rect lies
 * exactly on them.
 */
#include "game/ui/ui_safe_area.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_rect.hpp"

void UI_SafeArea::Apply() {
  auto* rect = sceneObject()->Get<eng::UiRect>();
  const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  if (!rect || w <= 0 || h <= 0) return;
  const eng::RectF area = eng::Screen::safeArea();
  // The screen's y runs down, the anchors' up.
  rect->SetAnchorMin({area.xMin() / w, 1 - area.yMax() / h});
  // With yMin 100 on a screen 2000 pixels high, the top anchor is 0.95.
  rect->SetAnchorMax({area.xMax() / w, 1 - area.yMin() / h});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
}
