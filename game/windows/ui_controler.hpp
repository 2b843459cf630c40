#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class UiRect;
}

/// The on-screen stick on the touch panel's "DirBtn": pressing its child "Back" follows one
/// finger, whose drag beyond `midRange` from the stick's centre presses one of the four move
/// keys by sector (down in the first frame of a direction, held after); the knob follows the
/// finger inside a circle of `maxRange`. Its frame work runs from the game manager's update
/// list, after GameInput's. Distances are canvas units, which are screen pixels on a
/// 1920 by 1080 screen and scale with the panel on any other.
///
/// Each frame the stick first releases the move key it pressed itself, so a move key held on a
/// keyboard at the same time is left alone.
class UI_Controler : public MonoUpdateBase<UI_Controler> {
 public:
  /// The knob.
  eng::Ref<eng::UiRect> controler;
  float maxRange = 200;
  float midRange = 100;
  /// The stick's centre on the screen (pixels, bottom left origin, y up), taken each frame.
  eng::Vec2 ctPos;
  /// Where the followed finger was when it was chosen (pixels, y up).
  eng::Vec3 downPos;
  bool isDown = false;
  /// The direction pressed in the previous frame, as an entry of the move binding (0 up,
  /// 1 right, 2 down, 3 left); -1 none. Not reset while the finger is inside `midRange`, so
  /// coming back out the same way reads held at once.
  int lastDir = -1;
  /// The finger followed; -1 chooses the one nearest the stick (set at each press).
  int touchIndex = 0;

  /// The sector of an angle in (0, 360] (180 above the centre, 90 left, 270 right, 360 below):
  /// 3 left for (50, 130), 0 up for [130, 230], 1 right for (230, 310], 2 down for the rest,
  /// which puts the band from 45 to 50 below and to the left with down, as its mirror on the
  /// right is.
  static int Sector(float angle);

  void OnFirstFrame() override;
  void UpdateFunc() override;
  /// Hidden (a window opened), the stick lets go: its move key is released and the knob
  /// centred, since it sees no release while hidden.
  void OnDisabled() override;

 private:
  void Release();

  // The entry of the move binding this stick pressed last frame; -1 none.
  int pressedDir = -1;
};
