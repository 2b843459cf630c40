#pragma once
#include <cstdint>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// One sounding layer of a sound: an oscillator with a pitch glide, an envelope and optional
/// filtering. For Noise the pitch is the cut-off of its low-pass filter instead.
struct Tone {
  Wave wave = Wave::Sine;
  float startSec = 0;
  float durationSec = 0.1f;
  float fromHz = 440;  // glides exponentially to toHz over the tone
  float toHz = 440;
  float gain = 0.5f;
  float attackSec = 0.005f;
  float decayPower = 1;  // after the attack the level falls as (1 - x)^decayPower; 0 holds it
  float lowpassHz = 0;   // extra one-pole low-pass over any wave; 0 for none
  float tremoloHz = 0;   // amplitude wobble, full depth
  float pan = 0;         // -1 left .. 1 right, for stereo renders
};

/// A tone from its settings in declaration order; the trailing ones keep their defaults.
inline Tone MakeTone(Wave wave, float start, float dur, float fromHz, float toHz, float gain, float attack = 0.005f,
                     float decay = 1.0f, float lowpass = 0.0f, float tremolo = 0.0f, float pan = 0.0f) {
  return Tone{wave, start, dur, fromHz, toHz, gain, attack, decay, lowpass, tremolo, pan};
}

/// Mixes `tones` into `channels` interleaved float channels of `lengthSec` at `rate`. With
/// `wrap`, what sounds past the end is folded onto the start, so the result loops seamlessly.
/// Noise is drawn from `seed`, so the same call gives the same samples on every build.
std::vector<float> Render(const std::vector<Tone>& tones, float lengthSec, int rate, int channels, std::uint32_t seed,
                          bool wrap);

/// Scales so the loudest sample is `peak` (silence stays silent).
void Normalise(std::vector<float>& samples, float peak);

/// The frequency of a MIDI note number (69 is A4, 440 Hz).
float NoteHz(int midiNote);

}  // namespace synth
