#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class SceneObject;

/// Float properties that clips may animate, by name. The engine registers "position.x/y/z",
/// "scale.x/y/z", "color.r/g/b/a" (SpriteView) and "material._HitEffectBlend" and
/// "material._HsvSaturation" (the SpriteView's material); other modules add their own ("alpha"
/// of a UI group, say). Rotation, sprite and active tracks are built into the clip player.
class AnimProperties {
 public:
  struct Float {
    /// True when `target` has what the property writes (checked when a clip starts).
    std::function<bool(const SceneObject& target)> has;
    /// Writes the value; called only on live targets.
    std::function<void(SceneObject& target, float value)> set;
  };
  /// Registers or replaces a property. Main thread, at start-up.
  static void RegisterFloat(std::string name, Float property);
  /// The property, or null when no module registered the name.
  static const Float* FindFloat(std::string_view name);
  /// Registers the engine's own properties; safe to call more than once.
  static void RegisterBuiltins();
};

}  // namespace eng
