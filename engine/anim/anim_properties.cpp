/*
 * Keeps one table from property names to a check and a write function, which clip playback looks
 * up when a clip starts and then calls on each advance. The helpers build such pairs for one float
 * of a transform, a sprite colour or a material, and RegisterBuiltins enters them. The table is
 * shared by the whole program and has no lock, so registration belongs before clips play.
 */
#include "engine/anim/anim_properties.hpp"

#include <map>

#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"

namespace eng {
namespace {

// A map's nodes stay put, so a pointer from FindFloat outlives later registrations.
std::map<std::string, AnimProperties::Float, std::less<>>& Table() {
  static std::map<std::string, AnimProperties::Float, std::less<>> table;
  return table;
}

// One float of the local position or scale, written through the transform's setter so what
// it keeps below is made again.
template <class Set>
AnimProperties::Float TransformChannel(Set set) {
  return {[](const SceneObject&) { return true; }, [set](SceneObject& o, float v) { set(o.transform, v); }};
}

enum class Vec3Field { kPosition, kScale };

// One axis (0 x, 1 y, 2 z) of the local position or scale.
AnimProperties::Float AxisChannel(Vec3Field field, int axis) {
  return TransformChannel([field, axis](Transform& t, float v) {
    // Starts from the whole current vector, since the setter takes all three axes: writing 5 to y
    // of (1, 2, 3) gives (1, 5, 3).
    Vec3 value = field == Vec3Field::kScale ? t.localScale : t.localPosition;
    (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v;
    if (field == Vec3Field::kScale)
      t.SetLocalScale(value);
    else
      t.SetLocalPosition(value);
  });
}

template <class Pick>
AnimProperties::Float ColorChannel(Pick pick) {
  return {[](const SceneObject& o) { return o.Get<SpriteView>() != nullptr; },
          [pick](SceneObject& o, float v) {
            // Looked up again on each write, because the view may be gone after `has` passed at
            // clip start.
            if (auto* view = o.Get<SpriteView>()) pick(view->color) = v;
          }};
}

// A float of the SpriteView's own material, so clips can flash or grey a sprite.
AnimProperties::Float MaterialFloat(const char* property) {
  return {[](const SceneObject& o) {
            auto* view = o.Get<SpriteView>();
            return view && view->material;
          },
          [property](SceneObject& o, float v) {
            // `property` is held as a bare pointer, so its text must live as long as the table.
            if (auto* view = o.Get<SpriteView>(); view && view->material) view->material->SetFloat(property, v);
          }};
}

}  // namespace

// Replacing a name assigns into its existing entry, so clips already bound to it write through the
// new functions from then on.
void AnimProperties::RegisterFloat(std::string name, Float property) { Table()[std::move(name)] = std::move(property); }

const AnimProperties::Float* AnimProperties::FindFloat(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

void AnimProperties::RegisterBuiltins() {
  RegisterFloat("position.x", AxisChannel(Vec3Field::kPosition, 0));
  RegisterFloat("position.y", AxisChannel(Vec3Field::kPosition, 1));
  RegisterFloat("position.z", AxisChannel(Vec3Field::kPosition, 2));
  RegisterFloat("scale.x", AxisChannel(Vec3Field::kScale, 0));
  RegisterFloat("scale.y", AxisChannel(Vec3Field::kScale, 1));
  RegisterFloat("scale.z", AxisChannel(Vec3Field::kScale, 2));
  RegisterFloat("color.r", ColorChannel([](Color& c) -> float& { return c.r; }));
  RegisterFloat("color.g", ColorChannel([](Color& c) -> float& { return c.g; }));
  RegisterFloat("color.b", ColorChannel([](Color& c) -> float& { return c.b; }));
  RegisterFloat("color.a", ColorChannel([](Color& c) -> float& { return c.a; }));
  RegisterFloat("material._HitEffectBlend", MaterialFloat(Material::kHitEffectBlend));
  RegisterFloat("material._HsvSaturation", MaterialFloat(Material::kHsvSaturation));
}

}  // namespace eng
