#pragma once
#include <string>
#include <vector>

#include "tools/audio_synth/synth.hpp"

namespace synth {

/// One music file under "Audio/BGM": its file name and a seamless loop of tones.
struct MusicRecipe {
  std::string fileName;
  float lengthSec = 0;
  std::vector<Tone> tones;
};

/// The title theme and the battle theme.
std::vector<MusicRecipe> MusicRecipes();

}  // namespace synth
