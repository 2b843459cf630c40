#include "engine/anim/anim_properties.hpp"

#include <map>

#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_view.hpp"

namespace eng {
namespace {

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

template <class Pick>
AnimProperties::Float ColorChannel(Pick pick) {
  return {[](const SceneObject& o) { return o.Get<SpriteView>() != nullptr; },
          [pick](SceneObject& o, float v) {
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
            if (auto* view = o.Get<SpriteView>(); view && view->material) view->material->SetFloat(property, v);
          }};
}

}  // namespace

void AnimProperties::RegisterFloat(std::string name, Float property) { Table()[std::move(name)] = std::move(property); }

const AnimProperties::Float* AnimProperties::FindFloat(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

void AnimProperties::RegisterBuiltins() {
  RegisterFloat("position.x", TransformChannel([](Transform& t, float v) {
                  Vec3 value = t.localPosition;
                  value.x = v;
                  t.SetLocalPosition(value);
                }));
  RegisterFloat("position.y", TransformChannel([](Transform& t, float v) {
                  Vec3 value = t.localPosition;
                  value.y = v;
                  t.SetLocalPosition(value);
                }));
  RegisterFloat("position.z", TransformChannel([](Transform& t, float v) {
                  Vec3 value = t.localPosition;
                  value.z = v;
                  t.SetLocalPosition(value);
                }));
  RegisterFloat("scale.x", TransformChannel([](Transform& t, float v) {
                  Vec3 value = t.localScale;
                  value.x = v;
                  t.SetLocalScale(value);
                }));
  RegisterFloat("scale.y", TransformChannel([](Transform& t, float v) {
                  Vec3 value = t.localScale;
                  value.y = v;
                  t.SetLocalScale(value);
                }));
  RegisterFloat("scale.z", TransformChannel([](Transform& t, float v) {
                  Vec3 value = t.localScale;
                  value.z = v;
                  t.SetLocalScale(value);
                }));
  RegisterFloat("color.r", ColorChannel([](Color& c) -> float& { return c.r; }));
  RegisterFloat("color.g", ColorChannel([](Color& c) -> float& { return c.g; }));
  RegisterFloat("color.b", ColorChannel([](Color& c) -> float& { return c.b; }));
  RegisterFloat("color.a", ColorChannel([](Color& c) -> float& { return c.a; }));
  RegisterFloat("material._HitEffectBlend", MaterialFloat(Material::kHitEffectBlend));
  RegisterFloat("material._HsvSaturation", MaterialFloat(Material::kHsvSaturation));
}

}  // namespace eng
