/*
 * Collects the reset hooks that configuration tables register and runs them in registration order
 * to empty those tables.
 */
#include "game/config/config_table.hpp"

#include <vector>

namespace config_detail {
namespace {
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

void RegisterReset(void (*reset)()) { Resets().push_back(reset); }

void ResetAll() {
  for (auto reset : Resets()) reset();
}
}  // namespace config_detail
