/*
 * Holds the process-wide table of component types and reads colours and object references from
 * JSON into component fields. A type enters through TypeRegistry::Add, which files one descriptor
 * under both its name and its C++ class, and the lookups here go through one of those two indexes.
 * References take two steps: reading the field only queues a closure in the load context, and that
 * closure resolves the path from the context's root when it runs. The root must therefore be set
 * and the tree complete before the fixups run.
 */
#include "engine/assets/type_registry.hpp"

#include <charconv>

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"

namespace eng {
namespace {

// `types` owns the descriptors and both maps hold plain pointers to them. The unique_ptr keeps
// each address fixed while the vector grows, which the TypeDesc& kept by a TypeBuilder depends on.
struct Registry {
  std::vector<std::unique_ptr<TypeDesc>> types;
  std::unordered_map<std::string, TypeDesc*> byName;
  std::unordered_map<std::type_index, TypeDesc*> byType;
};

Registry& R() {
  static Registry r;
  return r;
}

// The parse must use up the whole of `s`, so "1G" fails instead of reading as 1. "80" gives 128 /
// 255, about 0.502.
bool HexByte(std::string_view s, float& out) {
  unsigned v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = static_cast<float>(v) / 255.0f;
  return true;
}

}  // namespace

const std::string& RegisteredTypeName(const std::type_info& type) {
  static const std::string none;
  auto it = R().byType.find(type);
  return it == R().byType.end() ? none : it->second->name;
}

// A class that was never registered counts as taking the hook, matching the defaults in TypeDesc.
bool RegisteredTakesStay(const std::type_info& type) {
  auto it = R().byType.find(type);
  return it == R().byType.end() || it->second->takesStay;
}

bool RegisteredTakesTriggers(const std::type_info& type) {
  auto it = R().byType.find(type);
  return it == R().byType.end() || it->second->takesTriggers;
}

void FieldLoadContext::Error(std::string_view what) {
  ++errors;
  LogError(file + ": " + (objectPath.empty() ? std::string("<root>") : objectPath) + ": " + std::string(what));
}

// `out` needs room for `maxCount` floats. Elements beyond the array's size are left alone, so
// callers preset optional ones such as z or alpha; a non-number midway leaves the earlier elements
// already written.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& out, FieldLoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    out.a = 1;
    float* ch[] = {&out.r, &out.g, &out.b, &out.a};
    // "#FF8000" fills r = 1, g = 0.502 and b = 0 and keeps the alpha of 1 set above; with eight
    // digits the fourth pair replaces it.
    for (std::size_t i = 0; i * 2 < s.size(); ++i)
      if (!HexByte(std::string_view(s).substr(i * 2, 2), *ch[i])) return false;
    return true;
  }
  out.a = 1;
  return ReadFloats(j, &out.r, 3, 4);
}

bool FieldCodec<Ref<SceneObject>>::Read(const Json& j, Ref<SceneObject>& out, FieldLoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return false;
  std::string path = j["ref"].get<std::string>();
  Ref<SceneObject>* field = &out;
  FieldLoadContext* c = &ctx;
  std::string where = ctx.objectPath;
  // The closure keeps the addresses of the field and the context, so neither may move or die
  // before the fixups run.
  ctx.fixups.push_back([field, c, path, where] {
    SceneObject* o = ResolveTreePath(c->root, path);
    if (!o) {
      // By now the context's path may name another object, so the path saved at read time is put
      // back for the error text.
      c->objectPath = where;
      c->Error("reference to \"" + path + "\" not found");
    }
    *field = Ref<SceneObject>(o);
  });
  return true;
}

SceneObject* ResolveTreePath(SceneObject* root, std::string_view path) {
  if (!root) return nullptr;
  if (path.empty() || path == ".") return root;
  Transform* t = root->transform.Find(path);
  return t ? t->sceneObject() : nullptr;
}

// `seen` advances only on a name match: among types A, B, A, index 1 of "A" is the third
// component. A negative index finds nothing.
Component* FindComponentByTypeName(SceneObject* object, std::string_view typeName, int index) {
  if (!object) return nullptr;
  int seen = 0;
  for (auto& c : object->components())
    if (c->TypeName() == typeName && seen++ == index) return c.get();
  return nullptr;
}

const FieldDesc* TypeDesc::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

TypeDesc& TypeRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
  auto& r = R();
  ENG_ASSERT(!r.byName.contains(name), "component type \"" + name + "\" registered twice");
  ENG_ASSERT(!r.byType.contains(type), "component class registered twice, again as \"" + name + "\"");
  auto desc = std::make_unique<TypeDesc>();
  desc->name = std::move(name);
  desc->type = type;
  desc->create = std::move(create);
  // Taken before the move below empties `desc`; both maps and the returned reference use it.
  TypeDesc* raw = desc.get();
  r.types.push_back(std::move(desc));
  r.byName[raw->name] = raw;
  r.byType[type] = raw;
  return *raw;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) {
  auto it = R().byName.find(std::string(name));
  return it == R().byName.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) {
  auto it = R().byType.find(type);
  return it == R().byType.end() ? nullptr : it->second;
}

}  // namespace eng
