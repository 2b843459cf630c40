#pragma once
#include <string>

#include "engine/input/key_code.hpp"

/// The player's bindings named as a hint should name them: the key on a keyboard, the button
/// of the pad layout in use, the on-screen button on a touch screen. Hints are written with
/// marks ("{jump}", "{move}", ...) so they follow a rebinding and the device.
namespace InputHints {

enum class Device { Keys, Pad, Touch };

/// What the player is using now: touch after a tap (or on a phone before any input), a pad
/// while the game is in pad mode, else the keyboard.
Device Current();

/// A key or pad button as printed on it ("J", "Space", "Enter", "A", "Cross").
std::string KeyName(eng::KeyCode code);

/// `text` with every known mark replaced for `device`; unknown marks stay as they are.
/// Marks: {move} {down} {choose} {jump} {attack} {dash} {shot} {accept} {cancel} {interact}
/// {ninjutsu} {mujutsu} {extract}.
std::string Fill(const std::string& text, Device device);
inline std::string Fill(const std::string& text) { return Fill(text, Current()); }

}  // namespace InputHints
