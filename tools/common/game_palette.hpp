#pragma once
#include "tools/common/sdf_paint.hpp"

// The game's palette for its windows, HUD and touch controls: night-blue panels, warm gold trim,
// the ninja's scarf red, parchment white.
namespace tools::palette {

inline const sdf::Colour kNight = sdf::Hex(0x252D45);
inline const sdf::Colour kNightDeep = sdf::Hex(0x161B2A);
inline const sdf::Colour kGold = sdf::Hex(0xD4AE62);
inline const sdf::Colour kGoldDark = sdf::Hex(0x8A6A32);
inline const sdf::Colour kRed = sdf::Hex(0xC8322E);
inline const sdf::Colour kRedDark = sdf::Hex(0x7E1C1A);
inline const sdf::Colour kWhite = sdf::Hex(0xF4EFE4);
/// The dark of outlines and shadows.
inline const sdf::Colour kInk = sdf::Hex(0x0B0E18);

}  // namespace tools::palette
