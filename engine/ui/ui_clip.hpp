#pragma once
#include "engine/core/component.hpp"

namespace eng {

/// Clips what is drawn and hit below its object to the object's rect, without scrolling (a
/// UiScroll clips only its viewport): a map view, a frame that crops its picture. Children wholly
/// outside are culled. The clip is the rect's bounds on the screen, so a turned rect clips to
/// the box around it. Read each frame, so enabling and disabling need no notice.
class UiClip : public Component {};

}  // namespace eng
