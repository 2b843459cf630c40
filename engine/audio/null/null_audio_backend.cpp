#include "engine/audio/null/null_audio_backend.hpp"

#include <cmath>

namespace eng {

AudioBackend::VoiceId NullAudioBackend::Start(std::shared_ptr<const SoundClip> clip, bool loop, float gain, float pan) {
  if (!clip || clip->IsEmpty()) return 0;
  VoiceId id = next_++;
  if (next_ == 0) next_ = 1;
  voices_[id] = Voice{id, std::move(clip), loop, false, gain, pan, 0};
  ++started_;
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void NullAudioBackend::SetMix(VoiceId voice, float gain, float pan) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.gain = gain;
    it->second.pan = pan;
  }
}

bool NullAudioBackend::IsAlive(VoiceId voice) const { return voices_.count(voice) != 0; }

float NullAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.position;
}

void NullAudioBackend::Update(float unscaledDelta) {
  if (!(unscaledDelta > 0)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) {
      float length = v.clip->length();
      v.position += unscaledDelta;
      if (v.position >= length) {
        if (!v.loop) {
          it = voices_.erase(it);
          continue;
        }
        v.position = std::fmod(v.position, length);
      }
    }
    ++it;
  }
}

std::vector<NullAudioBackend::Voice> NullAudioBackend::Voices() const {
  std::vector<Voice> out;
  out.reserve(voices_.size());
  for (const auto& [id, v] : voices_) out.push_back(v);
  return out;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace eng
