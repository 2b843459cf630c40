/*
 * Fills the type registry for the engine's own types, some listed here field by field and the rest
 * through a call into their module, so that code which looks types up by name, such as the
 * template builder, can find them.
 */
#include "engine/anim/anim_system.hpp"
#include "engine/app/app.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/audio/audio.hpp"
#include "engine/input/input_system.hpp"
#include "engine/particles/particle_types.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_effects.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/ui/ui_types.hpp"

namespace eng {

void RegisterEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterTextureAssetTypes();
  // These strings are the "type" and "fields" names used in scene and template JSON, so renaming
  // one breaks existing files. A member left out is also not carried over by
  // Templates::CloneDetached, which copies registered fields.
  TypeRegistry::Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("pixelPerfect", &Camera::pixelPerfect)
      .Field("assetsPPU", &Camera::assetsPPU)
      .Field("refResolutionX", &Camera::refResolutionX)
      .Field("refResolutionY", &Camera::refResolutionY)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("renderOnDemand", &Camera::renderOnDemand);
  TypeRegistry::Register<SpriteView>("SpriteView")
      .Field("sprite", &SpriteView::sprite)
      .Field("color", &SpriteView::color)
      .Field("sortingOrder", &SpriteView::sortingOrder)
      .Field("flipX", &SpriteView::flipX)
      .Field("flipY", &SpriteView::flipY)
      .Field("size", &SpriteView::size)
      .Field("material", &SpriteView::material);
  RegisterPhysicsTypes();
  RegisterRenderEffectTypes();
  RegisterAnimTypes();
  InputSystem::Install();
  RegisterParticleTypes();
  RegisterAudioTypes();
  RegisterUiTypes();
}

}  // namespace eng
