#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_curve.hpp"

namespace eng {

struct Sprite;

/// A float channel of one object below the animated root: "position.x" (local), "rotation.z"
/// (local Euler degrees), "scale.y", "color.a" (the SpriteView colour), or any name registered
/// with AnimProperties.
struct AnimFloatTrack {
  std::string path;  // "" is the root; else a "/" path of child names below it
  std::string property;
  AnimCurve curve;
};

/// Sprite swaps of one object's SpriteView; each key holds until the next.
struct AnimSpriteTrack {
  struct Key {
    float time = 0;
    std::shared_ptr<Sprite> sprite;
  };
  std::string path;
  std::vector<Key> keys;
};

/// Activation of one object; each key holds until the next.
struct AnimActiveTrack {
  struct Key {
    float time = 0;
    bool active = true;
  };
  std::string path;
  std::vector<Key> keys;
};

/// A call at a clip time to the method `functionName` of the animated root's components.
struct AnimEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
  std::string objectPath;  // object argument, a path below the root ("" = none, "." = the root)
};

/// A keyframed animation: tracks of properties on the root object or its children, and events.
/// Loaded as an asset ("Anim/Hero/Attack" reads "Anim/Hero/Attack.json"); shared, never changed
/// once loaded. Its name is the file name without extension.
///
/// {"length": 0.5, "loop": false,
///  "tracks": [{"path": "", "property": "position.y", "keys": [[0, 0], [0.25, 1, 0, 0], [0.5, 0]]},
///             {"path": "Body", "property": "sprite", "keys": [[0, "Image/A"], [0.2, "Image/B"]]},
///             {"path": "Fx", "property": "active", "keys": [[0, false], [0.3, true]]}],
///  "events": [{"time": 0.3, "function": "ShowEFT", "int": 100}]}
class AnimClip {
 public:
  std::string name;
  /// Seconds; 0 plays as a single instant.
  float length = 0;
  bool loop = false;
  std::vector<AnimFloatTrack> floatTracks;
  std::vector<AnimSpriteTrack> spriteTracks;
  std::vector<AnimActiveTrack> activeTracks;
  /// Sorted by time, each within [0, length].
  std::vector<AnimEvent> events;

  /// Builds a clip from JSON text. Broken tracks and events are logged against `path` and
  /// skipped; broken JSON gives null (logged).
  static std::shared_ptr<AnimClip> Parse(std::string_view text, std::string_view path);
};

/// Teaches the resource store to load AnimClip assets (".json").
void RegisterAnimClipAssetType();

}  // namespace eng
