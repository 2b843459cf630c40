#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/type_registry.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

/// A loaded template: a prototype object tree outside every scene. No hook ever runs on it;
/// spawning copies it.
struct Template {
  std::string path;
  std::unique_ptr<SceneObject> root;
};

/// Object templates: JSON trees under the content roots, spawned by deep copy.
///
/// A node is {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
/// "scale", "components": [{"type": "SpriteView", "fields": {...}}], "children": [...]}.
/// Every key but "name" may be left out.
///
/// A node with "template": "Prefabs/..." is an instance: a copy of that template, renamed by its
/// own "name" (else the template's) and placed by its own keys; its "components" and
/// "children" are added to the copy. A missing template is logged and the node left out.
class Templates {
 public:
  /// Copies the template at `path` under `parent` (or at the active scene's root), keeping its
  /// local placement, and names the copy with "(Clone)" appended. Null when the template is
  /// missing or unreadable (already logged for unreadable ones).
  static SceneObject* Spawn(std::string_view path, SceneObject* parent = nullptr);
  /// Copies a live or prototype object the same way.
  static SceneObject* Clone(const SceneObject& source, SceneObject* parent = nullptr);
  /// Copies `source` into a detached tree (no hooks), remapping inner references.
  static std::unique_ptr<SceneObject> CloneDetached(const SceneObject& source);
  /// Attaches a detached tree under `parent` or at the active scene's root, then runs its hooks.
  static SceneObject* Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent);

  /// Builds a detached tree from a parsed node; errors are logged through `ctx` and the
  /// offending component or field is skipped.
  static std::unique_ptr<SceneObject> BuildTree(const Json& node, FieldLoadContext& ctx);
  /// Parses JSON text into a template; null (logged) when the text is broken.
  static std::shared_ptr<Template> Parse(std::string_view text, std::string_view file);
};

/// Teaches the resource store to load Template assets (done by the store itself).
void RegisterTemplateAssetType();

}  // namespace eng
