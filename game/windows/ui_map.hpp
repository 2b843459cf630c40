#pragma once
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/ui/window_base.hpp"

namespace eng {
class SceneObject;
class UiImage;
class UiRect;
}  // namespace eng
class UI_MiniMap;

/// The full-screen map window: a map view (`UI_MiniMap` with `isMiniMap` false) that pauses the
/// game while it is open. In map mode (the map key, the corner map's tap) the whole stage at
/// zoom 0.4, dragged and pinched; in warp mode (interact at a portal) zoom 0.2, the list of the
/// stage's portals, a line from the current portal to the chosen one and "ActBtn", which
/// teleports the player there. Time stands still while it is open, so it animates on real time.
class UI_Map : public WindowBase {
 public:
  // Set on the template.
  eng::Ref<UI_MiniMap> miniMap;
  /// Line effect at the warp target; its child "Line" is the line, its height the line's length.
  eng::Ref<eng::SceneObject> startEft;
  /// Marker at the warp target.
  eng::Ref<eng::SceneObject> startPoint;
  /// Effect at the current portal.
  eng::Ref<eng::SceneObject> endEft;
  /// The point at the line's tip.
  eng::Ref<eng::SceneObject> posTra;
  /// Takes the tip's place each step; its anchored position says whether the tip is still in view.
  eng::Ref<eng::UiRect> tempPosRect;
  /// The line's image; its material's "_GameTime" scrolls it.
  eng::Ref<eng::UiImage> lineRender;

  /// Real seconds since the window opened.
  float gameTime = 0;
  /// The warp target of the last line update.
  eng::Vec3 lastPos;
  /// The line's length.
  float l = 0;

  /// The base set-up, then the touch panel's "AcceptBtn" and "CancelBtn" hidden.
  void init() override;
  /// The opener's set-up, right after AddWindow: builds the view, pauses the game, shows the
  /// stage's name and the warp effects in warp mode.
  void initMap(bool isWarp);
  /// Resumes the game, then closes.
  void Destroy() override;
  /// Places the line from `startPos` (the current portal) towards `endPos` (the target) and
  /// grows it; false while it has no length. Without `isShow` it hides the effects.
  bool UpEfet(eng::Vec3 startPos, eng::Vec3 endPos, bool isShow);
  /// "ActBtn": to the chosen portal, or "错误" when it is the current one.
  void Warp();
  /// The line's clock, on real time.
  void OnFrame() override;

 private:
  /// Scales and centres the view into the window below its title.
  void FitView();
};
