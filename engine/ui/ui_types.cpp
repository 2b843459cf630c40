/*
 * Makes the UI components known to the type registry, so their fields can be loaded from JSON and
 * cloned. RegisterUiTypes is the entry point and does its work once: it adds the components with
 * their field names, binds the animated alpha and installs the UI render passes. Enum fields are
 * read by the FieldCodec specialisations through ReadNamed. UiRect's fields go through its setters
 * by way of Property, because raw writes would leave its layout stale.
 */
#include "engine/ui/ui_types.hpp"

#include <string>
#include <string_view>

#include "engine/anim/anim_properties.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_clip.hpp"
#include "engine/ui/ui_field_codecs.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace eng {

namespace {

// An entry's position in names is the enumerator's value, so names must list the enumerators in
// order from 0. Text must match exactly and an integer must be a valid position. For
// ScrollMovement both "Clamped" and 1 give Clamped, while "clamped" or 2 returns false and leaves
// out as it was.
template <class E, std::size_t N>
bool ReadNamed(const Json& j, E& out, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if ((j.is_string() && j.get<std::string>() == names[i]) ||
        (j.is_number_integer() && j.get<std::int64_t>() == static_cast<std::int64_t>(i))) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

bool FieldCodec<CanvasRenderMode>::Read(const Json& j, CanvasRenderMode& out, FieldLoadContext&) {
  // Order matters: a name inserted in the middle would shift what the later names and numbers
  // mean.
  static const char* const names[] = {"ScreenOverlay", "Camera", "World"};
  return ReadNamed(j, out, names);
}
bool FieldCodec<CanvasScaleMode>::Read(const Json& j, CanvasScaleMode& out, FieldLoadContext&) {
  static const char* const names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
  return ReadNamed(j, out, names);
}
bool FieldCodec<ImageType>::Read(const Json& j, ImageType& out, FieldLoadContext&) {
  static const char* const names[] = {"Simple", "Filled"};
  return ReadNamed(j, out, names);
}
bool FieldCodec<FillMethod>::Read(const Json& j, FillMethod& out, FieldLoadContext&) {
  static const char* const names[] = {"Horizontal", "Vertical", "Radial360"};
  return ReadNamed(j, out, names);
}
bool FieldCodec<GridConstraint>::Read(const Json& j, GridConstraint& out, FieldLoadContext&) {
  static const char* const names[] = {"Flexible", "FixedColumnCount"};
  return ReadNamed(j, out, names);
}
bool FieldCodec<ScrollMovement>::Read(const Json& j, ScrollMovement& out, FieldLoadContext&) {
  static const char* const names[] = {"Unrestricted", "Clamped"};
  return ReadNamed(j, out, names);
}
// Fills four floats starting at x, which relies on RectF storing its members one after another.
bool FieldCodec<RectF>::Read(const Json& j, RectF& out, FieldLoadContext&) { return ReadFloats(j, &out.x, 4, 4); }

namespace {

// A field read and copied through a getter and a setter, for components whose setters keep
// derived state (a rect's layout) right.
template <class T, class V>
FieldDesc Property(std::string name, V (T::*get)() const, void (T::*set)(V)) {
  // Both functions cast to T unchecked, so the descriptor may only be added to the type T was
  // registered as.
  return FieldDesc{std::move(name),
                   [set](Component& c, const Json& j, FieldLoadContext& ctx) {
                     V v{};
                     // A failed read returns before the setter runs, so the component keeps its
                     // value.
                     if (!FieldCodec<V>::Read(j, v, ctx)) return false;
                     (static_cast<T&>(c).*set)(v);
                     return true;
                   },
                   [get, set](Component& dst, const Component& src, const CloneContext&) {
                     (static_cast<T&>(dst).*set)((static_cast<const T&>(src).*get)());
                   }};
}

void RegisterRect() {
  TypeDesc& d = TypeRegistry::Add("UiRect", typeid(UiRect), [] { return std::unique_ptr<Component>(new UiRect()); });
  // Anchors and pivot before the position and size, so a clone lands where its source was.
  d.fields.push_back(Property("anchorMin", &UiRect::anchorMin, &UiRect::SetAnchorMin));
  d.fields.push_back(Property("anchorMax", &UiRect::anchorMax, &UiRect::SetAnchorMax));
  d.fields.push_back(Property("pivot", &UiRect::pivot, &UiRect::SetPivot));
  d.fields.push_back(Property("sizeDelta", &UiRect::sizeDelta, &UiRect::SetSizeDelta));
  // The getter lays the source out first, so a clone copies the current place of a source whose
  // transform was moved, not an old stored value.
  d.fields.push_back(Property("anchoredPosition", &UiRect::anchoredPosition, &UiRect::SetAnchoredPosition));
}

}  // namespace

void RegisterUiTypes() {
  static bool done = false;
  // A second run would register the types and the alpha property again.
  if (done) return;
  done = true;
  RegisterRect();
  TypeRegistry::Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("expand", &Canvas::expand);
  UiImage::Register();
  UiLabel::Register();
  // Its fields are private, so the class binds them itself in its static Register.
  UiRawImage::Register();
  TypeRegistry::Register<UiGroupAlpha>("UiGroupAlpha")
      .Field("alpha", &UiGroupAlpha::alpha)
      .Field("pointerHits", &UiGroupAlpha::pointerHits);
  // Clips fade whole panels through their group ("alpha" on the object with the UiGroupAlpha).
  AnimProperties::RegisterFloat("alpha", {[](const SceneObject& o) { return o.Get<UiGroupAlpha>() != nullptr; },
                                          [](SceneObject& o, float v) {
                                            // Looked up again on each write, so an object that has
                                            // lost its group is skipped.
                                            if (auto* group = o.Get<UiGroupAlpha>()) group->alpha = v;
                                          }});
  TypeRegistry::Register<UiClip>("UiClip");
  TypeRegistry::Register<UiGrid>("UiGrid")
      .Field("paddingLeft", &UiGrid::paddingLeft)
      .Field("paddingRight", &UiGrid::paddingRight)
      .Field("paddingTop", &UiGrid::paddingTop)
      .Field("paddingBottom", &UiGrid::paddingBottom)
      .Field("cellSize", &UiGrid::cellSize)
      .Field("spacing", &UiGrid::spacing)
      .Field("constraint", &UiGrid::constraint)
      .Field("constraintCount", &UiGrid::constraintCount);
  // No clamping happens here: the canvas pass calls Clamp each frame and corrects the content's
  // position.
  TypeRegistry::Register<UiScroll>("UiScroll")
      .Field("content", &UiScroll::content)
      .Field("viewport", &UiScroll::viewport)
      .Field("horizontal", &UiScroll::horizontal)
      .Field("vertical", &UiScroll::vertical)
      .Field("movement", &UiScroll::movement)
      .Field("scrollSensitivity", &UiScroll::scrollSensitivity);
  // Install keeps its own guard, so calling it elsewhere as well adds no second set of passes.
  UiSystem::Install();
}

}  // namespace eng
