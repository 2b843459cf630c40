/*
 * Declares how the UI's enums and RectF are read from JSON fields, as specialisations of the
 * FieldCodec template. Each Read takes the JSON value and the load context, writes its result
 * through `out` and returns a bool. Code that reads these types through FieldCodec must include
 * this header first, since a specialisation has to be declared before the use that would otherwise
 * instantiate the general template.
 */
#pragma once
#include "engine/assets/type_registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_f.hpp"
#include "engine/ui/ui_grid.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_scroll.hpp"

namespace eng {

// The UI's enums are written by name in data ("ScreenOverlay", "Radial360"); their number is
// taken too.
template <>
struct FieldCodec<CanvasRenderMode> {
  static bool Read(const Json& j, CanvasRenderMode& out, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<CanvasScaleMode> {
  static bool Read(const Json& j, CanvasScaleMode& out, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<ImageType> {
  static bool Read(const Json& j, ImageType& out, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<FillMethod> {
  static bool Read(const Json& j, FillMethod& out, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<GridConstraint> {
  static bool Read(const Json& j, GridConstraint& out, FieldLoadContext& ctx);
};
template <>
struct FieldCodec<ScrollMovement> {
  static bool Read(const Json& j, ScrollMovement& out, FieldLoadContext& ctx);
};
/// [x, y, width, height].
template <>
struct FieldCodec<RectF> {
  static bool Read(const Json& j, RectF& out, FieldLoadContext& ctx);
};

}  // namespace eng
