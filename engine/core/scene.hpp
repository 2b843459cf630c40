#pragma once
#include <array>
#include <cstddef>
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
  const std::vector<std::unique_ptr<SceneObject>>& roots() const {
    Settle();
    return roots_;
  }
  std::vector<std::unique_ptr<SceneObject>>& RootsInternal() {
    Settle();
    return roots_;
  }
  /// Destroys every root object (hooks run), first to last, in time linear in the objects.
  void DestroyAll();

  // Engine internals for the walks and moves that run while a scene closes, which must not
  // cost each closed root a shift of the whole list. While DestroyAll runs, the roots it has
  // closed leave their slots empty at the front of the stored list, dropped in one go the next
  // time roots() or RootsInternal() is asked (and when it ends), so those always show exactly
  // the roots still in the scene.
  /// The stored list: empty slots before FirstOpenRootInternal(), none after it.
  std::vector<std::unique_ptr<SceneObject>>& StoredRootsInternal() { return roots_; }
  const std::vector<std::unique_ptr<SceneObject>>& StoredRootsInternal() const { return roots_; }
  /// Where the roots still in the scene start in the stored list.
  std::size_t FirstOpenRootInternal() const { return closed_; }
  /// Puts `root` last among the roots (the caller then sets its parent and scene).
  void AppendRootInternal(std::unique_ptr<SceneObject> root) { roots_.push_back(std::move(root)); }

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
    FindAllInto(out);
    return out;
  }
  /// FindAll into `out`, emptied first: a caller that keeps the list takes no memory once grown.
  template <class T>
  static void FindAllInto(std::vector<T*>& out) {
    out.clear();
    ForEachActiveObject([&out](SceneObject& o) {
      o.AppendAll(out);
      return false;
    });
  }
  /// Visits active objects depth first; stops when `f` returns true.
  static void ForEachActiveObject(const std::function<bool(SceneObject&)>& f);

 private:
  /// Drops the empty slots of closed roots from the front of the list.
  void Settle() const {
    if (closed_ != 0) SettleSlow();
  }
  void SettleSlow() const;

  std::string name_;
  // Mutable for Settle: dropping empty slots changes nothing a caller can see.
  mutable std::vector<std::unique_ptr<SceneObject>> roots_;
  mutable std::size_t closed_ = 0;
};

}  // namespace eng
