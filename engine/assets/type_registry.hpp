#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/name.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

using Json = nlohmann::ordered_json;

/// State of one template or scene being read: where we are, for error texts, and the
/// references to resolve once the whole tree exists.
struct FieldLoadContext {
  std::string file;
  std::string objectPath;
  SceneObject* root = nullptr;
  std::vector<std::function<void()>> fixups;
  int errors = 0;
  /// Logs "<file>: <object path>: <what>" on the error channel.
  void Error(std::string_view what);
};

/// Source-to-copy map of one clone, so references inside the copied tree point into the copy.
struct CloneContext {
  std::unordered_map<const EngineObject*, EngineObject*> map;
  EngineObject* Remap(EngineObject* source) const {
    auto it = map.find(source);
    return it == map.end() ? source : it->second;
  }
};

/// Finds the object a template path names: "" or "." is the root, else a "/" path below it.
SceneObject* ResolveTreePath(SceneObject* root, std::string_view path);
/// Finds a component on `object` by registered type name, the `index`-th of that name.
Component* FindComponentByTypeName(SceneObject* object, std::string_view typeName, int index);

/// How one field type is read from JSON and copied between clones. Specialise for new kinds.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& out, FieldLoadContext&) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  }
};
template <>
struct FieldCodec<int> {
  static bool Read(const Json& j, int& out, FieldLoadContext&) {
    if (j.is_number_integer()) {
      auto v = j.get<std::int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) return false;
      out = static_cast<int>(v);
      return true;
    }
    return false;
  }
};
template <>
struct FieldCodec<float> {
  static bool Read(const Json& j, float& out, FieldLoadContext&) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
  }
};
template <>
struct FieldCodec<double> {
  static bool Read(const Json& j, double& out, FieldLoadContext&) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
  }
};
template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& out, FieldLoadContext&) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  }
};
template <>
struct FieldCodec<Name> {
  static bool Read(const Json& j, Name& out, FieldLoadContext&) {
    if (!j.is_string()) return false;
    out = Name(j.get_ref<const std::string&>());
    return true;
  }
};
/// Enum fields must be scoped enums, whose every value of the underlying type is valid, so a
/// number from data can never make an out-of-range (undefined) enum value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(!std::is_convertible_v<E, int>, "enum fields must be enum class");
  static bool Read(const Json& j, E& out, FieldLoadContext&) {
    using U = std::underlying_type_t<E>;
    if (!j.is_number_integer()) return false;
    auto v = j.get<std::int64_t>();
    if constexpr (sizeof(U) < sizeof(std::int64_t)) {
      if (v < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
          v > static_cast<std::int64_t>(std::numeric_limits<U>::max()))
        return false;
    } else if constexpr (std::is_unsigned_v<U>) {
      if (v < 0) return false;
    }
    out = static_cast<E>(static_cast<U>(v));
    return true;
  }
};

bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount);

template <>
struct FieldCodec<Vec2> {
  static bool Read(const Json& j, Vec2& out, FieldLoadContext&) { return ReadFloats(j, &out.x, 2, 2); }
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(const Json& j, Vec3& out, FieldLoadContext&) {
    out.z = 0;
    return ReadFloats(j, &out.x, 2, 3);
  }
};
template <>
struct FieldCodec<Color> {
  /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  static bool Read(const Json& j, Color& out, FieldLoadContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, FieldLoadContext& ctx) {
    if (!j.is_array()) return false;
    out.assign(j.size(), T{});
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
    return true;
  }
};

/// {"ref": "Child/Path"} names an object in the same tree; null leaves the Ref empty.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static bool Read(const Json& j, Ref<SceneObject>& out, FieldLoadContext& ctx);
};
/// {"ref": "Child/Path", "component": "TypeName", "index": 0} names a component in the tree.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Read(const Json& j, Ref<C>& out, FieldLoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return false;
    std::string path = j["ref"].get<std::string>();
    std::string type = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
    int index = j.contains("index") && j["index"].is_number_integer() ? j["index"].get<int>() : 0;
    Ref<C>* field = &out;
    FieldLoadContext* c = &ctx;
    std::string where = ctx.objectPath;
    ctx.fixups.push_back([field, c, path, type, index, where] {
      SceneObject* o = ResolveTreePath(c->root, path);
      C* found = nullptr;
      if (o) {
        if (!type.empty())
          found = dynamic_cast<C*>(FindComponentByTypeName(o, type, index));
        else
          found = o->Get<C>();
      }
      if (!found) {
        c->objectPath = where;
        c->Error("reference to \"" + path + "\" " + type + " not found");
      }
      *field = Ref<C>(found);
    });
    return true;
  }
};

/// An asset by resource path ("Image/Hero"); a missing asset is logged and left null.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static bool Read(const Json& j, std::shared_ptr<A>& out, FieldLoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) return false;
    std::string path = j.get<std::string>();
    if (path.empty()) return true;
    out = Assets::Load<A>(path);
    if (!out) ctx.Error("missing asset \"" + path + "\"");
    return true;
  }
};

/// Copying a field between clones: plain assignment, except references into the copied tree.
template <class T>
inline void CopyField(T& dst, const T& src, const CloneContext&) {
  dst = src;
}
template <class C>
inline void CopyField(Ref<C>& dst, const Ref<C>& src, const CloneContext& ctx) {
  C* s = src.Get();
  dst = s ? Ref<C>(static_cast<C*>(ctx.Remap(s))) : Ref<C>();
}
template <class T>
inline void CopyField(std::vector<T>& dst, const std::vector<T>& src, const CloneContext& ctx) {
  dst.resize(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) CopyField(dst[i], src[i], ctx);
}

struct FieldDesc {
  std::string name;
  std::function<bool(Component&, const Json&, FieldLoadContext&)> read;
  std::function<void(Component&, const Component&, const CloneContext&)> copy;
};

struct TypeDesc {
  std::string name;
  std::type_index type = typeid(void);
  bool takesStay = true;      // overrides OnTriggerStay, or could not be told
  bool takesTriggers = true;  // overrides any trigger hook, or could not be told
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldDesc> fields;
  const FieldDesc* FindField(std::string_view field) const;
};

template <class T>
class TypeBuilder;

/// Component types by name, with their data fields. Each type registers once at start-up, so
/// a second registration of a name or a class asserts; templates, scenes and clones build
/// components only through it.
class TypeRegistry {
 public:
  template <class T>
  static TypeBuilder<T> Register(std::string name);
  static const TypeDesc* Find(std::string_view name);
  static const TypeDesc* Find(std::type_index type);
  static TypeDesc& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDesc& desc) : desc_(desc) {}

  template <class F, class Owner>
  TypeBuilder& Field(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    desc_.fields.push_back(FieldDesc{name,
                                     [member](Component& c, const Json& j, FieldLoadContext& ctx) {
                                       return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
                                     },
                                     [member](Component& dst, const Component& src, const CloneContext& ctx) {
                                       CopyField(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
                                     }});
    return *this;
  }

  /// Takes over the fields of an already registered base type.
  template <class B>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    if (const TypeDesc* base = TypeRegistry::Find(typeid(B)))
      for (const auto& f : base->fields) desc_.fields.push_back(f);
    return *this;
  }

 private:
  TypeDesc& desc_;
};

/// True unless `T` visibly keeps Component's empty OnTriggerStay: a hook overridden anywhere on
/// the way down, or out of reach from here (private), counts as taken.
template <class T>
constexpr bool TakesStay() {
  if constexpr (requires { &T::OnTriggerStay; })
    return !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
  else
    return true;
}

/// True unless `T` visibly keeps all three of Component's empty trigger hooks.
template <class T>
constexpr bool TakesTriggers() {
  using Hook = void (Component::*)(Collider&);
  if constexpr (requires {
                  &T::OnTriggerBegin;
                  &T::OnTriggerStay;
                  &T::OnTriggerEnd;
                })
    return !std::is_same_v<decltype(&T::OnTriggerBegin), Hook> || !std::is_same_v<decltype(&T::OnTriggerStay), Hook> ||
           !std::is_same_v<decltype(&T::OnTriggerEnd), Hook>;
  else
    return true;
}

template <class T>
// NOLINTNEXTLINE(performance-unnecessary-value-param): it is moved; clang-tidy 14 misses moves in templates
TypeBuilder<T> TypeRegistry::Register(std::string name) {
  TypeDesc& d = Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
  d.takesStay = TakesStay<T>();
  d.takesTriggers = TakesTriggers<T>();
  return TypeBuilder<T>(d);
}

}  // namespace eng
