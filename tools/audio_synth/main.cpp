// Writes the game's placeholder sounds into the built content folder: the title and battle
// themes as Ogg Vorbis under Audio/BGM, every effect clip as WAVE under Audio/Effects (and its
// fall-back folders). The same build always writes the same files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "tools/audio_synth/effects.hpp"
#include "tools/audio_synth/encoders.hpp"
#include "tools/audio_synth/music.hpp"
#include "tools/audio_synth/synth.hpp"

namespace {

constexpr int kRate = 44100;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: audio-synth CONTENT_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path root(argv[1]);
  int written = 0;

  for (const auto& m : synth::MusicRecipes()) {
    auto samples = synth::Render(m.tones, m.lengthSec, kRate, 2, 7, true);
    synth::Normalise(samples, 0.85f);
    std::string error;
    auto bytes = synth::EncodeOgg(samples, 2, kRate, 0.3f, error);
    if (bytes.empty()) {
      std::fprintf(stderr, "audio-synth: %s: %s\n", m.fileName.c_str(), error.c_str());
      return 1;
    }
    if (!eng::WriteFileAtomic(root / "Audio" / "BGM" / eng::Paths::FromUtf8(m.fileName + ".ogg"), bytes)) return 1;
    ++written;
  }

  std::uint32_t seed = 11;
  for (const auto& e : synth::EffectRecipes()) {
    auto samples = synth::Render(e.tones, e.lengthSec, kRate, 1, seed++, e.loops);
    synth::Normalise(samples, 0.8f);
    fs::path folder = root / "Audio" / "Effects";
    if (!e.folder.empty()) folder /= eng::Paths::FromUtf8(e.folder);
    if (!eng::WriteFileAtomic(folder / eng::Paths::FromUtf8(e.name + ".wav"), synth::EncodeWav(samples, 1, kRate)))
      return 1;
    ++written;
  }
  std::printf("audio-synth: %d sound files\n", written);
  return 0;
}
