/*
 * Turns a component's effect fields into bounded settings for the renderer, and reads a single
 * effect from JSON.
 */
#include "engine/render/screen_effects.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

float PostEffect::Effective() const {
  // A NaN would pass through clamp, so any non-finite intensity counts as off.
  if (!active || !std::isfinite(intensity)) return 0;
  return std::clamp(intensity, 0.0f, 1.0f);
}

bool FieldCodec<PostEffect>::Read(const Json& j, PostEffect& out, FieldLoadContext&) {
  if (!j.is_object()) return false;
  // An absent key leaves its field as it was; a mistyped intensity fails after active is already
  // stored.
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return false;
    out.active = j["active"].get<bool>();
  }
  if (j.contains("intensity")) {
    if (!j["intensity"].is_number()) return false;
    out.intensity = j["intensity"].get<float>();
  }
  return true;
}

ScreenEffectSettings ScreenEffects::Settings() const {
  ScreenEffectSettings s;
  s.vignetteIntensity = vignette.Effective();
  // Non-finite falls back to the member's default.
  s.vignetteSmoothness = std::isfinite(vignetteSmoothness) ? std::clamp(vignetteSmoothness, 0.0f, 1.0f) : 0.4f;
  s.vignetteColor = vignetteColor;
  s.chromaticAberration = chromaticAberration.Effective();
  return s;
}

void ScreenEffects::Draw(const RenderContext& ctx) { ctx.renderer.SetScreenEffects(Settings()); }

}  // namespace eng
