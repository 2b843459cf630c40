#pragma once
#include <memory>

#include "game/skills/action_base.hpp"

namespace eng {
class SoundClip;
}

/// The sound step: plays its clip on every `playIndex`-th instance and advances at its first
/// tick (it does not wait for the clip). Other steps play it on their hits, waves and shots
/// through JustPlay; it may also play by chance whenever its object is enabled.
class ActionAudio : public ActionBase {
 public:
  std::shared_ptr<eng::SoundClip> clip;
  float v = 1;  // volume
  /// Plays on instances whose number is a multiple of this (0: instance 0 only).
  float playIndex = 1;
  bool isAutoPlay = false;
  /// Percent chance of the automatic play: a draw in [0, 100) at most this passes.
  float autoPlayRate = 100;
  /// Only the step's own Play sounds; calls from other steps and the automatic play do not.
  bool isSeqOnly = false;
  float delyTime = 0;  // the clip's length at the last play
  float nowTime = 0;

  void OnEnabled() override;
  /// Plays the clip once, through `entity`'s own sound player when given, else through the
  /// audio manager. Nothing when `isSeqOnly` and not `isSeq`.
  void JustPlay(bool isSeq, CharacterEntity* entity);
  void Play() override;
  void UpTime(float time, int frameCount) override;
};
