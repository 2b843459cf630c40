#pragma once
#include <string>
#include <vector>

#include "tools/audio_synth/synth.hpp"

namespace synth {

/// One effect clip: where it goes under "Audio/Effects" ("" or a fall-back folder such as
/// "Battle"), its clip name (the file name) and the tones it is made of.
struct EffectRecipe {
  std::string folder;
  std::string name;
  float lengthSec = 0.2f;
  std::vector<Tone> tones;
  bool loops = false;  // rendered to repeat seamlessly
};

/// Every effect clip the game plays by name.
std::vector<EffectRecipe> EffectRecipes();

}  // namespace synth
