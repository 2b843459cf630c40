/*
 * Collects build notes in one list shared by all callers; they pile up until Clear, which
 * therefore belongs between attempts.
 */
#include "game/levels/level_build_errors.hpp"

namespace level_build {
namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> notes;
  return notes;
}
}  // namespace

void Note(std::string what) { List().push_back(std::move(what)); }
const std::vector<std::string>& Notes() { return List(); }
void Clear() { List().clear(); }

}  // namespace level_build
