/*
 * Mixes lists of tones into interleaved float samples. For each tone, Render makes a wave or
 * filtered noise, passes it through a low-pass, shapes it with an envelope and tremolo, and adds
 * it to the output. Sums may exceed 1, so callers run Normalise before encoding. All randomness
 * comes from the seed argument.
 */
#include "tools/audio_synth/synth.hpp"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The state must not be zero, since xorshift would then stay at zero forever.
struct Noise {
  std::uint32_t state;
  float Next() {
    // xorshift32: fixed across compilers and libraries, unlike std::uniform_real_distribution.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

float Oscillate(Wave wave, double phase) {
  // Keeps only the fraction of a cycle, so 3.25 reads as 0.25.
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;  // a square is louder; keep layers comparable
    case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    // Render produces noise itself, because it needs state from sample to sample.
    case Wave::Noise: return 0;
  }
  return 0;
}

// Step size of a one-pole low-pass: 1000 Hz at 44100 gives about 0.133, and higher cutoffs
// approach 1.
float Coefficient(double hz, int rate) { return static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate)); }

}  // namespace

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880.
float NoteHz(int midiNote) { return static_cast<float>(440.0 * std::pow(2.0, (midiNote - 69) / 12.0)); }

std::vector<float> Render(const std::vector<Tone>& tones, float lengthSec, int rate, int channels, std::uint32_t seed,
                          bool wrap) {
  std::size_t frames = static_cast<std::size_t>(std::max(0.0, std::round(double(lengthSec) * rate)));
  std::vector<float> out(frames * static_cast<std::size_t>(channels), 0.0f);
  // Also keeps the modulo below from dividing by zero.
  if (frames == 0) return out;
  std::uint32_t toneSeed = seed ? seed : 1u;
  for (const Tone& t : tones) {
    // Steps the seed once per tone, even for skipped ones, so each noise tone gets its own
    // sequence.
    Noise noise{toneSeed = toneSeed * 1664525u + 1013904223u};
    if (noise.state == 0) noise.state = 1;
    std::size_t start = static_cast<std::size_t>(std::max(0.0, std::round(double(t.startSec) * rate)));
    std::size_t count = static_cast<std::size_t>(std::max(0.0, std::round(double(t.durationSec) * rate)));
    if (!wrap && start >= frames) continue;
    // Shortened before the envelope is worked out, so sweep and fade still finish at the clip's
    // edge.
    if (!wrap) count = std::min(count, frames - start);
    double phase = 0;
    float noiseLow = 0, low = 0;
    float lowA = t.lowpassHz > 0 ? Coefficient(t.lowpassHz, rate) : 1.0f;
    // Panning only lowers the far side: 0.4 gives left 0.6 and right 1.
    float left = channels > 1 ? std::min(1.0f, 1.0f - t.pan) : 1.0f;
    float right = channels > 1 ? std::min(1.0f, 1.0f + t.pan) : 1.0f;
    double ratio = t.fromHz > 0 && t.toHz > 0 ? double(t.toHz) / t.fromHz : 1.0;
    for (std::size_t i = 0; i < count; ++i) {
      double x = count > 1 ? double(i) / double(count - 1) : 0.0;
      // Sweeps by equal ratios, not equal steps: 400 to 100 Hz passes 200 halfway. Without two
      // positive ends it stays at `fromHz`.
      double hz = t.fromHz * std::pow(ratio, x);
      double time = double(i) / rate;
      float level;
      if (time < t.attackSec)
        level = static_cast<float>(time / t.attackSec);
      else if (t.decayPower <= 0)
        level = 1;
      else {
        double rest = double(count) / rate - t.attackSec;
        double y = rest > 0 ? (time - t.attackSec) / rest : 1.0;
        level = static_cast<float>(std::pow(std::max(0.0, 1.0 - y), double(t.decayPower)));
      }
      if (t.tremoloHz > 0) level *= static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * t.tremoloHz * time));
      float s;
      if (t.wave == Wave::Noise) {
        // For noise the sweep moves the filter's cutoff, capped at 45% of the rate.
        noiseLow += Coefficient(std::min(hz, rate * 0.45), rate) * (noise.Next() - noiseLow);
        s = noiseLow;
      } else {
        s = Oscillate(t.wave, phase);
        // Adding up phase keeps the wave continuous while the pitch changes.
        phase += hz / rate;
      }
      low += lowA * (s - low);
      float v = low * level * t.gain;
      // With wrapping, a 20-frame tone starting at frame 90 of 100 puts its last ten in frames 0
      // to 9.
      std::size_t f = (start + i) % frames;
      if (!wrap && start + i >= frames) break;
      if (channels == 1) {
        out[f] += v;
      } else {
        out[f * channels] += v * left;
        out[f * channels + 1] += v * right;
        for (int c = 2; c < channels; ++c) out[f * channels + c] += v;
      }
    }
  }
  return out;
}

void Normalise(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // Silence stays as it is; scaling it would divide by zero.
  if (loudest <= 0) return;
  float k = peak / loudest;
  for (float& s : samples) s *= k;
}

}  // namespace synth
