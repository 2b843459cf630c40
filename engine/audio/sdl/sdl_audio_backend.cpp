/*
 * Plays voices on SDL_mixer channels, one channel per voice. Start converts the clip to the device
 * format, or reuses the result cached on the clip, claims a channel in `channelOwner_` and plays
 * there. Stop releases the channel at once, while a voice that ends by itself keeps its channel
 * until Update notices and retires it. Looping changed in mid-play is handled by expiring or
 * restarting the channel, so Update must run regularly.
 */
#include "engine/audio/sdl/sdl_audio_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/log.hpp"

namespace eng {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 512;

// One clip in the device's format. The mixer reads `pcm` from its thread while a channel
// plays it, so a voice holds this until its channel is halted.
struct Converted {
  std::vector<Uint8> pcm;
  // Its `abuf` points into `pcm`, so that buffer must not be reallocated once the chunk is set up.
  Mix_Chunk chunk{};
  bool ok = false;
};

int ToByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// A failure leaves `error_` set and `open_` false, after which Start returns 0. `ownsSubsystem_`
// is set before the device is opened, so the destructor shuts the subsystem down even when opening
// fails.
SdlAudioBackend::SdlAudioBackend(int frequency, int bufferSamples) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("SDL audio: ") + SDL_GetError();
    return;
  }
  ownsSubsystem_ = true;
  if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, bufferSamples) != 0) {
    error_ = std::string("SDL_mixer: ") + Mix_GetError();
    return;
  }
  int freq = 0, chans = 0;
  Uint16 format = 0;
  // Conversion has to target the format the device was really opened with, so it is queried
  // instead of assumed from the request.
  if (Mix_QuerySpec(&freq, &format, &chans) == 0 || freq <= 0 || chans <= 0) {
    error_ = std::string("SDL_mixer: no device format: ") + Mix_GetError();
    Mix_CloseAudio();
    return;
  }
  frequency_ = freq;
  channels_ = chans;
  format_ = format;
  // Packs the format into one number: the rate from bit 24 up, channels from bit 16, the sample
  // format in the low 16 bits. A clip converted for a different format then fails the comparison
  // in ChunkFor and is converted again.
  tag_ = static_cast<std::uint64_t>(freq) << 24 | static_cast<std::uint64_t>(chans) << 16 | format;
  // Sized by the count the mixer granted, so every index is a real channel; 0 marks one without an
  // owner.
  channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
  open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (open_) {
    // Halting comes before `voices_` is cleared, because the mixer thread may still be reading
    // samples the voices hold.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  voices_.clear();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<void> SdlAudioBackend::ChunkFor(const SoundClip& clip) {
  if (clip.backendData && clip.backendTag == tag_) return clip.backendData;
  auto made = std::make_shared<Converted>();
  SDL_AudioCVT cvt;
  // A negative result means the conversion is unsupported, 0 that the samples already fit the
  // device, and a positive one that SDL_ConvertAudio must run.
  int rc = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(), format_,
                             static_cast<Uint8>(channels_), frequency_);
  std::size_t bytes = clip.samples().size() * sizeof(std::int16_t);
  // Conversion works in place and can need `len_mult` times the input size. Comparing against
  // INT_MAX / mult avoids overflowing the product: with a factor of 4, the limit is 536870911
  // bytes.
  std::size_t mult = rc < 0 ? 1 : static_cast<std::size_t>(std::max(cvt.len_mult, 1));
  if (rc < 0) {
    LogError("SdlAudioBackend: cannot convert \"" + clip.name + "\": " + SDL_GetError());
  } else if (bytes > static_cast<std::size_t>(INT_MAX) / mult) {
    LogError("SdlAudioBackend: \"" + clip.name + "\" is too long to play");
  } else {
    made->pcm.resize(bytes * mult);
    std::memcpy(made->pcm.data(), clip.samples().data(), bytes);
    std::size_t length = bytes;
    if (rc > 0) {
      cvt.buf = made->pcm.data();
      cvt.len = static_cast<int>(bytes);
      if (SDL_ConvertAudio(&cvt) != 0) {
        LogError("SdlAudioBackend: cannot convert \"" + clip.name + "\": " + SDL_GetError());
        length = 0;
      } else {
        length = static_cast<std::size_t>(cvt.len_cvt);
      }
    }
    if (length > 0) {
      // Cuts the working space down to the converted length; `abuf` is taken only after this
      // resize.
      made->pcm.resize(length);
      made->chunk.allocated = 0;  // we own the buffer; the mixer never frees it
      made->chunk.abuf = made->pcm.data();
      made->chunk.alen = static_cast<Uint32>(length);
      made->chunk.volume = MIX_MAX_VOLUME;
      made->ok = true;
    }
  }
  // A failed conversion is kept too, so it is logged once per clip.
  clip.backendData = made;
  clip.backendTag = tag_;
  return made;
}

// A free channel has no owner and is silent too. When none is left the pool doubles, up to
// `kMaxChannels`: with 32 taken, 64 are requested and channel 32, the first new one, is returned.
// Gives -1 when the pool cannot grow.
int SdlAudioBackend::FreeChannel() {
  for (std::size_t i = 0; i < channelOwner_.size(); ++i)
    if (channelOwner_[i] == 0 && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  if (channelOwner_.size() >= static_cast<std::size_t>(kMaxChannels)) return -1;
  int before = static_cast<int>(channelOwner_.size());
  int now = Mix_AllocateChannels(std::min(kMaxChannels, std::max(kFirstChannels, before * 2)));
  if (now <= before) return -1;
  channelOwner_.resize(static_cast<std::size_t>(now), 0);
  return before;
}

// Resetting the cached mix to -1, which no real level equals, forces ApplyMix to send it.
// `channelLoops` records how the channel was started, which can later differ from the voice's
// `loop`.
bool SdlAudioBackend::PlayOn(Voice& v, bool loop) {
  auto* converted = static_cast<Converted*>(v.chunk.get());
  // A halted channel has lost its panning, so the mix is sent again before the first sample.
  v.volume = v.left = v.right = -1;
  ApplyMix(v, v.gain, v.pan);
  if (Mix_PlayChannel(v.channel, &converted->chunk, loop ? -1 : 0) < 0) return false;
  v.channelLoops = loop;
  return true;
}

// Remembers the levels last sent and calls the mixer only when the rounded value changes, so
// calling it every frame is cheap.
void SdlAudioBackend::ApplyMix(Voice& v, float gain, float pan) {
  v.gain = gain;
  v.pan = pan;
  int volume = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  if (volume != v.volume) {
    Mix_Volume(v.channel, volume);
    v.volume = volume;
  }
  if (channels_ < 2) return;
  // A balance control: the far side fades out, the near side stays full.
  int left = ToByte(1 - pan), right = ToByte(1 + pan);
  // With pan 0.5 the left side is 0.5, sent as 128, and the right side 1.5, clamped to 255.
  if (left != v.left || right != v.right) {
    Mix_SetPanning(v.channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
    v.left = left;
    v.right = right;
  }
}

AudioBackend::VoiceId SdlAudioBackend::Start(std::shared_ptr<const SoundClip> clip, bool loop, float gain, float pan) {
  if (!open_ || !clip || clip->IsEmpty()) return 0;
  std::shared_ptr<void> chunk = ChunkFor(*clip);
  if (!static_cast<Converted*>(chunk.get())->ok) return 0;
  int channel = FreeChannel();
  if (channel < 0) {
    LogError("SdlAudioBackend: every mixer channel is busy; \"" + clip->name + "\" is dropped");
    return 0;
  }
  VoiceId id = next_++;
  if (next_ == 0) next_ = 1;
  Voice v;
  v.channel = channel;
  v.clip = std::move(clip);
  v.chunk = std::move(chunk);
  v.loop = loop;
  channelOwner_[static_cast<std::size_t>(channel)] = id;
  v.gain = gain;
  v.pan = pan;
  // The voice goes into the map before it plays, so PlayOn updates the stored copy; if playing
  // fails, the channel claim and the entry are both undone.
  auto& placed = voices_[id] = std::move(v);
  if (!PlayOn(placed, loop)) {
    LogError(std::string("SdlAudioBackend: cannot play: ") + Mix_GetError());
    channelOwner_[static_cast<std::size_t>(channel)] = 0;
    voices_.erase(id);
    return 0;
  }
  return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // The channel must stop before the voice is erased, since the voice holds the samples being
  // played.
  Mix_HaltChannel(it->second.channel);
  channelOwner_[static_cast<std::size_t>(it->second.channel)] = 0;
  voices_.erase(it);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.paused == paused) return;
  it->second.paused = paused;
  if (paused)
    Mix_Pause(it->second.channel);
  else
    Mix_Resume(it->second.channel);
}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.loop == loop) return;
  Voice& v = it->second;
  v.loop = loop;
  if (loop) {
    // A repeating channel may have an expiry pending from an earlier switch to no looping, and -1
    // cancels it. A channel started for one pass cannot be made to repeat, so Update restarts it
    // when it ends.
    if (v.channelLoops)
      Mix_ExpireChannel(v.channel, -1);
    else
      v.restartOnEnd = true;
    return;
  }
  v.restartOnEnd = false;
  if (v.channelLoops) {
    // The mixer cannot change a channel's repeat count, so the repeating channel is told to
    // halt when the current pass ends.
    float left = std::max(0.0f, v.clip->length() - v.position);
    // At 1.5 s into a 2 s clip this is 500 ms. The minimum of 1 keeps the delay positive at the
    // very end of a pass.
    Mix_ExpireChannel(v.channel, std::max(1, static_cast<int>(std::lround(left * 1000.0f))));
  }
}

void SdlAudioBackend::SetMix(VoiceId voice, float gain, float pan) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) ApplyMix(it->second, gain, pan);
}

bool SdlAudioBackend::IsAlive(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  // Between the end of a single pass and the restart in Update the channel is silent, yet the
  // voice still counts as alive.
  return it->second.restartOnEnd || Mix_Playing(it->second.channel) != 0;
}

float SdlAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.position;
}

// Positions are counted from frame time, while the mixer decides when a voice has ended.
void SdlAudioBackend::Update(float unscaledDelta) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    float length = v.clip->length();
    if (!v.paused && unscaledDelta > 0) {
      v.position += unscaledDelta;
      // In a 2 s clip, 2.3 s wraps to 0.3 s when looping; otherwise it stays at 2 s until the
      // channel falls silent.
      if (v.position >= length) v.position = v.loop ? std::fmod(v.position, length) : length;
    }
    if (Mix_Playing(v.channel) == 0) {
      if (v.restartOnEnd) {
        v.restartOnEnd = false;
        v.position = 0;
        // The restarted channel repeats by itself from here on. If it cannot play, control falls
        // through and the voice is retired.
        if (PlayOn(v, true)) {
          ++it;
          continue;
        }
      }
      // The channel is released before the erase, which destroys the voice `v` refers to.
      channelOwner_[static_cast<std::size_t>(v.channel)] = 0;
      it = voices_.erase(it);
      continue;
    }
    ++it;
  }
}

}  // namespace eng
