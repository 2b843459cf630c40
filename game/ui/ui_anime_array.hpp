#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/ui/ui_anime_clip.hpp"

namespace eng {
class SceneObject;
}

/// Clips played at once on one object, with one end action that runs when all of them have
/// ended. Owned by shared pointers: the caller keeps the array it plays clip by clip, and
/// `UIAnimeManager` keeps every running array until it has ended. Main thread only.
class UIAnimeArray : public std::enable_shared_from_this<UIAnimeArray> {
 public:
  /// No clips, named "T1".
  UIAnimeArray(eng::SceneObject* obj, float playSpeed);

  /// The object the clips animate (or under which they find their child paths).
  eng::Ref<eng::SceneObject> obj;
  std::vector<std::shared_ptr<UIAnimeClip>> options;
  std::string animeName = "T1";
  /// Multiplies time.
  float playSpeed = 1;
  /// Runs once when every clip has ended, or when the array is stopped.
  std::function<void()> action;
  /// Seconds since the start, times `playSpeed`.
  float time = 0;
  bool isAllEnd = false;
  /// Copies of the clips handed to SetAnime, by clip name: a button replaying its click clip
  /// copies it once.
  std::unordered_map<std::string, std::shared_ptr<UIAnimeClip>> useList;

  /// Makes the array hold exactly this one clip, through its cached copy for the clip's name
  /// (made on first use, and keeping its group alpha after).
  void SetAnime(UIAnimeClip& clip);
  /// Starts every clip on the object and registers the array with the manager. The array must
  /// be owned by a shared pointer.
  void init(std::function<void()> endAction);
  /// Advances by `delta` seconds; ends the array once every clip has ended.
  void Update(float delta);
  /// Ends now: unregisters, then runs the end action once (clips stay where they are).
  void EndAnime();

 private:
  std::shared_ptr<UIAnimeArray> Self();
};
