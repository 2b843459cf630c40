#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite_view.hpp"

/// The blink part of a buff effect. Thin until the blinking is built: `init` restarts the
/// effect's lifetime and shows it; nothing blinks or hides yet.
class SCA_EFT_Blink : public eng::Component {
 public:
  /// (Re)starts a lifetime of `time` seconds: remembers the renderer, resets the timer, sets the
  /// material colour's alpha to 1 and shows the object.
  void init(float time);

  float lifeTime = 0;  // seconds
  float timer = 0;     // seconds since the last init
  int initCount = 0;   // how many times init ran, for tests
  eng::Ref<eng::SpriteView> render;
};
