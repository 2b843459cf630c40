#pragma once
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"

/// A unit of work taking `Args`, comparable by (target object, operation) so that adding the same
/// work twice lists it once. Work bound to an object holds only a Ref to it, so it is skipped
/// once the object is gone. The game manager's lists hold `GameAction` (no arguments); the
/// wallet's listeners take the currency and the change.
template <class... Args>
struct GameCall {
  eng::HandleId target;      // the object the work belongs to; null for static work
  const void* op = nullptr;  // identifies the operation
  bool hasTarget = false;
  std::function<void(Args...)> run;
  std::shared_ptr<const char> token;  // keeps a one-off action's identity unique

  bool operator==(const GameCall& o) const { return target == o.target && op == o.op && hasTarget == o.hasTarget; }
  /// True when the work was bound to an object that has been destroyed since.
  bool IsTargetGone() const { return hasTarget && eng::HandleTable::Get(target) == nullptr; }

  /// Binds a member function of a component (or any engine object).
  template <auto Method, class T>
  static GameCall Bind(T* object) {
    static const char tag = 0;
    eng::Ref<T> ref(object);
    return GameCall{object ? object->Handle() : eng::HandleId{}, &tag, object != nullptr,
                    [ref](Args... args) {
                      if (T* o = ref.Get()) (o->*Method)(args...);
                    },
                    nullptr};
  }
  /// Static work, identified by the function itself.
  static GameCall Static(void (*fn)(Args...)) {
    return GameCall{{}, reinterpret_cast<const void*>(fn), false, fn, nullptr};
  }
  /// Work identified only by itself: never equal to another action.
  static GameCall Once(std::function<void(Args...)> fn) {
    auto token = std::make_shared<const char>(0);
    const void* id = token.get();
    return GameCall{{}, id, false, std::move(fn), std::move(token)};
  }
};

/// Work of the game manager's update lists and key events.
using GameAction = GameCall<>;
