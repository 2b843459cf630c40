#pragma once
#include "engine/core/component.hpp"
#include "game/framework/scene_instance.hpp"

/// Singleton base for scene components that take the engine's own calls. `instance()` returns
/// the cached object, else finds one in the loaded scenes, else (while auto-creation is on) runs
/// a fresh detached T's `init`, whose result becomes the auto-creation flag, and searches again.
template <class T>
class InstanceBase : public eng::Component {
 public:
  static T* instance() {
    return FindOrCreateInstance(cached_, isAutoCreate, [](T& fresh) { return fresh.init(); });
  }
  /// The creation hook; return true when it made a findable instance (creation stays possible).
  virtual bool init() { return false; }

  static inline bool isAutoCreate = true;

  /// Forgets the cached instance and allows creation again (ResetGameState).
  static void ResetInstanceForTests() {
    cached_ = nullptr;
    isAutoCreate = true;
  }

 protected:
  static void SetInstance(T* t) { cached_ = t; }

 private:
  static inline eng::Ref<T> cached_;
};
