#pragma once
#include "engine/core/component.hpp"

/// Developer key of the test stage for buffs: F11 puts a few buffs with effects on the player
/// (sword soul, iron wall, haste) and on the first monster (poison, slow, mark), and floats the
/// player's attack and speed before and after over the HUD (also logged). Reads the keyboard
/// directly.
class BuffDemoKeys : public eng::Component {
 public:
  void OnFrame() override;
  /// What F11 does; tests call it directly.
  static void PutBuffs();
};
