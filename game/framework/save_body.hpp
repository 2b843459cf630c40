#pragma once
#include <cstddef>
#include <memory>

/// The `body` of one part of the slot save: it reads the part from the live slot save at every
/// use, so nothing caches a part and replacing the slot save switches the whole run at once.
/// Used like the part's shared pointer (`PlayerData::body->np`, `PlayerData::body = p`).
///
/// The slot save lives in game/save, above the subsystems that own its parts, so the part is
/// found through `find`, which game/save points at its slot save as the program starts. A
/// program built without game/save keeps each part here instead.
template <class T>
class SaveBody {
 public:
  using Find = std::shared_ptr<T>& (*)();
  static inline Find find = nullptr;

  std::shared_ptr<T>& ptr() const { return find ? find() : Unbound(); }
  T* get() const { return ptr().get(); }
  T* operator->() const { return ptr().get(); }
  T& operator*() const { return *ptr(); }
  explicit operator bool() const { return ptr() != nullptr; }
  operator std::shared_ptr<T>() const { return ptr(); }  // NOLINT(google-explicit-constructor): reads as the part
  bool operator==(std::nullptr_t) const { return ptr() == nullptr; }
  /// Replaces the part in the live slot save.
  const SaveBody& operator=(std::shared_ptr<T> part) const {
    ptr() = std::move(part);
    return *this;
  }

 private:
  static std::shared_ptr<T>& Unbound() {
    static std::shared_ptr<T> part = std::make_shared<T>();
    return part;
  }
};
