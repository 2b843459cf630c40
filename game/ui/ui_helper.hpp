#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {
class SceneObject;
}

/// UI kept over world objects, and UI shakes: static lists the game manager updates once a
/// frame, after the update list and the frame-counted delayed actions. Main thread only.
///
/// Screen points here are pixels with the origin at the bottom left and y up (the way the
/// bindings' pixel offsets and bounds are written); a UI element is placed through its own
/// canvas, so overlay and camera canvases at any scale factor put it over the same pixel.
namespace UIHelper {

/// The main camera's screen point (bottom left origin, y up) of a world position; false when
/// the scene has no camera.
bool SceneToScreen(eng::Vec3 world, eng::Vec2& screen);
/// The world position that puts `ui` over a screen point (bottom left origin, y up), through the
/// canvas it draws on; without one, the screen point itself (the overlay's world). Keeps the
/// element's z.
eng::Vec3 ScreenToUiWorld(const eng::SceneObject& ui, eng::Vec2 screen);

/// One follow binding. Lives in the follow list, shared so an owner's callback may keep it.
struct ShowData {
  /// The world object followed, and the UI element moved.
  eng::Ref<eng::SceneObject> target;
  eng::Ref<eng::SceneObject> uiObj;
  /// Added to the target's position before projecting (world units).
  eng::Vec3 offset;
  /// Added after projecting (screen pixels, y up).
  eng::Vec3 pixOffset;
  /// Screen bounds (pixels, y up); a zero bound or a zero component has no effect, and the
  /// upper bound applies to y only.
  eng::Vec3 minPos, maxPos;
  /// Bound; the owner's callback writes it each frame, false ends the binding.
  bool isShow = true;
  /// While the target is on screen, the element moves in by what it would overflow the screen.
  bool keepOnScreen = true;
  /// The owner's visibility callback, run each update with the binding.
  std::function<void(ShowData&)> isAction;
  /// Run once when the binding ends by itself (target gone or `isShow` false).
  std::function<void()> hideAtcion;

  /// Runs `isAction` with this binding, then returns `isShow`.
  bool isShowUI();
  /// Deactivates the element and forgets the target, then runs the hide action; a failure in
  /// the hide action is logged as "Hide:" and the message.
  void Hide();
};

class FollowSceneTarget {
 public:
  /// Binds with no pixel offset and no bounds.
  static void Follow(eng::SceneObject* target, eng::SceneObject* uiObj, eng::Vec3 offset,
                     std::function<void(ShowData&)> isAction, std::function<void()> hideAction);
  /// Appends a binding and updates at once, so the element is placed and its callback first
  /// asked before this returns. Called during an update (from a callback), only the new binding
  /// is stepped, so no callback runs twice in one pass.
  static void Follow(eng::SceneObject* target, eng::SceneObject* uiObj, eng::Vec3 offset, eng::Vec3 minPos,
                     eng::Vec3 maxPos, eng::Vec3 pixOffset, std::function<void(ShowData&)> isAction,
                     std::function<void()> hideAction);
  /// Drops every binding of the element without hiding it or running its hide action.
  static void Remove(eng::SceneObject* uiObj);
  /// Drops every binding; nothing is hidden.
  static void Clear();
  /// Places each element at its target's screen point and ends the bindings whose target is
  /// gone or whose callback left `isShow` false (hidden, hide action run, removed). Callbacks
  /// and hide actions may add and remove bindings: those added are stepped by their own Follow,
  /// those removed are skipped.
  static void Update();

  /// The bindings, in binding order.
  static std::vector<std::shared_ptr<ShowData>>& dataList();
};

/// One shake: the element jitters about `startPos` until `time` runs out.
struct ShakeData {
  /// Seconds left (scaled time).
  float time = 0;
  /// Per-axis lower and upper offsets, screen pixels.
  eng::Vec2 minRnage, maxRange;
  /// The element's world position when the shake began.
  eng::Vec3 startPos;
  eng::Ref<eng::SceneObject> targetObj;
};

class Shake {
 public:
  /// Add(node, 0.3, (-10, -5), (10, 5)).
  static void Add(eng::SceneObject* node);
  /// Starts a shake; ignored when the node already shakes (its time is not extended).
  static void Add(eng::SceneObject* node, float time, eng::Vec2 minRnage, eng::Vec2 maxRange);
  /// Each frame: every shaking element at its start plus a random offset within its ranges.
  /// At most one shake ends per frame (its node gone, or its time out, which puts the node back
  /// at its start), and the shakes after it skip that frame's jitter.
  static void Update();

  static std::vector<ShakeData>& dataList();
};

class Manager {
 public:
  /// Drops every follow binding and every shake (a scene change begins); nothing is hidden or
  /// moved back.
  static void Clear();
};

}  // namespace UIHelper
