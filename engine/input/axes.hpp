#pragma once
#include <string_view>

namespace eng {

/// Named float axes from -1 to 1, fed by gamepads. The names are the ones the game reads:
///   "Horizontal"    left stick, right positive
///   "Vertical"      left stick, up positive
///   "6th Axis"      d-pad, right positive
///   "7th Axis"      d-pad, up positive
///   "PS4_8th_Axis"  d-pad, up positive (the name the game reads for PlayStation-style pads)
/// The keyboard never moves an axis, so a moved axis always means a gamepad is in use. Stick
/// values inside a small dead zone read 0. Main thread only.
class Axes {
 public:
  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";
  static constexpr std::string_view k6thAxis = "6th Axis";
  static constexpr std::string_view k7thAxis = "7th Axis";
  static constexpr std::string_view kPs4_8thAxis = "PS4_8th_Axis";

  /// The axis value; 0 for a name that no backend has set.
  static float Get(std::string_view name);
  /// For backends: sets an axis, clamped to [-1, 1]; NaN counts as 0.
  static void Set(std::string_view name, float value);
  static void Clear();
};

}  // namespace eng
