#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace eng {

/// Command-line options shared by the game and tools that run it.
struct AppOptions {
  bool headless = false;
  int frames = -1;  // quit after this many frames; -1 runs until the window closes
  std::optional<std::uint64_t> seed;
  std::string scene;       // start here instead of the startup setting's first scene
  std::string dataDir;     // persistent data folder (saves)
  std::string screenshot;  // PNG of the last drawn frame, written before quitting
  std::string inputScript;
  int width = 1280;        // pixels
  int height = 720;        // pixels
  bool sizeGiven = false;  // --width or --height was given (else a window may open at the saved size)
  bool verbose = false;    // let the audio and video libraries print while they start
  bool help = false;       // print AppUsage() and quit; nothing else was read

  bool operator==(const AppOptions&) const = default;
};

/// The smallest and largest screen the options accept, in pixels.
inline constexpr int kMinScreenWidth = 160;
inline constexpr int kMinScreenHeight = 120;
inline constexpr int kMaxScreenSide = 16384;

/// What `--help` prints: every option, one line each.
std::string_view AppUsage();

/// Reads argv without touching any file. Fails with a one-line reason on an unknown option, a
/// missing, empty or malformed value, an option given twice, or options that cannot work
/// together; what the user typed is quoted through `QuoteForMessage`. `--help` anywhere wins
/// over everything else.
Result<AppOptions> ParseAppOptions(int argc, const char* const* argv);

/// The start-up checks that look at files, made before the first frame: `--scene` must name
/// a scene under the content roots (the reason lists the ones there are) and `--input` must
/// name a file.
Status CheckAppOptions(const AppOptions& options);

}  // namespace eng
