#pragma once
#include <cstdint>

#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/rect_f.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace eng {

class UiRect;

/// What a graphic is told when it builds its mesh.
struct UiMeshContext {
  /// The element's rect in its own space (canvas units, origin at the pivot).
  RectF rect;
  /// Screen pixels per canvas unit (the canvas scale factor), for text rasterised at the size
  /// it shows.
  float pixelsPerUnit = 1;
};

/// Base of everything a canvas draws (images, raw images, labels). A graphic needs a UiRect on
/// its object (one is added when it is created without). The canvas asks `BuildMesh` for the
/// geometry only when `meshVersion()` or the rect's size changed since the last build; it keeps
/// the mesh, multiplies in the inherited group alpha and places it on the screen each frame it
/// moves, so moving or fading a graphic never rebuilds it. A graphic is drawn while it is
/// enabled on an active object under a canvas.
///
/// Pointer hits: with `pointerHit` on, the graphic's whole rect (not its drawn pixels) catches
/// the pointer for the UI events; off, the pointer passes through to what lies below.
class UiGraphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c);
  bool pointerHit() const { return pointerHit_; }
  void SetPointerHit(bool on);

  /// This graphic's own material (copied on clone, never shared): "_HsvSaturation",
  /// "_HitEffectBlend" and "OUTBASE_ON" draw as they do on sprites. Read as it is drawn, so
  /// property changes need no notice; none draws plainly. "_GameTime" with "_ScrollSpeed"
  /// scrolls a simple UiImage's sprite (Material); a new time rebuilds that image's mesh.
  MaterialInstance material;

  /// The UiRect on this object; null when there is none yet.
  UiRect* rect() const;

  /// Bumped by every change that needs a new mesh.
  std::uint32_t meshVersion() const { return meshVersion_; }
  /// Tells the canvas to rebuild this graphic's mesh before it next draws. Subclasses call it
  /// from every setter that changes what is drawn.
  void SetVerticesDirty() { ++meshVersion_; }

  /// Appends this graphic's geometry to `mesh` (cleared before the call) for the rect in
  /// `ctx`, in the rect's own space, with vertex colours that already include `color()`.
  /// Called on the main thread while the canvas lays out, never while it draws; it must not
  /// change the UI tree.
  virtual void BuildMesh(UiMesh& mesh, const UiMeshContext& ctx) = 0;

  void OnCreate() override;

  /// Adds the fields every graphic shares to a graphic type's registration: "color",
  /// "pointerHit", "material". Call it on the builder of each concrete graphic type.
  template <class T>
  static void AddFields(TypeBuilder<T>& b) {
    static_assert(std::is_base_of_v<UiGraphic, T>);
    b.Field("color", &UiGraphic::color_)
        .Field("pointerHit", &UiGraphic::pointerHit_)
        .Field("material", &UiGraphic::material);
  }

 protected:
  Color color_ = Color::White();
  bool pointerHit_ = true;

 private:
  std::uint32_t meshVersion_ = 1;
};

}  // namespace eng
