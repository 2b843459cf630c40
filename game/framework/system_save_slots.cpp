// What the global save's slot lists may hold: the title, the save-slot window and the slot
// save's hand-back only ever file entries under the six slots.
#include <cmath>

#include "engine/core/text_format.hpp"
#include "game/framework/system_save.hpp"

namespace {

bool IsSlot(std::int32_t key) { return key >= 0 && key < SystemSave::kSlotCount; }

// Drops the entries `drop` says are wrong, one line each, in the dictionary's order.
template <class V, class Why>
void DropEntries(eng::Dictionary<std::int32_t, V>& dic, const char* name, Why why, std::vector<std::string>& fixes) {
  std::vector<std::int32_t> dropped;
  for (const auto& [key, value] : dic) {
    const std::string reason = why(key, value);
    if (reason.empty()) continue;
    fixes.push_back(std::string(name) + " has " + reason + "; it is dropped");
    dropped.push_back(key);
  }
  for (std::int32_t key : dropped) dic.Remove(key);
}

std::string NoSlot(std::int32_t key, const char* what) {
  return IsSlot(key) ? std::string() : std::string(what) + " under " + std::to_string(key) + ", which is no slot";
}

}  // namespace

std::vector<std::string> SystemSave::RepairSlotLists() {
  std::vector<std::string> fixes;
  if (saveDic) {
    DropEntries(
        *saveDic, "saveDic",
        [](std::int32_t key, const std::shared_ptr<SaveData>& record) {
          if (!IsSlot(key)) return NoSlot(key, "a record");
          return record ? std::string() : "no record under slot " + std::to_string(key);
        },
        fixes);
    // The slot save files a record under its own slot, so the two always agree.
    for (auto& [key, record] : *saveDic)
      if (record->index != key) {
        fixes.push_back("saveDic[" + std::to_string(key) + "].index " + std::to_string(record->index) + " -> " +
                        std::to_string(key));
        record->index = key;
      }
  }
  if (useState)
    DropEntries(
        *useState, "useState", [](std::int32_t key, bool) { return NoSlot(key, "a mark"); }, fixes);
  if (useDic) {
    DropEntries(
        *useDic, "useDic",
        [](std::int32_t key, const std::shared_ptr<UseData>& use) {
          if (!IsSlot(key)) return NoSlot(key, "a summary");
          return use ? std::string() : "no summary under slot " + std::to_string(key);
        },
        fixes);
    for (auto& [key, use] : *useDic) {
      const std::string at = "useDic[" + std::to_string(key) + "].";
      if (use->maxLevel < -1) {
        fixes.push_back(at + "maxLevel " + std::to_string(use->maxLevel) + " -> -1");
        use->maxLevel = -1;
      }
      if (use->fusionNum < 0) {
        fixes.push_back(at + "fusionNum " + std::to_string(use->fusionNum) + " -> 0");
        use->fusionNum = 0;
      }
      if (!(use->gameVer >= 0) || std::isinf(use->gameVer)) {
        fixes.push_back(at + "gameVer " + eng::FormatFixed(use->gameVer, 3) + " -> 0.000");
        use->gameVer = 0;
      }
    }
  }
  return fixes;
}
