#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/name.hpp"
#include "engine/core/transform.hpp"

namespace eng {

class Scene;

/// An object in a scene: name, tag, layer, active flag, transform, ordered components and
/// ordered children (creation order). Objects are owned by their parent or their scene.
class SceneObject : public EngineObject {
 public:
  /// Makes an empty object at the root of the active scene, or under `parent` (keeping local
  /// placement). Hooks of components added later run as they are added.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  /// Makes an object outside any scene (a template prototype); no hook ever runs on it.
  static std::unique_ptr<SceneObject> CreateDetached(std::string name);

  ~SceneObject() override;

  /// "Untagged", the tag of every new object.
  static const Name& DefaultTag();

  std::string name;
  /// Interned where it is set, so the step compares tags as pointers.
  Name tag = DefaultTag();
  int layer = 0;  // 0..31
  Transform transform{this};
  /// Bumped by the game's pool each time it takes the object back, so work captured during an
  /// earlier use can tell it is stale.
  std::uint32_t useGeneration = 0;

  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInTree() const { return activeInTree_; }
  /// Runs OnCreate/OnEnabled or OnDisabled down the subtree as its live state changes.
  void SetActive(bool on);

  Scene* scene() const { return scene_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Changes each time a component is added or removed, to a value no object had before, so
  /// a list drawn from the components can be kept while it stays the same.
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  template <class T>
  T* Add() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  /// Adds a component made elsewhere (from the type registry); hooks run if the object is live.
  Component* AddComponent(std::unique_ptr<Component> component);
  /// Removes at once: OnDisabled (if live) and OnDestroyed run, Refs to it die.
  void Remove(Component* component);

  /// First component of type T (or derived) on this object, in component order.
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    AppendAll(out);
    return out;
  }
  /// GetAll's components added to the end of `out`.
  template <class T>
  void AppendAll(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// This object first, then active descendants depth first.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (auto* t = Get<T>()) return t;
    for (auto& child : children_) {
      if (child->IsDestroyed() || (!includeInactive && !child->IsActiveInTree())) continue;
      if (auto* t = child->GetInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// Every T on this object and below, depth first in child order.
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// Calls `visit(T&)` for every T GetAllInChildren would list, in its order, without building
  /// the list; a visit that returns true stops the walk. True when one did.
  template <class T, class Visit>
  bool VisitInChildren(Visit&& visit, bool includeInactive = false) const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get()); t && visit(*t)) return true;
    for (auto& child : children_) {
      if (child->IsDestroyed() || (!includeInactive && !child->IsActiveInTree())) continue;
      if (child->VisitInChildren<T>(visit, includeInactive)) return true;
    }
    return false;
  }
  /// This object first, then its ancestors.
  template <class T>
  T* GetInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->Get<T>()) return t;
    return nullptr;
  }

  /// Depth first over this object and every descendant, self first, inactive included.
  template <class F>
  void Walk(F&& f) {
    f(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(f);
  }

  // Engine internals used by Transform, Scene and the destroy path.
  void SetParentInternal(SceneObject* parent, Scene* scene, int siblingIndex = -1);
  std::unique_ptr<SceneObject> DetachInternal();
  void RefreshActivation();
  void DestroyHooks();
  std::vector<std::unique_ptr<SceneObject>>& ChildrenInternal() { return children_; }
  void SetSceneRecursive(Scene* scene);
  bool IsLive() const;

 private:
  explicit SceneObject(std::string n) : name(std::move(n)) {}
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    VisitInChildren<T>(
        [&out](T& t) {
          out.push_back(&t);
          return false;
        },
        includeInactive);
  }
  void UpdateActivation(bool parentActive);
  void ActivateComponents();
  void DeactivateComponents();

  bool activeSelf_ = true;
  bool activeInTree_ = false;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t componentsVersion_ = 0;
  void ComponentsChanged();
};

/// Destroys at once: hooks run, the object leaves its parent and every find, Refs die.
/// Memory is freed at the end of the frame, so pointers held within this frame stay valid.
void DestroyNow(SceneObject* object);
/// The rest of DestroyNow once the hooks have run: the object leaves its parent or scene and is
/// buried. Engine internal (Scene::DestroyAll).
void LeaveAfterDestroyInternal(SceneObject* object);
/// Destroys at the frame's commit point (after OnLateFrame).
void DestroyLater(SceneObject* object);
/// Moves a root object (or the root of its tree) into the set kept across scene loads.
void KeepAcrossScenes(SceneObject* object);

}  // namespace eng
