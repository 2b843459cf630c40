/*
 * Makes materials loadable as assets and describes the ScreenEffects component to the type
 * registry, by name and field.
 */
#include "engine/render/render_effects.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/render/material.hpp"
#include "engine/render/screen_effects.hpp"

namespace eng {

void RegisterRenderEffectTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a repeated call returns at once and registers nothing twice.
  done = true;
  RegisterMaterialAssetType();
  TypeRegistry::Register<ScreenEffects>("ScreenEffects")
      .Field("vignette", &ScreenEffects::vignette)
      .Field("vignetteSmoothness", &ScreenEffects::vignetteSmoothness)
      .Field("vignetteColor", &ScreenEffects::vignetteColor)
      .Field("chromaticAberration", &ScreenEffects::chromaticAberration)
      .Field("sortingOrder", &ScreenEffects::sortingOrder);
}

}  // namespace eng
