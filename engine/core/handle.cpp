/*
 * Acquire reuses the most recently freed index before growing the table, and Release pushes
 * indexes back. Both work on one shared table, whose slot pointer and count are copied out for the
 * inline Get.
 */
#include "engine/core/handle.hpp"

#include <vector>

namespace eng {
namespace {

using Slot = HandleTable::Slot;

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is null
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

// Never destroyed: objects in static scenes may release their slots during exit.
Table& T() {
  static Table* t = new Table;
  return *t;
}

}  // namespace

HandleId HandleTable::Acquire(EngineObject* object) {
  ENG_ASSERT(IsMainThread(), "engine object made off the main thread");
  Table& t = T();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
    // Growth may move the vector's storage, so the pointer Get reads is renewed here.
    slots_ = t.slots.data();
    slotCount_ = static_cast<std::uint32_t>(t.slots.size());
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void HandleTable::Release(HandleId id) {
  ENG_ASSERT(IsMainThread(), "engine object destroyed off the main thread");
  Table& t = T();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  // A repeated or stale release stops here, so no index is pushed twice.
  if (s.generation != id.generation || !s.object) return;
  s.object = nullptr;
  ++s.generation;
  // Generation 0 belongs to the default HandleId, so a wrap from 4294967295 skips it.
  if (s.generation == 0) s.generation = 1;
  t.freeList.push_back(id.index);
  --t.live;
}

std::size_t HandleTable::LiveCount() { return T().live; }

}  // namespace eng
