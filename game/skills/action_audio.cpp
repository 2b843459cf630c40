/*
 * Sends sequence plays, calls from other steps and automatic plays through JustPlay, where the
 * isSeqOnly and missing-clip checks sit. A skipped instance ends inside Play, while a sounding one
 * ends at its first tick.
 */
#include "game/skills/action_audio.hpp"

#include <cmath>

#include "engine/audio/sound_clip.hpp"
#include "engine/core/random.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"

void ActionAudio::OnEnabled() {
  if (!isAutoPlay) return;
  if (static_cast<float>(eng::Random::Range(0, 100)) <= autoPlayRate) JustPlay(false, nullptr);
}

void ActionAudio::JustPlay(bool isSeq, CharacterEntity* entity) {
  if (isSeqOnly && !isSeq) return;
  if (!clip) return;
  if (entity) {
    entity->PlayEffect(clip, false, v);
  } else {
    AudioManager::PlayEffect(clip, false, v);
  }
}

void ActionAudio::Play() {
  // A zero divisor would make every remainder NaN: 0 is the only multiple of 0.
  const float n = static_cast<float>(count);
  // With playIndex 2, instances 0, 2 and 4 sound and 1 and 3 are skipped.
  const bool plays = playIndex == 0 ? count == 0 : std::fmod(n, playIndex) == 0;
  if (!plays) {
    ActionEnd();
    return;
  }
  JustPlay(true, nullptr);
  nowTime = 0;
  delyTime = clip ? clip->length() : 0.0f;
}

void ActionAudio::UpTime(float, int) { ActionEnd(); }
