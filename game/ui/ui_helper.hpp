#pragma once

/// UI kept over world objects, and UI shakes; both updated once a frame.
namespace UIHelper {
class FollowSceneTarget {
 public:
  static void Update();
};
class Shake {
 public:
  static void Update();
};
class Manager {
 public:
  /// Drops every follow binding and every shake.
  static void Clear();
};
}  // namespace UIHelper
