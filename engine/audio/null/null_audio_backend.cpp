/*
 * Simulates playback as a list of voices whose positions move only in Update. Start appends a
 * voice, the setters change it by id, and it leaves the list through Stop or when a pass without
 * looping reaches the clip's end. Calls with an id no longer in the list do nothing.
 */
#include "engine/audio/null/null_audio_backend.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

AudioBackend::VoiceId NullAudioBackend::Start(std::shared_ptr<const SoundClip> clip, bool loop, float gain, float pan) {
  if (!clip || clip->IsEmpty()) return 0;
  VoiceId id = next_++;
  // Id 0 means no voice, so the counter skips it on wrapping around.
  if (next_ == 0) next_ = 1;
  voices_.push_back(Voice{id, std::move(clip), loop, false, gain, pan, 0});
  ++started_;
  return id;
}

NullAudioBackend::Voice* NullAudioBackend::Live(VoiceId voice) { return const_cast<Voice*>(Find(voice)); }

void NullAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Live(voice)) v->paused = paused;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Live(voice)) v->loop = loop;
}

void NullAudioBackend::SetMix(VoiceId voice, float gain, float pan) {
  if (Voice* v = Live(voice)) {
    v->gain = gain;
    v->pan = pan;
  }
}

bool NullAudioBackend::IsAlive(VoiceId voice) const { return Find(voice) != nullptr; }

float NullAudioBackend::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0.0f;
}

void NullAudioBackend::Update(float unscaledDelta) {
  // Written as a negation so that NaN is rejected along with zero and negative deltas.
  if (!(unscaledDelta > 0)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = *it;
    if (!v.paused) {
      float length = v.clip->length();
      v.position += unscaledDelta;
      if (v.position >= length) {
        if (!v.loop) {
          it = voices_.erase(it);
          continue;
        }
        // Keeps the overshoot: in a 2 s clip, 1.9 s plus a 0.3 s frame gives 0.2 s, not 0.
        v.position = std::fmod(v.position, length);
      }
    }
    ++it;
  }
}

std::vector<NullAudioBackend::Voice> NullAudioBackend::Voices() const { return voices_; }

// The pointer goes into `voices_`, so it holds only until a voice is next added or removed.
const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return it == voices_.end() ? nullptr : &*it;
}

}  // namespace eng
