/*
 * Makes object trees in two ways, from JSON nodes (Build) and by copying an existing tree
 * (CopyTree). Both give detached trees that belong to no scene until Attach puts them under a
 * parent or into the active scene. Spawn ties it together: it loads a Template through the Assets
 * cache, parsing it on first use, then clones its root and attaches the clone. A JSON node that
 * names a template starts from such a clone and lays its own values over it. Most errors in a node
 * are reported through the context and just the faulty part is skipped.
 */
#include "engine/assets/templates.hpp"

#include <string>

#include "engine/assets/assets.hpp"
#include "engine/assets/json_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace eng {
namespace {

// An absent key counts as success and leaves out untouched, so callers preload it with the value
// to keep. The numbers are written from &out.x onwards, which relies on Vec3 holding x, y and z as
// consecutive floats.
bool ReadVec3(const Json& node, const char* key, Vec3& out, FieldLoadContext& ctx) {
  if (!node.contains(key)) return true;
  if (!ReadFloats(node[key], &out.x, 2, 3)) {
    ctx.Error(std::string("\"") + key + "\" must be an array of 2 or 3 numbers");
    return false;
  }
  return true;
}

void ReadComponent(SceneObject& object, const Json& entry, FieldLoadContext& ctx) {
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    ctx.Error("component without a \"type\" name");
    return;
  }
  std::string type = entry["type"].get<std::string>();
  const TypeDesc* desc = TypeRegistry::Find(type);
  if (!desc) {
    ctx.Error("unknown component type \"" + type + "\"");
    return;
  }
  std::unique_ptr<Component> c = desc->create();
  // The object takes ownership on the next line; raw stays usable for setting the flag and fields.
  Component* raw = c.get();
  object.AddComponent(std::move(c));  // detached: no hook runs
  if (entry.contains("enabled") && entry["enabled"].is_boolean()) raw->SetEnabled(entry["enabled"].get<bool>());
  if (!entry.contains("fields")) return;
  const Json& fields = entry["fields"];
  if (!fields.is_object()) {
    ctx.Error(type + ": \"fields\" must be an object");
    return;
  }
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // An unknown or unreadable field is reported and the loop goes on, so one bad entry does not
    // cost the component its other fields.
    const FieldDesc* f = desc->FindField(it.key());
    if (!f) {
      ctx.Error(type + ": unknown field \"" + it.key() + "\"");
      continue;
    }
    if (!f->read(*raw, it.value(), ctx))
      ctx.Error(type + "." + it.key() + ": wrong kind of value " + it.value().dump());
  }
}

// Template instances nest (a template may name another); a cycle would never end.
constexpr int kMaxInstanceDepth = 16;
// Counts the template loads now on the call stack. It lives outside FieldLoadContext because every
// nested load goes through Templates::Parse, which starts a fresh context. With the limit at 16, a
// 17th load inside the others is refused.
int instanceDepth = 0;

// A copy of the template a node names; null (logged) when it is missing or nests too deep.
std::unique_ptr<SceneObject> Instantiate(const Json& node, FieldLoadContext& ctx, const std::string& path) {
  std::string saved = ctx.objectPath;
  ctx.objectPath = path.empty() ? std::string("(template instance)") : path + "/(template instance)";
  std::unique_ptr<SceneObject> copy;
  if (!node["template"].is_string()) {
    ctx.Error("\"template\" must be a template path");
  } else if (instanceDepth >= kMaxInstanceDepth) {
    ctx.Error("template instances nest deeper than " + std::to_string(kMaxInstanceDepth) + " (a cycle?) at \"" +
              node["template"].get<std::string>() + "\"");
  } else {
    const std::string templatePath = node["template"].get<std::string>();
    ++instanceDepth;
    auto t = Assets::Load<Template>(templatePath);
    --instanceDepth;
    // The loaded template is shared through the cache, so the node's own values must go onto a
    // copy.
    if (t && t->root)
      copy = Templates::CloneDetached(*t->root);
    else
      ctx.Error("no template \"" + templatePath + "\"");
  }
  ctx.objectPath = saved;
  return copy;
}

// Builds one node and, by recursion, its children. The name comes from the node, else from the
// template instance, else it is "GameObject". ctx.objectPath follows the node being read so that
// errors can say where they are, for example "Town/Door", and is put back on each way out.
std::unique_ptr<SceneObject> Build(const Json& node, FieldLoadContext& ctx, const std::string& path) {
  std::string saved = ctx.objectPath;
  if (!node.is_object()) {
    ctx.objectPath = path;
    ctx.Error("object node must be a JSON object");
    ctx.objectPath = saved;
    return nullptr;
  }
  const bool instance = node.contains("template");
  std::unique_ptr<SceneObject> object;
  if (instance) {
    object = Instantiate(node, ctx, path);
    if (!object) {
      ctx.objectPath = saved;
      return nullptr;
    }
  }
  std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                     : object                                          ? object->name
                                                                       : "GameObject";
  ctx.objectPath = path.empty() ? name : path + "/" + name;
  if (object)
    object->name = name;
  else
    object = SceneObject::CreateDetached(name);
  // The outermost object gets here before its children do, so it becomes the root for the whole
  // context.
  if (!ctx.root) ctx.root = object.get();
  if (node.contains("tag") && node["tag"].is_string()) object->tag = node["tag"].get<std::string>();
  if (node.contains("layer")) {
    // Read wide, so a huge number cannot wrap into range.
    if (node["layer"].is_number_integer() && node["layer"].get<std::int64_t>() >= 0 &&
        node["layer"].get<std::int64_t>() < 32)
      object->layer = static_cast<int>(node["layer"].get<std::int64_t>());
    else
      ctx.Error("\"layer\" must be an integer 0..31");
  }
  if (node.contains("active")) {
    if (node["active"].is_boolean())
      object->SetActive(node["active"].get<bool>());
    else
      ctx.Error("\"active\" must be true or false");
  }
  Vec3 euler;
  // Starting from the current value lets a template instance keep its position when the node gives
  // none.
  Vec3 position = object->transform.localPosition;
  ReadVec3(node, "position", position, ctx);
  object->transform.SetLocalPosition(position);
  // ReadVec3 also returns true for an absent key, so without the contains test a node with no
  // rotation would reset its template's rotation to zero.
  if (node.contains("rotation") && ReadVec3(node, "rotation", euler, ctx))
    object->transform.SetLocalRotation(Quat::Euler(euler));
  if (node.contains("scale")) {
    Vec3 scale = object->transform.localScale;
    ReadVec3(node, "scale", scale, ctx);
    object->transform.SetLocalScale(scale);
  }
  // On a template instance these add to the components the clone already has; the children below
  // are likewise appended after the template's own.
  if (node.contains("components")) {
    if (node["components"].is_array())
      for (const auto& entry : node["components"]) ReadComponent(*object, entry, ctx);
    else
      ctx.Error("\"components\" must be an array");
  }
  if (node.contains("children")) {
    if (node["children"].is_array()) {
      std::string here = ctx.objectPath;
      for (const auto& childNode : node["children"]) {
        auto child = Build(childNode, ctx, here);
        if (!child) continue;
        SceneObject* raw = child.get();
        object->ChildrenInternal().push_back(std::move(child));
        // The null scene keeps the child detached; Attach supplies the scene for the whole tree
        // later.
        raw->SetParentInternal(object.get(), nullptr);
      }
      ctx.objectPath = here;
    } else {
      ctx.Error("\"children\" must be an array");
    }
  }
  ctx.objectPath = saved;
  return object;
}

// A component copied, and its type, for the field pass once the whole tree stands.
struct CopiedComponent {
  const Component* from;
  Component* to;
  const TypeDesc* desc;
};

// First of two passes: creates the objects and components and records each pair, but copies no
// registered fields. Destroyed objects and components are left out, and so are components whose
// type is not registered, which are logged.
std::unique_ptr<SceneObject> CopyTree(const SceneObject& src, CloneContext& ctx, std::vector<CopiedComponent>& pairs) {
  auto copy = SceneObject::CreateDetached(src.name);
  // Maps each source object, and below each component, to its copy, so that the field pass can
  // translate a reference within the tree.
  ctx.map[&src] = copy.get();
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->SetActive(src.IsActiveSelf());
  copy->transform.SetLocalPosition(src.transform.localPosition);
  copy->transform.SetLocalRotation(src.transform.localRotation);
  copy->transform.SetLocalScale(src.transform.localScale);
  for (auto& c : src.components()) {
    if (c->IsDestroyed()) continue;
    const Component& component = *c;  // typeid of a plain reference: `*c` is a call
    const TypeDesc* desc = TypeRegistry::Find(typeid(component));
    if (!desc) {
      LogError("Templates: cannot copy unregistered component on \"" + src.name + "\"");
      continue;
    }
    std::unique_ptr<Component> made = desc->create();
    Component* raw = made.get();
    copy->AddComponent(std::move(made));
    raw->SetEnabled(c->IsEnabled());
    ctx.map[c.get()] = raw;
    pairs.push_back({c.get(), raw, desc});
  }
  for (auto& child : src.children()) {
    if (child->IsDestroyed()) continue;
    auto kid = CopyTree(*child, ctx, pairs);
    SceneObject* raw = kid.get();
    copy->ChildrenInternal().push_back(std::move(kid));
    raw->SetParentInternal(copy.get(), nullptr);
  }
  return copy;
}

}  // namespace

std::unique_ptr<SceneObject> Templates::BuildTree(const Json& node, FieldLoadContext& ctx) {
  auto tree = Build(node, ctx, "");
  // Fixups wait until the whole tree stands, so they can deal with objects that come later in the
  // file than the field that queued them.
  for (auto& fix : ctx.fixups) fix();
  ctx.fixups.clear();
  return tree;
}

std::shared_ptr<Template> Templates::Parse(std::string_view text, std::string_view file) {
  auto parsed = ParseJsonText(text);
  if (!parsed) {
    LogError(std::string(file) + ": broken JSON: " + parsed.Error());
    return nullptr;
  }
  const Json& node = parsed.Value();
  FieldLoadContext ctx;
  ctx.file = std::string(file);
  auto t = std::make_shared<Template>();
  t->path = std::string(file);
  t->root = BuildTree(node, ctx);
  if (!t->root) return nullptr;
  return t;
}

std::unique_ptr<SceneObject> Templates::CloneDetached(const SceneObject& source) {
  CloneContext ctx;
  std::vector<CopiedComponent> pairs;
  auto tree = CopyTree(source, ctx, pairs);
  // Fields are copied once ctx.map is complete; done during CopyTree, a field could need the copy
  // of an object not yet made.
  for (const auto& [from, to, desc] : pairs)
    for (const auto& f : desc->fields) f.copy(*to, *from, ctx);
  return tree;
}

// Hands the tree to its parent, or to the active scene's roots when the parent is null or already
// destroyed. The returned pointer is not owning. A null tree gives null.
SceneObject* Templates::Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  if (!tree) return nullptr;
  SceneObject* raw = tree.get();
  if (parent && !parent->IsDestroyed()) {
    parent->ChildrenInternal().push_back(std::move(tree));
    raw->SetParentInternal(parent, parent->scene());
  } else {
    Scene& scene = Scene::Active();
    scene.AppendRootInternal(std::move(tree));
    raw->SetParentInternal(nullptr, &scene);
  }
  // Comes last, since parent and scene must be set before the activation state is worked out
  // again.
  raw->RefreshActivation();
  return raw;
}

SceneObject* Templates::Clone(const SceneObject& source, SceneObject* parent) {
  auto tree = CloneDetached(source);
  // The root alone is renamed, "Slime" to "Slime(Clone)"; children keep their names.
  tree->name = source.name + "(Clone)";
  return Attach(std::move(tree), parent);
}

SceneObject* Templates::Spawn(std::string_view path, SceneObject* parent) {
  // Holding the shared pointer keeps the template alive while it is cloned, even if the cache is
  // cleared meanwhile.
  auto t = Assets::Load<Template>(path);
  if (!t || !t->root) return nullptr;
  return Clone(*t->root, parent);
}

void RegisterTemplateAssetType() {
  Assets::RegisterType(typeid(Template), {{".json"}, [](const std::filesystem::path& file, std::string_view path) {
                                            auto bytes = ReadFileBytes(file);
                                            // Both returns are spelled as shared_ptr<void> because
                                            // a lambda without a declared return type needs them
                                            // to match.
                                            if (!bytes) return std::shared_ptr<void>();
                                            std::string text(bytes->begin(), bytes->end());
                                            return std::static_pointer_cast<void>(Templates::Parse(text, path));
                                          }});
}

}  // namespace eng
