#pragma once
#include <climits>

#include "engine/assets/type_registry.hpp"
#include "engine/render/drawable.hpp"

namespace eng {

/// One full-screen effect: an on/off switch and an intensity in [0, 1]. Intensities outside
/// the range are held at its ends when drawn, as the effect's own range bounds them.
struct PostEffect {
  bool active = false;
  float intensity = 0;
  /// The intensity drawn: 0 while off.
  float Effective() const;
};

/// {"active": true, "intensity": 0.5}
template <>
struct FieldCodec<PostEffect> {
  static bool Read(const Json& j, PostEffect& out, FieldLoadContext& ctx);
};

/// The post-processing of the view: vignette and chromatic aberration, put on the camera
/// object. Each frame it hands its settings to the backend, which applies them over the
/// finished frame (the SDL backend draws the frame into a texture, then composes it: three
/// colour-masked copies at slightly different scales for the aberration, a radial overlay for
/// the vignette). One per scene; with several, the one drawn last wins.
class ScreenEffects : public Drawable {
 public:
  ScreenEffects() { sortingOrder = INT_MAX; }

  PostEffect vignette;
  /// Width of the vignette's fade, 0..1.
  float vignetteSmoothness = 0.4f;
  Color vignetteColor = Color::Black();
  PostEffect chromaticAberration;

  /// The settings this component asks the backend for.
  ScreenEffectSettings Settings() const;
  void Draw(const RenderContext& ctx) override;
};

}  // namespace eng
