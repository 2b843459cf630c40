#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.hpp"

namespace eng {

class SceneObject;

/// The argument values one animation event carries. The receiving method takes the one its
/// signature asks for (none, a string, an int, a float or an object), as content authors expect.
struct EventArgs {
  /// The event's text, borrowed from the clip for the call (events fire every frame); null
  /// reads as "".
  const std::string* stringParameter = nullptr;
  int intParameter = 0;
  float floatParameter = 0;
  /// Resolved when the event fires; null when the clip names no object or it is gone.
  SceneObject* objectParameter = nullptr;

  const std::string& text() const {
    static const std::string none;
    return stringParameter ? *stringParameter : none;
  }
};

/// Named methods that animation events may call, registered once per component type:
///   EventMethods::Register<AnimeEventReceiver>("ShowEFT", &AnimeEventReceiver::ShowEFT);
/// Supported signatures: void(), void(std::string), void(const std::string&), void(int),
/// void(float), void(SceneObject*), void(SceneObject&) (not called for a missing object).
class EventMethods {
 public:
  template <class T, class M>
  // NOLINTNEXTLINE(performance-unnecessary-value-param): it is moved; clang-tidy 14 misses moves in templates
  static void Register(std::string name, M T::*method) {
    static_assert(std::is_base_of_v<Component, T>, "event receivers are components");
    Add(
        std::move(name), typeid(T), [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
        [method](Component& c, const EventArgs& args) { return Invoke(static_cast<T&>(c), method, args); });
  }

  /// Calls `name` on every enabled component of `object` that registered it (at most once per
  /// component, the most derived registration first); returns how many were called. Each call
  /// is guarded: a throw is logged and the others still run.
  static int Send(SceneObject& object, std::string_view name, const EventArgs& args);
  /// True when some registered type has a method of this name.
  static bool IsKnown(std::string_view name);

 private:
  using Match = std::function<bool(Component&)>;
  using Call = std::function<bool(Component&, const EventArgs&)>;
  static void Add(std::string name, std::type_index type, Match matches, Call call);

  template <class T>
  static bool Invoke(T& self, void (T::*m)(), const EventArgs&) {
    (self.*m)();
    return true;
  }
  template <class T>
  static bool Invoke(T& self, void (T::*m)(std::string), const EventArgs& a) {
    (self.*m)(a.text());
    return true;
  }
  template <class T>
  static bool Invoke(T& self, void (T::*m)(const std::string&), const EventArgs& a) {
    (self.*m)(a.text());
    return true;
  }
  template <class T>
  static bool Invoke(T& self, void (T::*m)(int), const EventArgs& a) {
    (self.*m)(a.intParameter);
    return true;
  }
  template <class T>
  static bool Invoke(T& self, void (T::*m)(float), const EventArgs& a) {
    (self.*m)(a.floatParameter);
    return true;
  }
  template <class T>
  static bool Invoke(T& self, void (T::*m)(SceneObject*), const EventArgs& a) {
    (self.*m)(a.objectParameter);
    return true;
  }
  template <class T>
  static bool Invoke(T& self, void (T::*m)(SceneObject&), const EventArgs& a) {
    if (!a.objectParameter) return false;
    (self.*m)(*a.objectParameter);
    return true;
  }
};

}  // namespace eng
