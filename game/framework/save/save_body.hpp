#pragma once
#include <cstddef>
#include <memory>

#include "game/framework/save/save_manager.hpp"

/// The `body` of one part of the slot save: it reads the part from `SaveManager::body` at every
/// use, so nothing caches a part and replacing `SaveManager::body` switches the whole run at
/// once. Used like the part's shared pointer (`PlayerData::body->np`, `PlayerData::body = p`).
template <class T, std::shared_ptr<T> SaveManager::*Part>
class SaveBody {
 public:
  std::shared_ptr<T>& ptr() const { return (*SaveManager::body).*Part; }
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
};
