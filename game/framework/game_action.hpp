#pragma once
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"

/// A unit of work in the game manager's lists, comparable by (target object, operation) so that
/// adding the same work twice lists it once. Work bound to an object holds only a Ref to it, so
/// it is skipped once the object is gone.
struct GameAction {
  eng::HandleId target;      // the object the work belongs to; null for static work
  const void* op = nullptr;  // identifies the operation
  bool hasTarget = false;
  std::function<void()> run;
  std::shared_ptr<const char> token;  // keeps a one-off action's identity unique

  bool operator==(const GameAction& o) const { return target == o.target && op == o.op && hasTarget == o.hasTarget; }
  /// True when the work was bound to an object that has been destroyed since.
  bool IsTargetGone() const { return hasTarget && eng::HandleTable::Get(target) == nullptr; }

  /// Binds a member function of a component (or any engine object) without arguments.
  template <auto Method, class T>
  static GameAction Bind(T* object) {
    static const char tag = 0;
    eng::Ref<T> ref(object);
    return GameAction{object ? object->Handle() : eng::HandleId{}, &tag, object != nullptr,
                      [ref] {
                        if (T* o = ref.Get()) (o->*Method)();
                      },
                      nullptr};
  }
  /// Static work, identified by the function itself.
  static GameAction Static(void (*fn)()) {
    return GameAction{{}, reinterpret_cast<const void*>(fn), false, fn, nullptr};
  }
  /// Work identified only by itself: never equal to another action.
  static GameAction Once(std::function<void()> fn) {
    auto token = std::make_shared<const char>(0);
    const void* id = token.get();
    return GameAction{{}, id, false, std::move(fn), std::move(token)};
  }
};
