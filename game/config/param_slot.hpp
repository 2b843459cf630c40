#pragma once
#include "game/config/config_types.hpp"

/// One parameter slot (A to D) of a row that has them (hit actions, treasure skills, dash
/// effects): which attributes raise it, its base and per-level gain, and how it is rounded and
/// shown. Reading the four slots by index keeps the per-slot code in one place.
struct ParamSlot {
  const CFGName::IntArray* type = nullptr;  // null for a slot outside 0 to 3
  float para = 0;
  float up = 0;
  int check = 0;
  int show = 0;
};

/// Slot `slot` (0 to 3 for A to D) of `r`; any other index gives an empty slot.
template <class Row>
ParamSlot ParamSlotOf(const Row& r, int slot) {
  switch (slot) {
    case 0: return {&r.typeA, r.paraA, r.upA, r.checkA, r.showA};
    case 1: return {&r.typeB, r.paraB, r.upB, r.checkB, r.showB};
    case 2: return {&r.typeC, r.paraC, r.upC, r.checkC, r.showC};
    case 3: return {&r.typeD, r.paraD, r.upD, r.checkD, r.showD};
    default: return {};
  }
}
