#pragma once
#include <cstddef>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/handle.hpp"

class WindowBase;

/// An object's name without the "(Clone)" that spawning adds: the name windows are registered
/// under and panels look their children up by.
std::string WithoutClone(std::string name);

/// The window manager's table of open windows by name. Entries keep table order, and a new name
/// takes the place most recently vacated by a removal (vacated places are reused last first),
/// else goes after every entry; assigning to a present name keeps its place. So opening A and
/// B, closing A and opening C gives the order C, B. Windows are held by Ref, with their type
/// kept beside, so an entry whose object died is still known by its type. Main thread only.
class WindowTable {
 public:
  struct Entry {
    std::string name;
    eng::Ref<WindowBase> window;
    std::type_index type = typeid(void);
  };

  /// The entry named `name`, or null.
  const Entry* Find(const std::string& name) const;
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }
  /// Replaces the entry named `name` in place, or adds it (in the last vacated place, if any).
  void Set(const std::string& name, WindowBase* window, std::type_index type);
  /// Removes the entry named `name`; false when there is none.
  bool Remove(const std::string& name);
  /// The last entry in table order, or null when empty.
  const Entry* Last() const;
  /// Every entry in table order (a copy, so callers may close windows while walking it).
  std::vector<Entry> Entries() const;
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  /// Forgets every entry and every vacated place.
  void Clear();

 private:
  struct Slot {
    Entry entry;
    bool used = false;
  };
  std::vector<Slot> slots_;
  std::vector<std::size_t> vacated_;  // last vacated at the back
  std::size_t count_ = 0;
};
