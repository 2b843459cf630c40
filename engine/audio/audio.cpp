/*
 * Owns the single audio backend and runs it once a frame. Backend() makes a null backend on first
 * use if none was set, so it can return a reference. The pass registered for AfterFrame updates
 * the sources first, then advances the backend's time.
 */
#include "engine/audio/audio.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/audio/sound_listener.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/world.hpp"

namespace eng {
namespace {

struct State {
  std::unique_ptr<AudioBackend> backend;
  std::uint32_t generation = 1;
};

State& S() {
  // Immortal: sources destroyed during process exit still ask for the backend.
  static auto* s = new State();
  return *s;
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  State& s = S();
  s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  // Voice ids of the old backend mean nothing to the new one, so the count rises even when one
  // null backend replaces another.
  ++s.generation;
}

AudioBackend& Audio::Backend() {
  State& s = S();
  if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
  return *s.backend;
}

std::uint32_t Audio::BackendGeneration() { return S().generation; }

void Audio::Update(float unscaledDelta) {
  SoundSource::UpdateAll();
  Backend().Update(unscaledDelta);
}

void RegisterAudioTypes() {
  static bool done = false;
  // Registering a component name twice asserts in TypeRegistry::Add, so later calls must end here.
  if (done) return;
  done = true;
  RegisterSoundClipAssetType();
  TypeRegistry::Register<SoundSource>("SoundSource")
      .Field("clip", &SoundSource::clip_)
      .Field("volume", &SoundSource::volume_)
      .Field("loop", &SoundSource::loop_)
      .Field("playOnEnable", &SoundSource::playOnEnable)
      .Field("spatialBlend", &SoundSource::spatialBlend)
      .Field("minDistance", &SoundSource::minDistance)
      .Field("maxDistance", &SoundSource::maxDistance);
  TypeRegistry::Register<SoundListener>("SoundListener");
  World::AddPhaseHook(FramePhase::AfterFrame, [] { Audio::Update(Clock::unscaledDelta); });
}

}  // namespace eng
