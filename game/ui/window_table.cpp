/*
 * Keeps windows in a vector of slots searched from the front, so an entry's index is its place in
 * table order. A removal blanks its slot and pushes the index on a stack, which the next new name
 * pops.
 */
#include "game/ui/window_table.hpp"

#include "game/ui/window_base.hpp"

std::string WithoutClone(std::string name) {
  static const std::string kClone = "(Clone)";
  // Searching from the start again also catches a mark that an erase has just formed:
  // "(Clo(Clone)ne)" ends up empty.
  for (std::size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
    name.erase(at, kClone.size());
  return name;
}

// The result points into slots_, so adding a name later may move the storage and leave it
// dangling.
const WindowTable::Entry* WindowTable::Find(const std::string& name) const {
  for (const Slot& s : slots_)
    if (s.used && s.entry.name == name) return &s.entry;
  return nullptr;
}

void WindowTable::Set(const std::string& name, WindowBase* window, std::type_index type) {
  for (Slot& s : slots_)
    if (s.used && s.entry.name == name) {
      s.entry.window = window;
      s.entry.type = type;
      return;
    }
  Entry e{name, eng::Ref<WindowBase>(window), type};
  if (!vacated_.empty()) {
    std::size_t i = vacated_.back();
    vacated_.pop_back();
    slots_[i] = Slot{std::move(e), true};
  } else {
    slots_.push_back(Slot{std::move(e), true});
  }
  ++count_;
}

bool WindowTable::Remove(const std::string& name) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used && slots_[i].entry.name == name) {
      // Blanked rather than erased: erasing would shift the later entries and make the indexes in
      // vacated_ wrong.
      slots_[i] = Slot{};
      vacated_.push_back(i);
      --count_;
      return true;
    }
  return false;
}

const WindowTable::Entry* WindowTable::Last() const {
  for (std::size_t i = slots_.size(); i-- > 0;)
    if (slots_[i].used) return &slots_[i].entry;
  return nullptr;
}

std::vector<WindowTable::Entry> WindowTable::Entries() const {
  std::vector<Entry> out;
  out.reserve(count_);
  for (const Slot& s : slots_)
    if (s.used) out.push_back(s.entry);
  return out;
}

void WindowTable::Clear() {
  slots_.clear();
  vacated_.clear();
  count_ = 0;
}
