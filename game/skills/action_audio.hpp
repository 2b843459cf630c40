#pragma once
#include "game/skills/action_base.hpp"

/// The sound step. Thin until the other steps are built: a projectile calls JustPlay when it
/// hits, and nothing plays yet.
class ActionAudio : public ActionBase {
 public:
  /// Plays the step's clip, through `entity` when given. Thin: does nothing.
  void JustPlay(bool isSeq, CharacterEntity* entity) { (void)isSeq, (void)entity; }
};
