#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace eng {

/// A loaded scene: an ordered list of root objects. There is always an active scene; a second,
/// persistent scene holds objects kept across scene loads.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  std::vector<std::unique_ptr<SceneObject>>& RootsInternal() { return roots_; }
  /// Destroys every root object (hooks run).
  void DestroyAll();

  /// The active scene.
  static Scene& Active();
  /// The scene holding objects kept across loads.
  static Scene& Persistent();
  /// Active then persistent.
  static std::array<Scene*, 2> Loaded();
  /// Replaces the active scene with `next`: the old scene's objects are destroyed first, then
  /// `next`'s objects go live (OnCreate, OnEnabled).
  static void Activate(std::unique_ptr<Scene> next);
  /// Destroys everything, persistent set included (tests, shutdown).
  static void ResetAll();

  /// First active object with this name across loaded scenes, depth first.
  static SceneObject* FindByName(std::string_view name);
  /// First live component of type T across loaded scenes, in hierarchy order.
  template <class T>
  static T* FindFirst() {
    T* found = nullptr;
    ForEachActiveObject([&](SceneObject& o) {
      if (!found) found = o.Get<T>();
      return found != nullptr;
    });
    return found;
  }
  /// Every component of type T on active objects, in hierarchy order (stable across runs).
  template <class T>
  static std::vector<T*> FindAll() {
    std::vector<T*> out;
    ForEachActiveObject([&](SceneObject& o) {
      for (T* t : o.GetAll<T>()) out.push_back(t);
      return false;
    });
    return out;
  }
  /// Visits active objects depth first; stops when `f` returns true.
  static void ForEachActiveObject(const std::function<bool(SceneObject&)>& f);

 private:
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace eng
