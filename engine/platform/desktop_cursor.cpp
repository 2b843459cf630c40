/*
 * Forwards cursor reads and moves to two replaceable functions, kept in function-local statics
 * that are built on first use.
 */
#include "engine/platform/desktop_cursor.hpp"

namespace eng {
namespace {
DesktopCursor::Getter& GetterSlot() {
  static DesktopCursor::Getter get;
  return get;
}
DesktopCursor::Setter& SetterSlot() {
  static DesktopCursor::Setter set;
  return set;
}
}  // namespace

// An empty slot tests false, so x and y stay untouched.
bool DesktopCursor::Get(int& x, int& y) { return GetterSlot() && GetterSlot()(x, y); }

bool DesktopCursor::Set(int x, int y) { return SetterSlot() && SetterSlot()(x, y); }

void DesktopCursor::SetBackend(DesktopCursor::Getter get, DesktopCursor::Setter set) {
  GetterSlot() = std::move(get);
  SetterSlot() = std::move(set);
}

}  // namespace eng
