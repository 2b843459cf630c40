#pragma once
#include <functional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

/// A drag-and-snap helper run every frame; nothing arms it in play, so it stays idle.
class HoladManager {
 public:
  static inline bool isHold = false;
  static inline eng::Ref<eng::SceneObject> tempObj;
  static inline std::vector<eng::Vec3> targetPosList;
  static inline float difL = 0;
  static inline std::function<void(int)> action;

  /// The pointer as the drag reads it: screen position, and whether the primary button was
  /// released this frame. Set by the input layer.
  struct PointerState {
    eng::Vec3 position;
    bool releasedThisFrame = false;
    float screenWidth = 1920;
  };
  static inline std::function<PointerState()> pointer;

  /// Adds Update to the game manager's per-frame list (once).
  static void init();
  static void Update();
};
