/*
 * Scales the object once, on creation, by the screen's aspect ratio against 16:9; a 2:1 screen
 * gives 1.125.
 */
#include "game/ui/an_image_auto_size.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/screen.hpp"

void AN_ImageAutoSize::OnCreate() {
  constexpr float kWide = 16.0f / 9.0f;
  const float r = eng::Screen::aspect();
  const float s = (r > 0 && r != kWide) ? r / kWide : 1.0f;
  transform().SetLocalScale({s, s, s});
}
