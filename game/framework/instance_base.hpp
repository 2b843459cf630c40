#pragma once
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

/// Singleton base for scene components that take the engine's own calls. `instance()` returns
/// the cached object, else finds one in the loaded scenes, else (while auto-creation is on) runs
/// a fresh detached T's `init`, whose result becomes the auto-creation flag, and searches again.
template <class T>
class InstanceBase : public eng::Component {
 public:
  static T* instance() {
    if (!cached_.IsAlive()) cached_ = eng::Scene::FindFirst<T>();
    if (isAutoCreate && !cached_.IsAlive()) {
      // A detached T exists only for its creation hook, which builds the real object.
      T fresh;
      isAutoCreate = fresh.init();
      if (!cached_.IsAlive()) cached_ = eng::Scene::FindFirst<T>();
    }
    return cached_.Get();
  }
  /// The creation hook; return true when it made a findable instance (creation stays possible).
  virtual bool init() { return false; }

  static inline bool isAutoCreate = true;

 protected:
  static void SetInstance(T* t) { cached_ = t; }

 private:
  static inline eng::Ref<T> cached_;
};
