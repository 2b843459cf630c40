#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The gamepads known to the backend, by slot. A pad that goes away leaves its slot with an
/// empty name, so "every name empty" means no gamepad is connected; a new pad takes the first
/// empty slot. Main thread only.
class Pads {
 public:
  /// One name per slot, in slot order.
  static const std::vector<std::string>& Names();
  /// True when some slot holds a named pad.
  static bool AnyConnected();
  /// Which button numbering a pad reports: a pad whose name contains "xbox" in any letter case
  /// numbers its buttons the Xbox way (A 0, B 1, X 2, Y 3, ...), any other the PlayStation way
  /// (square 0, cross 1, circle 2, triangle 3, ...). The game's bindings expect the same test.
  static bool UsesXboxLayout(std::string_view name);

  /// For backends: a pad arrived; returns its slot. An empty name is stored as "Gamepad" so
  /// the slot does not read as free.
  static int Connect(std::string name);
  /// For backends: the pad in `slot` went away; an unknown slot is ignored.
  static void Disconnect(int slot);
  static void Clear();
};

}  // namespace eng
