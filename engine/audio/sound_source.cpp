/*
 * Drives one backend voice per source and refreshes its gain and pan each frame from the source's
 * place relative to the listener. Play starts a voice and enters the source in a shared list;
 * UpdateAll walks that list, updates live voices and drops sources that have stopped. A voice can
 * end, or its backend be replaced, without the source being told, so the playback controls ask
 * LiveVoice first, and state_ may lag until the next pass.
 */
#include "engine/audio/sound_source.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/sound_listener.hpp"
#include "engine/core/transform.hpp"

namespace eng {
namespace {

// Sources that may be sounding. Play adds; the per-frame pass drops stopped and dead ones.
std::vector<Ref<SoundSource>>& Tracked() {
  static auto* list = new std::vector<Ref<SoundSource>>();  // immortal: sources may die at exit
  return *list;
}

float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN falls to 0

struct ListenerPlace {
  bool has = false;
  Vec3 position;
  Vec3 right;
};

ListenerPlace CurrentListener() {
  ListenerPlace place;
  if (SoundListener* l = SoundListener::Current()) {
    place.has = true;
    place.position = l->transform().position();
    place.right = l->transform().rotation() * Vec3(1, 0, 0);
  }
  return place;
}

}  // namespace

void SoundSource::SetClip(std::shared_ptr<SoundClip> clip) {
  // Setting the same clip again leaves its playback undisturbed.
  if (clip == clip_) return;
  if (state_ != State::Stopped) Stop();
  clip_ = std::move(clip);
}

void SoundSource::SetVolume(float volume) { volume_ = Clamp01(volume); }

void SoundSource::SetLoop(bool loop) {
  loop_ = loop;
  // Without a live voice the flag simply waits for the next Play, which hands loop_ to Start.
  if (AudioBackend::VoiceId v = LiveVoice()) Audio::Backend().SetLoop(v, loop);
}

SoundSource::Mix SoundSource::ComputeMix(const Vec3* listenerPosition, const Vec3* listenerRight) const {
  Mix mix;
  float blend = Clamp01(spatialBlend);
  float attenuation = 1;
  float pan = 0;
  if (blend > 0 && listenerPosition) {
    Vec3 offset = transform().position() - *listenerPosition;
    float d = offset.Length();
    // Linear roll-off; the middle branch only runs when maxDistance > minDistance.
    if (d <= minDistance)
      attenuation = 1;
    else if (d >= maxDistance)
      attenuation = 0;
    else
      attenuation = (maxDistance - d) / (maxDistance - minDistance);
    // Dividing by the distance leaves only direction: 1 straight to the right, -1 to the left, 0
    // ahead or behind. At zero distance there is no direction, so the pan stays centred.
    if (d > 0 && listenerRight) pan = std::clamp(Vec3::Dot(offset, *listenerRight) / d, -1.0f, 1.0f);
  }
  // With volume 0.8, blend 0.5, a fade from 1 to 5 and a distance of 3, attenuation is 0.5 and the
  // gain is 0.8 * (0.5 + 0.25) = 0.6.
  mix.gain = Clamp01(volume_ * ((1 - blend) + blend * attenuation));
  mix.pan = blend * pan;
  return mix;
}

void SoundSource::Play() {
  AudioBackend& backend = Audio::Backend();
  if (AudioBackend::VoiceId v = LiveVoice()) backend.Stop(v);
  // Cleared before the early returns, so a Play that cannot start leaves the source stopped rather
  // than holding the old voice.
  voice_ = 0;
  state_ = State::Stopped;
  if (!clip_ || clip_->IsEmpty() || !IsActiveAndEnabled()) return;
  ListenerPlace l = CurrentListener();
  Mix mix = ComputeMix(l.has ? &l.position : nullptr, l.has ? &l.right : nullptr);
  voice_ = backend.Start(clip_, loop_, mix.gain, mix.pan);
  backendGeneration_ = Audio::BackendGeneration();
  if (!voice_) return;
  state_ = State::Playing;
  // A source stopped and replayed between two passes is still listed; the flag keeps it from being
  // entered twice.
  if (!tracked_) {
    tracked_ = true;
    Tracked().emplace_back(this);
  }
}

void SoundSource::Stop() {
  if (AudioBackend::VoiceId v = LiveVoice()) Audio::Backend().Stop(v);
  voice_ = 0;
  state_ = State::Stopped;
}

void SoundSource::Pause() {
  if (state_ != State::Playing) return;
  if (AudioBackend::VoiceId v = LiveVoice()) {
    Audio::Backend().SetPaused(v, true);
    state_ = State::Paused;
  }
}

void SoundSource::Resume() {
  if (state_ != State::Paused) return;
  if (AudioBackend::VoiceId v = LiveVoice()) {
    Audio::Backend().SetPaused(v, false);
    state_ = State::Playing;
  }
}

bool SoundSource::IsPlaying() const { return state_ == State::Playing && LiveVoice() != 0; }
bool SoundSource::IsPaused() const { return state_ == State::Paused && LiveVoice() != 0; }

float SoundSource::time() const {
  AudioBackend::VoiceId v = LiveVoice();
  return v ? Audio::Backend().Position(v) : 0.0f;
}

AudioBackend::VoiceId SoundSource::LiveVoice() const {
  // The generation is compared first so that an id from a replaced backend is not looked up in the
  // new one, where it could name another source's voice.
  if (!voice_ || backendGeneration_ != Audio::BackendGeneration()) return 0;
  return Audio::Backend().IsAlive(voice_) ? voice_ : 0;
}

void SoundSource::Sync(const Vec3* listenerPosition, const Vec3* listenerRight) {
  AudioBackend::VoiceId v = LiveVoice();
  // A clip that has played out is noticed here, and the Stopped state makes UpdateAll drop the
  // source.
  if (!v) {
    voice_ = 0;
    state_ = State::Stopped;
    return;
  }
  Mix mix = ComputeMix(listenerPosition, listenerRight);
  Audio::Backend().SetMix(v, mix.gain, mix.pan);
}

void SoundSource::UpdateAll() {
  ListenerPlace l = CurrentListener();
  const Vec3* pos = l.has ? &l.position : nullptr;
  const Vec3* right = l.has ? &l.right : nullptr;
  auto& list = Tracked();
  // Sync neither creates nor destroys sources, so the list is stable during the walk.
  std::size_t kept = 0;
  // Compacts in place; kept never passes i, so no unread entry is overwritten. With a stopped, a
  // playing and a dead source, the second moves to slot 0 and the list shrinks to 1.
  for (std::size_t i = 0; i < list.size(); ++i) {
    SoundSource* s = list[i].Get();
    if (!s) continue;
    if (s->state_ != State::Stopped) s->Sync(pos, right);
    if (s->state_ == State::Stopped) {
      s->tracked_ = false;
      continue;
    }
    list[kept++] = list[i];
  }
  list.resize(kept);
}

void SoundSource::OnCreate() { volume_ = Clamp01(volume_); }

void SoundSource::OnEnabled() {
  if (playOnEnable && clip_) Play();
}

// A source stops when its object is switched off, and starts over when switched on again only
// if it plays on enable.
void SoundSource::OnDisabled() { Stop(); }

void SoundSource::OnDestroyed() { Stop(); }

SoundSource::~SoundSource() {
  // Stop leaves voice_ at 0, so this acts only when a voice is still held, and only on the backend
  // that issued it.
  if (voice_ && backendGeneration_ == Audio::BackendGeneration()) Audio::Backend().Stop(voice_);
}

}  // namespace eng
