#pragma once

/// The game's build name, shown in logs at start-up.
inline constexpr const char* kGameName = "ashblade";
