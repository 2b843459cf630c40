/*
 * Composes three looping themes as flat lists of tones. Each theme works out its beat length from
 * a tempo, walks eight bars, and adds chords, bass and melody (plus drums in the two fight themes)
 * at absolute times in seconds. Lengths are exactly eight bars, and the caller renders with
 * wrapping on, so tails that run past the end sound over the beginning.
 */
#include "tools/audio_synth/music.hpp"

#include <array>

namespace synth {
namespace {

// Equal start and end pitches keep the note steady.
Tone Note(Wave wave, float start, float dur, int midi, float gain, float attack, float decay, float lowpass,
          float pan) {
  return MakeTone(wave, start, dur, NoteHz(midi), NoteHz(midi), gain, attack, decay, lowpass, 0.0f, pan);
}

// Every drum shares a 2 ms attack and a squared fade; only the wave, the sweep and the length tell
// them apart.
Tone Drum(Wave wave, float start, float dur, float fromHz, float toHz, float gain, float pan = 0) {
  return MakeTone(wave, start, dur, fromHz, toHz, gain, 0.002f, 2.0f, 0.0f, 0.0f, pan);
}

// The time unit is up to the player of the list: the title theme counts beats from its start, the
// battle theme eighths from the start of a bar.
struct Melody {
  float beat, beats;
  int note;
};

// A slow minor-key theme: soft pad, arpeggio, bass and a bell melody over eight bars.
MusicRecipe TitleTheme() {
  // At 84 beats a minute a beat is about 0.714 s and the loop about 22.9 s.
  const float beat = 60.0f / 84.0f, bar = beat * 4;
  // One chord per bar, as MIDI notes; the bass notes in `roots` use the same index, so edit them
  // together.
  const std::array<std::array<int, 3>, 8> chords{
      {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}}};
  const std::array<int, 8> roots{45, 41, 48, 43, 45, 41, 43, 40};
  // The melody fills 32 beats: its last note starts at 30 and lasts 2.
  const Melody melody[] = {{0, 1, 76},  {1, 1, 72},  {2, 2, 69},  {4, 1, 77},  {5, 1, 76},  {6, 2, 72},
                           {8, 1, 76},  {9, 1, 79},  {10, 2, 84}, {12, 1, 83}, {13, 1, 79}, {14, 2, 74},
                           {16, 1, 76}, {17, 1, 72}, {18, 2, 69}, {20, 1, 77}, {21, 1, 81}, {22, 2, 84},
                           {24, 1, 83}, {25, 1, 79}, {26, 2, 74}, {28, 2, 76}, {30, 2, 80}};
  MusicRecipe m{"TitleTheme", bar * 8, {}};
  const float pans[3] = {-0.4f, 0.0f, 0.4f};
  for (int b = 0; b < 8; ++b) {
    float t0 = bar * static_cast<float>(b);
    // Each pad note lasts 0.4 s beyond its bar, so chords blend into each other, and the last one
    // into the first.
    for (int i = 0; i < 3; ++i)
      m.tones.push_back(Note(Wave::Triangle, t0, bar + 0.4f, chords[b][i], 0.12f, 0.5f, 0.6f, 1500, pans[i]));
    m.tones.push_back(Note(Wave::Sine, t0, bar, roots[b], 0.35f, 0.05f, 0.8f, 0, 0));
    // Walks up and down the chord twice a bar, an octave above the pad, alternating left and
    // right.
    const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e)
      m.tones.push_back(Note(Wave::Sine, t0 + beat * 0.5f * static_cast<float>(e), 0.6f, chords[b][order[e]] + 12, 0.1f,
                             0.005f, 2.0f, 0, e % 2 ? 0.3f : -0.3f));
  }
  for (const Melody& n : melody) {
    // The extra 0.5 s lets each bell note ring into the next.
    m.tones.push_back(Note(Wave::Sine, n.beat * beat, n.beats * beat + 0.5f, n.note, 0.18f, 0.01f, 1.5f, 0, 0.1f));
    // A faint copy an octave lower thickens the melody.
    m.tones.push_back(Note(Wave::Triangle, n.beat * beat, n.beats * beat, n.note - 12, 0.05f, 0.01f, 1.5f, 0, -0.1f));
  }
  return m;
}

// A driving minor-key loop: drums, eighth-note bass, chord stabs and a square lead.
MusicRecipe BattleTheme() {
  // At 150 beats a minute a beat is 0.4 s, an eighth 0.2 s and the loop 12.8 s.
  const float beat = 60.0f / 150.0f, bar = beat * 4, eighth = beat / 2;
  const std::array<std::array<int, 3>, 8> chords{
      {{62, 65, 69}, {62, 65, 70}, {60, 64, 67}, {61, 64, 69}, {62, 65, 69}, {62, 65, 70}, {60, 64, 67}, {61, 64, 69}}};
  const std::array<int, 8> roots{38, 34, 36, 33, 38, 34, 36, 33};
  MusicRecipe m{"BattleTheme", bar * 8, {}};
  for (int b = 0; b < 8; ++b) {
    float t0 = bar * static_cast<float>(b);
    // Offsets count beats from zero, so 1.5 falls halfway between the second and third beats.
    for (float k : {0.0f, 1.5f, 2.0f}) m.tones.push_back(Drum(Wave::Sine, t0 + k * beat, 0.18f, 150, 45, 0.9f));
    for (float s : {1.0f, 3.0f}) {
      m.tones.push_back(Drum(Wave::Noise, t0 + s * beat, 0.16f, 5000, 1500, 0.5f));
      // A short low sine gives the noise hit some body.
      m.tones.push_back(Drum(Wave::Sine, t0 + s * beat, 0.08f, 200, 160, 0.2f));
    }
    for (int e = 0; e < 8; ++e) {
      float t = t0 + eighth * static_cast<float>(e);
      m.tones.push_back(Drum(Wave::Noise, t, 0.035f, 12000, 9000, 0.12f, 0.3f));
      // Odd eighths jump an octave up; lasting 90% of the step leaves a small gap between notes.
      m.tones.push_back(Note(Wave::Square, t, eighth * 0.9f, roots[b] + (e % 2 ? 12 : 0), 0.22f, 0.003f, 1.0f, 900, 0));
    }
    for (int i = 0; i < 3; ++i)
      m.tones.push_back(Note(Wave::Saw, t0, 0.3f, chords[b][i], 0.07f, 0.004f, 1.5f, 2500, i - 1.0f));
    const auto& c = chords[b];
    // Both figures are built from the bar's chord, so they follow the harmony, and each fills
    // exactly eight eighths.
    const Melody first[] = {{0, 2, c[0] + 12}, {2, 1, c[2]}, {3, 1, c[0] + 12}, {4, 2, c[1] + 12}, {6, 2, c[2] + 12}};
    const Melody second[] = {{0, 1, c[2] + 12}, {1, 1, c[1] + 12}, {2, 2, c[0] + 12},
                             {4, 1, c[1] + 12}, {5, 1, c[0] + 12}, {6, 2, c[0]}};
    // `count` must match the array passed in, as the pointer carries no length.
    auto play = [&](const Melody* notes, int count) {
      for (int i = 0; i < count; ++i)
        m.tones.push_back(Note(Wave::Square, t0 + notes[i].beat * eighth, notes[i].beats * eighth * 0.95f,
                               notes[i].note, 0.1f, 0.004f, 1.2f, 3000, -0.2f));
    };
    // The chords repeat after four bars; the second figure keeps that repeat from sounding
    // identical.
    if (b < 4)
      play(first, 5);
    else
      play(second, 6);
  }
  return m;
}

// The bosses' fights: faster and lower than the battle loop, a pounding kick on every beat, a
// sixteenth-note bass and a saw lead climbing over a Phrygian turn.
MusicRecipe BossTheme() {
  // At 168 beats a minute the eight bars last about 11.4 s.
  const float beat = 60.0f / 168.0f, bar = beat * 4, sixteenth = beat / 4;
  const std::array<std::array<int, 3>, 4> chords{{{57, 60, 64}, {58, 62, 65}, {57, 60, 64}, {55, 59, 62}}};
  const std::array<int, 4> roots{33, 34, 33, 31};
  MusicRecipe m{"BossTheme", bar * 8, {}};
  for (int b = 0; b < 8; ++b) {
    const float t0 = bar * static_cast<float>(b);
    // The four chords play twice.
    const int c = b % 4;
    for (int k = 0; k < 4; ++k) m.tones.push_back(Drum(Wave::Sine, t0 + k * beat, 0.16f, 140, 40, 0.95f));
    for (float s : {1.0f, 3.0f}) m.tones.push_back(Drum(Wave::Noise, t0 + s * beat, 0.14f, 6000, 1800, 0.55f));
    for (int e = 0; e < 16; ++e) {
      const float t = t0 + sixteenth * static_cast<float>(e);
      // The third sixteenth of each beat jumps an octave.
      m.tones.push_back(
          Note(Wave::Square, t, sixteenth * 0.85f, roots[c] + (e % 4 == 2 ? 12 : 0), 0.2f, 0.002f, 1.0f, 800, 0));
    }
    for (int i = 0; i < 3; ++i)
      m.tones.push_back(Note(Wave::Saw, t0, bar * 0.5f, chords[c][i], 0.06f, 0.01f, 1.2f, 2200, i - 1.0f));
    // The second round is a whole tone higher: the lead's top note is 64 + 12 = 76 in bar 0 and 78
    // in bar 4.
    const int top = chords[c][2] + 12 + (b >= 4 ? 2 : 0);
    // Alternates the top note with the one three semitones below: 76, 73, 76, 73.
    for (int n = 0; n < 4; ++n)
      m.tones.push_back(
          Note(Wave::Saw, t0 + n * beat, beat * 0.9f, top - (n % 2 ? 3 : 0), 0.08f, 0.005f, 1.1f, 3500, 0.2f));
  }
  return m;
}

}  // namespace

std::vector<MusicRecipe> MusicRecipes() { return {TitleTheme(), BattleTheme(), BossTheme()}; }

}  // namespace synth
