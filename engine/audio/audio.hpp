#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.hpp"

namespace eng {

/// The audio system: owns the backend the app picked and runs the once-a-frame audio pass.
/// Without a chosen backend a NullAudioBackend is used, so audio code never checks. Main thread.
class Audio {
 public:
  /// Replaces the backend (null: a fresh NullAudioBackend). Voices of the old backend end: every
  /// source that was playing reads as stopped. Only app/ and tests call this.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& Backend();
  /// Bumped by every SetBackend, so a source can tell its voice belongs to an old backend.
  static std::uint32_t BackendGeneration();

  /// The audio pass, after OnFrame and routines (AfterFrame): places every playing source
  /// against the listener, then advances the backend by the frame's real seconds.
  static void Update(float unscaledDelta);
};

/// Registers SoundSource, SoundListener, the SoundClip asset type and the audio pass. Called
/// once from RegisterEngineTypes.
void RegisterAudioTypes();

}  // namespace eng
