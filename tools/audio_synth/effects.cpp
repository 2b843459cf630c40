/*
 * Describes every effect clip as a short list of tones, built in code rather than read from data.
 * Small helpers shape the common patterns (single tone, note run, thump, swish), Join layers them,
 * and EffectRecipes collects the results under a folder and clip name. Nothing is rendered here:
 * the caller turns each recipe into samples, scales its loudest sample to 0.8 and writes the file.
 * Gains therefore set the balance between the tones of one clip, not how loud clips are against
 * each other.
 */
#include "tools/audio_synth/effects.hpp"

namespace synth {
namespace {

// The trailing numbers in the calls below are attack seconds, decay power, low-pass Hz and tremolo
// Hz. A zero low-pass or tremolo switches that stage off, and a zero decay power holds full level
// after the attack.
Tone T(Wave wave, float start, float dur, float fromHz, float toHz, float gain, float attack = 0.005f,
       float decay = 1.0f, float lowpass = 0.0f, float tremolo = 0.0f) {
  return MakeTone(wave, start, dur, fromHz, toHz, gain, attack, decay, lowpass, tremolo);
}

// Notes of a rising figure, one every `step` seconds.
std::vector<Tone> Arpeggio(Wave wave, std::vector<int> notes, float step, float dur, float gain) {
  // The last note ends at step * (count - 1) + dur, which should fit the clip length. Four notes
  // with step 0.08 and dur 0.35 end at 0.24 + 0.35 = 0.59 s, inside a 0.6 s clip.
  std::vector<Tone> out;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    float hz = NoteHz(notes[i]);
    out.push_back(T(wave, step * static_cast<float>(i), dur, hz, hz, gain, 0.004f, 1.5f));
  }
  return out;
}

// Layers two lists without shifting any start time, so both sound together. Order still matters
// for noise: the renderer derives each tone's noise seed from its place in the list.
std::vector<Tone> Join(std::vector<Tone> a, const std::vector<Tone>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A thump: a falling sine under a burst of filtered noise; `pitch` sets how heavy it sounds.
std::vector<Tone> Thump(float pitch, float dur, float noiseHz) {
  // With pitch 70 the sine drops from 175 to 70 Hz. The noise lasts 60% of the time and its cutoff
  // falls to 30%, so the click fades before the body does.
  return {T(Wave::Sine, 0, dur, pitch * 2.5f, pitch, 0.8f, 0.002f, 2.0f),
          T(Wave::Noise, 0, dur * 0.6f, noiseHz, noiseHz * 0.3f, 0.7f, 0.001f, 2.5f)};
}

// A bright swish of noise whose colour sweeps from `fromHz` to `toHz`.
std::vector<Tone> Swish(float dur, float fromHz, float toHz) {
  // The attack is a share of the length, so a swish keeps its shape at any duration: 0.15 s gives
  // a 0.045 s rise.
  return {T(Wave::Noise, 0, dur, fromHz, toHz, 0.9f, dur * 0.3f, 1.5f)};
}

}  // namespace

std::vector<EffectRecipe> EffectRecipes() {
  using W = Wave;
  // Order counts: the caller raises the noise seed by one per recipe, so inserting or moving an
  // entry changes the noise in the clips after it.
  std::vector<EffectRecipe> r;
  // Folder and name together form the output path, so each pair must be unique. The caller reads
  // both as UTF-8.
  auto add = [&](std::string folder, std::string name, float length, std::vector<Tone> tones, bool loops = false) {
    r.push_back({std::move(folder), std::move(name), length, std::move(tones), loops});
  };

  // Interface, pickups and run milestones, in the main folder.
  add("", "点击", 0.05f, {T(W::Square, 0, 0.04f, 1400, 1100, 0.5f, 0.001f, 2, 5000)});
  // Two falling beeps, the second lower, with 0.03 s of silence between 0.11 and 0.14 s.
  add("", "错误", 0.3f,
      {T(W::Square, 0, 0.11f, 233, 220, 0.5f, 0.002f, 0.5f, 2000),
       T(W::Square, 0.14f, 0.14f, 208, 196, 0.5f, 0.002f, 0.7f, 2000)});
  // This clip and the next are one sine swept in opposite directions; change them as a pair.
  add("", "界面弹出", 0.18f, {T(W::Sine, 0, 0.16f, 420, 920, 0.6f, 0.01f, 1.2f)});
  add("", "界面关闭", 0.18f, {T(W::Sine, 0, 0.16f, 920, 420, 0.6f, 0.01f, 1.2f)});
  add("", "装备道具", 0.35f,
      Join(Swish(0.08f, 3000, 6000), {T(W::Triangle, 0.03f, 0.3f, 660, 660, 0.5f, 0.003f, 1.5f),
                                      T(W::Triangle, 0.03f, 0.3f, 990, 990, 0.35f, 0.003f, 1.5f)}));
  add("", "分解", 0.4f,
      {T(W::Noise, 0, 0.35f, 6000, 400, 0.8f, 0.01f, 1.2f), T(W::Saw, 0, 0.3f, 320, 90, 0.3f, 0.005f, 1.5f, 1500)});
  add("", "合成", 0.6f, Arpeggio(W::Sine, {72, 76, 79, 84}, 0.08f, 0.35f, 0.5f));
  // The first note's decay power of 0.3 keeps it near full level until the second takes over at
  // 0.07 s; the second's 1.5 lets it ring out. The next clip plays the same two pitches in
  // reverse.
  add("", "商店购买音效", 0.4f,
      {T(W::Square, 0, 0.07f, 988, 988, 0.4f, 0.002f, 0.3f, 4000),
       T(W::Square, 0.07f, 0.3f, 1319, 1319, 0.4f, 0.002f, 1.5f, 4000)});
  add("", "出售音效", 0.4f,
      {T(W::Square, 0, 0.07f, 1319, 1319, 0.4f, 0.002f, 0.3f, 4000),
       T(W::Square, 0.07f, 0.3f, 988, 988, 0.4f, 0.002f, 1.5f, 4000)});
  add("", "金币掉落", 0.25f,
      {T(W::Sine, 0, 0.22f, 1800, 1800, 0.5f, 0.001f, 2), T(W::Sine, 0.03f, 0.2f, 2400, 2400, 0.4f, 0.001f, 2)});
  // Both tones climb two octaves, the triangle an octave above the sine and 0.05 s later.
  add("", "SoulAudio", 0.45f,
      {T(W::Sine, 0, 0.42f, 300, 1200, 0.6f, 0.05f, 1.5f, 0, 0),
       T(W::Triangle, 0.05f, 0.35f, 600, 2400, 0.2f, 0.05f, 2)});
  add("", "金色装备掉落", 0.9f, Arpeggio(W::Triangle, {79, 83, 86, 91, 95}, 0.07f, 0.55f, 0.45f));
  add("", "宝箱开启", 0.8f, Join(Thump(70, 0.25f, 900), Arpeggio(W::Sine, {84, 88, 91}, 0.09f, 0.5f, 0.35f)));
  add("", "拾取纸张", 0.18f, Swish(0.15f, 9000, 4000));
  // An attack of 0.8 s out of 1.35 s makes this a swell instead of a strike.
  add("", "轮回提示前段", 1.4f,
      {T(W::Saw, 0, 1.35f, 110, 112, 0.25f, 0.8f, 1.0f, 900), T(W::Sine, 0, 1.35f, 220, 220, 0.4f, 0.8f, 1.0f)});
  // 440, 554 and 659 Hz form a major chord; 1318 Hz doubles the top note an octave up and dies
  // away sooner.
  add("", "轮回提示音", 1.6f,
      {T(W::Sine, 0, 1.5f, 440, 440, 0.4f, 0.002f, 2.5f), T(W::Sine, 0, 1.5f, 554, 554, 0.35f, 0.002f, 2.5f),
       T(W::Sine, 0, 1.5f, 659, 659, 0.35f, 0.002f, 2.5f), T(W::Sine, 0, 1.2f, 1318, 1318, 0.15f, 0.002f, 3)});
  // The notes fall here, as the helper takes any order. The last starts at 1.4 s and ends exactly
  // at 2.2 s.
  add("", "Orvelane", 2.2f, Arpeggio(W::Triangle, {76, 74, 72, 69, 64}, 0.35f, 0.8f, 0.5f));
  add("", "Logo水", 2.0f,
      {T(W::Noise, 0, 1.9f, 1200, 500, 0.5f, 0.6f, 1.0f, 0, 3.0f),
       T(W::Sine, 0.3f, 0.12f, 600, 1400, 0.3f, 0.005f, 1.5f), T(W::Sine, 0.8f, 0.1f, 700, 1600, 0.25f, 0.005f, 1.5f),
       T(W::Sine, 1.2f, 0.12f, 500, 1200, 0.2f, 0.005f, 1.5f)});

  // Doors, switches and portals.
  add("Story", "铁门开", 0.9f,
      {T(W::Saw, 0, 0.85f, 80, 60, 0.4f, 0.05f, 1, 600), T(W::Noise, 0, 0.85f, 1500, 300, 0.6f, 0.05f, 1)});
  add("Story", "anniu-shitou2", 0.25f, Thump(90, 0.22f, 1200));
  // The one looping clip. Zero attack and zero decay hold the level flat across the repeat, and 45
  // Hz over 1.0 s is 45 whole cycles, so the saw meets its own start in phase. Keep pitch times
  // length whole when changing either.
  add("Story", "石门打开", 1.0f,
      {T(W::Noise, 0, 1.0f, 300, 300, 0.9f, 0, 0), T(W::Saw, 0, 1.0f, 45, 45, 0.25f, 0, 0, 200)}, true);
  add("Story", "符文传送", 0.7f,
      {T(W::Sine, 0, 0.65f, 200, 1600, 0.5f, 0.05f, 1), T(W::Triangle, 0.1f, 0.55f, 800, 3200, 0.2f, 0.05f, 1, 0, 12)});
  add("Story", "传送", 0.6f,
      {T(W::Sine, 0, 0.55f, 1600, 200, 0.5f, 0.02f, 1), T(W::Noise, 0, 0.5f, 5000, 800, 0.3f, 0.02f, 1.5f)});
  add("Story", "法阵展开", 0.9f,
      {T(W::Triangle, 0, 0.85f, 262, 262, 0.3f, 0.3f, 1), T(W::Triangle, 0, 0.85f, 392, 392, 0.3f, 0.3f, 1),
       T(W::Sine, 0, 0.85f, 523, 1046, 0.2f, 0.3f, 1, 0, 8)});

  // Fights: hits, blocks, spells and bosses.
  add("Battle", "盾牌格挡", 0.25f,
      {T(W::Square, 0, 0.2f, 1500, 1450, 0.35f, 0.001f, 2.5f, 6000),
       T(W::Noise, 0, 0.1f, 8000, 3000, 0.6f, 0.001f, 2)});
  // Three variants of one hit, told apart mainly by pitch: 95 is the heaviest, 125 the lightest.
  add("Battle", "受击1", 0.15f, Thump(110, 0.13f, 2500));
  add("Battle", "受击2", 0.15f, Thump(95, 0.14f, 2000));
  add("Battle", "受击3", 0.16f, Thump(125, 0.15f, 3000));
  add("Battle", "攻击预警", 0.3f,
      {T(W::Square, 0, 0.08f, 880, 880, 0.4f, 0.002f, 0.5f, 3000),
       T(W::Square, 0.12f, 0.08f, 880, 880, 0.4f, 0.002f, 0.5f, 3000)});
  // The level climbs for 0.9 of 1.05 s while pitch and noise cutoff rise, so the clip peaks near
  // its end.
  add("Battle", "黑魔法蓄力", 1.1f,
      {T(W::Saw, 0, 1.05f, 60, 220, 0.4f, 0.9f, 0.5f, 1200), T(W::Noise, 0, 1.05f, 400, 2500, 0.3f, 0.9f, 0.5f)});
  add("Battle", "黑魔法普攻", 0.35f,
      {T(W::Saw, 0, 0.3f, 220, 80, 0.5f, 0.005f, 1.5f, 1500), T(W::Noise, 0, 0.2f, 2000, 500, 0.3f, 0.005f, 2)});
  add("Battle", "黑魔法爆炸-大", 1.2f,
      Join(Thump(45, 1.1f, 1500), {T(W::Noise, 0, 1.1f, 3000, 150, 0.6f, 0.002f, 1.5f)}));
  add("Battle", "魔法爆炸-小", 0.45f, Join(Thump(70, 0.4f, 2500), {}));
  add("Battle", "爆炸Tov", 0.7f, Join(Thump(55, 0.65f, 2000), {T(W::Noise, 0.05f, 0.5f, 6000, 500, 0.4f, 0.002f, 2)}));
  add("Battle", "剑砍-1", 0.18f, Swish(0.16f, 2500, 9000));
  add("Battle", "剑砍-2", 0.2f, Swish(0.18f, 2000, 7000));
  add("Battle", "剑砍命中", 0.15f, Join(Swish(0.08f, 6000, 3000), Thump(130, 0.12f, 3000)));
  // A 25 Hz tremolo chops the noise into a crackle.
  add("Battle", "闪电", 0.6f,
      {T(W::Noise, 0, 0.55f, 9000, 2000, 0.9f, 0.001f, 1.5f, 0, 25),
       T(W::Square, 0, 0.3f, 90, 60, 0.2f, 0.001f, 2, 800)});
  add("Battle", "火焰聚集", 0.9f, {T(W::Noise, 0, 0.85f, 500, 3000, 0.8f, 0.7f, 0.5f, 0, 7)});
  add("Battle", "火焰爆发", 0.6f, Join(Thump(60, 0.5f, 3500), {T(W::Noise, 0, 0.55f, 4000, 800, 0.5f, 0.01f, 1.2f)}));
  add("Battle", "冰冻音效", 0.55f,
      {T(W::Sine, 0, 0.5f, 2000, 3000, 0.4f, 0.002f, 1.5f), T(W::Sine, 0.04f, 0.45f, 2600, 3900, 0.3f, 0.002f, 1.5f),
       T(W::Noise, 0, 0.2f, 10000, 6000, 0.3f, 0.001f, 2)});
  add("Battle", "光魔法闪", 0.35f,
      {T(W::Sine, 0, 0.3f, 1200, 2400, 0.5f, 0.002f, 1.5f), T(W::Triangle, 0, 0.3f, 1800, 3600, 0.2f, 0.002f, 2)});
  add("Battle", "血液迸发音", 0.35f,
      Join(Thump(80, 0.3f, 1200), {T(W::Noise, 0.02f, 0.25f, 1500, 600, 0.4f, 0.01f, 1.5f)}));
  // Two saws 6 Hz apart, 110 and 116 falling to 104 and 110, beat against each other about six
  // times a second. Changing one alone changes that throb.
  add("Battle", "诅咒魔法音效", 0.9f,
      {T(W::Saw, 0, 0.85f, 110, 104, 0.35f, 0.2f, 1, 1000), T(W::Saw, 0, 0.85f, 116, 110, 0.35f, 0.2f, 1, 1000)});
  add("Battle", "魔法清脆蓄力", 0.8f, {T(W::Sine, 0, 0.75f, 600, 1800, 0.5f, 0.5f, 0.4f, 0, 10)});
  add("Battle", "法师飘移", 0.55f,
      {T(W::Sine, 0, 0.5f, 500, 700, 0.5f, 0.1f, 1, 0, 6), T(W::Noise, 0, 0.5f, 3000, 1500, 0.2f, 0.1f, 1)});
  add("Battle", "浮空旋转", 0.7f, {T(W::Noise, 0, 0.65f, 2500, 2500, 0.8f, 0.1f, 1, 0, 9)});

  // The player's own moves.
  add("Player", "Jump", 0.15f, {T(W::Square, 0, 0.12f, 300, 620, 0.4f, 0.002f, 1.2f, 2500)});
  add("Player", "DropDown", 0.25f, Join({T(W::Sine, 0, 0.22f, 400, 100, 0.5f, 0.002f, 1.2f)}, Thump(70, 0.15f, 1200)));
  add("Player", "冲刺音", 0.25f, Swish(0.22f, 1500, 6000));
  add("Player", "一闪", 0.3f,
      Join(Swish(0.15f, 4000, 11000), {T(W::Sine, 0.05f, 0.22f, 3000, 2600, 0.25f, 0.002f, 2)}));
  add("Player", "斧头砸地", 0.55f,
      Join(Thump(50, 0.5f, 1800), {T(W::Noise, 0.02f, 0.4f, 900, 200, 0.5f, 0.01f, 1.5f)}));
  add("Player", "攻击1_命中", 0.14f, Join(Swish(0.06f, 5000, 2500), Thump(140, 0.12f, 3500)));
  add("Player", "攻击2_命中", 0.15f, Join(Swish(0.06f, 5500, 2500), Thump(120, 0.13f, 3000)));
  add("Player", "攻击3_命中", 0.2f, Join(Swish(0.08f, 6000, 2500), Thump(95, 0.18f, 2500)));
  add("Player", "手里剑投掷", 0.14f, Swish(0.12f, 4000, 10000));
  add("Player", "强力弓箭发射", 0.35f,
      Join(Swish(0.2f, 2500, 9000), {T(W::Saw, 0, 0.3f, 180, 90, 0.3f, 0.002f, 1.5f, 2000)}));
  add("Player", "附魔剑", 0.55f,
      {T(W::Square, 0, 0.5f, 523, 523, 0.25f, 0.01f, 1.5f, 3000),
       T(W::Square, 0, 0.5f, 784, 784, 0.2f, 0.01f, 1.5f, 3000), T(W::Noise, 0, 0.3f, 7000, 2000, 0.3f, 0.01f, 1.5f)});

  // Healing and buffs, added later in the game's life.
  add("New", "治愈魔法", 0.9f, Arpeggio(W::Sine, {72, 76, 79, 84, 88}, 0.1f, 0.5f, 0.4f));
  add("New", "小恢复", 0.35f, {T(W::Sine, 0, 0.3f, 660, 1320, 0.5f, 0.01f, 1.2f)});
  add("New", "泛用攻击力Buff音效", 0.6f, Arpeggio(W::Square, {60, 64, 67, 72}, 0.08f, 0.3f, 0.3f));
  // The last note would end at 0.27 + 0.35 = 0.62 s. The renderer shortens it to the 0.6 s clip
  // and fits its fade to the shorter length.
  add("New", "泛用防御力Buff音效", 0.6f, Arpeggio(W::Triangle, {48, 55, 60, 67}, 0.09f, 0.35f, 0.5f));
  add("New", "等级提升属性", 1.0f, Arpeggio(W::Triangle, {67, 72, 76, 79, 84, 88}, 0.08f, 0.5f, 0.45f));
  return r;
}

}  // namespace synth
