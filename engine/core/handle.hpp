#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/assert.hpp"

namespace eng {

/// Slot index plus generation. Index 0 is the named null.
struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool operator==(const HandleId&) const = default;
};

class EngineObject;

/// The main thread's table of live engine objects. A released slot's generation is bumped,
/// so a stale handle never finds a reused slot's new owner. Acquiring or releasing on another
/// thread asserts.
class HandleTable {
 public:
  static HandleId Acquire(EngineObject* object);
  static void Release(HandleId id);
  /// Inline: every Ref look-up comes through here, many times a step.
  static EngineObject* Get(HandleId id) {
    if (id.index == 0 || id.index >= slotCount_) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  /// Slots in use, for leak checks in tests.
  static std::size_t LiveCount();

  struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 1;
  };

 private:
  // The table's slots as last grown (it lives in handle.cpp and is never freed).
  static inline const Slot* slots_ = nullptr;
  static inline std::uint32_t slotCount_ = 0;
};

/// Base of everything a Ref can point at: scene objects and components.
class EngineObject {
 public:
  EngineObject() : handle_(HandleTable::Acquire(this)) {}
  virtual ~EngineObject() { HandleTable::Release(handle_); }
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  HandleId Handle() const { return handle_; }
  /// True once destroyed; the memory stays valid until the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

 protected:
  /// Kills every Ref to this object now; the object itself is freed later.
  void MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    HandleTable::Release(handle_);
    handle_ = {};
  }

 private:
  HandleId handle_;
  bool destroyed_ = false;
};

/// A weak, generation-checked handle to a scene object or component. A dead or never-set Ref
/// compares equal to null; `IsAlive()` is one table lookup. Never hold raw pointers across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->Handle() : HandleId{}), wasSet_(object != nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.Id()), wasSet_(other.WasSet()) {}

  /// The object, or null when destroyed or never set.
  T* Get() const {
    EngineObject* o = HandleTable::Get(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  /// The object; asserts when it is dead or was never set. Use Get() where null is an answer.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  bool IsAlive() const { return HandleTable::Get(id_) != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  /// True when this handle was ever given an object, even one destroyed since.
  bool WasSet() const { return wasSet_; }
  HandleId Id() const { return id_; }

  /// Live handles compare by object; every dead handle equals null.
  bool operator==(const Ref& o) const {
    bool a = IsAlive(), b = o.IsAlive();
    return a == b && (!a || id_ == o.id_);
  }
  bool operator==(std::nullptr_t) const { return !IsAlive(); }
  bool operator==(const T* p) const { return Get() == p; }

  /// Checked downcast; null when the object is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T* Checked() const {
    T* object = Get();
    ENG_ASSERT(object, "dereferenced a dead or null Ref");
    return object;
  }

  HandleId id_;
  bool wasSet_ = false;
};

}  // namespace eng
