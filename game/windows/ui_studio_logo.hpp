#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace eng {
class SceneObject;
class UiGroupAlpha;
class UiImage;
}  // namespace eng

/// The studio logo over the title: a short wait that ends with the sound "Logo水", a quick
/// wipe-in of the logo, a pause at full logo, then a fade that reveals the title animation, after
/// which the logo screen hides itself. A frame longer than 0.04 s (a loading hitch) advances
/// nothing, so the sequence is never skipped through by a hitch; a key or a tap skips it to the
/// title at once, and the title takes no press while the logo shows or on the frame it went.
class UI_StudioLogo : public eng::Component {
 public:
  // Set on the template.
  /// The logo, wiped in by its fill amount (0 to 1).
  eng::Ref<eng::UiImage> logo;
  /// Fades the whole logo screen.
  eng::Ref<eng::UiGroupAlpha> canvasGroup;
  /// Seconds the full logo stays.
  float delayTime = 2;
  /// The title animation, shown when the fade begins.
  eng::Ref<eng::SceneObject> uiLoginGIF;
  /// Seconds before the logo starts.
  float fastDelay = 0.5f;
  /// The logo sound has been started.
  bool isPlayEFT = false;

  /// One frame of the sequence with `dt` seconds of scaled time (OnFrame passes the frame's).
  void Step(float dt);
  /// Ends the sequence now: the title animation shows and the logo screen hides.
  void Skip();
  void OnFrame() override;

  /// A logo screen is up, or one was skipped this frame: the title leaves that press alone.
  static bool ShowingOrSkipped();

 private:
  static inline int skippedFrame_ = -1;
};
