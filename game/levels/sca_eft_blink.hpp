#pragma once
#include "engine/core/handle.hpp"
#include "game/framework/mono_update_base.hpp"

namespace eng {
class SpriteView;
}

/// Makes a buff's effect blink through the buff's last two seconds and then hides it. The
/// alpha goes on the view's own material copy, so effects of one template blink apart.
class SCA_EFT_Blink : public MonoUpdateBase<SCA_EFT_Blink> {
 public:
  static constexpr float kBlinkFrom = 2;    // seconds before the end
  static constexpr float kDimPhase = 0.1f;  // seconds
  static constexpr float kDimAlpha = 0.05f;

  float lifeTime = 0;  // seconds
  float nowTime = 0;   // seconds
  float v = 1;         // the current alpha
  bool isShow = true;  // in a bright phase
  float cd = 0;        // seconds left in the current phase
  eng::Ref<eng::SpriteView> parRender;

  /// (Re)starts a lifetime of `time` seconds, shown at full alpha; a lifetime below 0 (-999,
  /// a buff without end) stays steady.
  void init(float time);
  void UpdateFunc() override;

 private:
  void SetAlpha(float a);
};
