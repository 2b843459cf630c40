#pragma once
#include "engine/core/component.hpp"

namespace eng {

/// The ears of the scene, usually on the camera. Positional sources are heard by distance from
/// the first live listener and panned by its right-hand direction. Without one, positional
/// sources play as if at the listener (full volume, centred) rather than fall silent.
class SoundListener : public Component {
 public:
  /// The first listener that went live and still is; null when there is none.
  static SoundListener* Current();

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace eng
