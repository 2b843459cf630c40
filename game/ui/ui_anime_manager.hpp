#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class UIAnimeArray;

namespace eng {
class SceneObject;
}

/// Advances every running UI animation array, once a frame with the scaled frame time (the
/// game manager calls Update before its per-frame list, so at time scale 0 nothing moves), and
/// plays array assets on objects by name. Main thread only; end actions run inside Update, Stop
/// and Play and may start or stop animations.
class UIAnimeManager {
 public:
  /// Plays the array asset "UIAnime/Array/" + `arrays` on `obj` at `speed`, first stopping what
  /// Play started on `obj` before; `action` runs once when the array ends or is stopped.
  /// `isExChange` plays every clip from its end to its start. An empty name runs `action` at
  /// once and leaves running arrays alone; a missing asset plays no clips, so `action` runs at
  /// the next update. A null `obj` is logged and runs `action` at once.
  static void Play(const std::string& arrays, eng::SceneObject* obj, std::function<void()> action = nullptr,
                   float speed = 1, bool isExChange = false);
  /// Reads the array asset Play would play, so its first play in a fight reads no file.
  static void Preload(const std::string& arrays);
  /// Ends every array Play started on `obj`, running their end actions now (the clips are not
  /// jumped to their end states).
  static void Stop(eng::SceneObject* obj);
  /// Advances the running arrays by `delta` seconds; nothing at all happens for 0. Arrays that
  /// ended leave the list first; an array started by an end action during the pass is advanced
  /// in the same pass.
  static void Update(float delta);
  /// Registers a running array; a restart before its removal keeps it running.
  static void Add(const std::shared_ptr<UIAnimeArray>& array);
  /// Queues an ended array to leave the running list at the next update.
  static void Remove(const std::shared_ptr<UIAnimeArray>& array);

  /// The arrays being advanced, in start order.
  static std::vector<std::shared_ptr<UIAnimeArray>> arrList;
  /// Ended arrays waiting to leave `arrList`.
  static std::vector<std::shared_ptr<UIAnimeArray>> reMoveArrList;
  /// The arrays Play started on each object, by the object's handle.
  static std::unordered_map<std::uint64_t, std::vector<std::shared_ptr<UIAnimeArray>>> animePool;

  /// Forgets every array without running anything (process reset, tests).
  static void Clear();

 private:
  /// An array as a new one on `obj` at `speed`: one Play made before that no one holds any more,
  /// else a new one.
  static std::shared_ptr<UIAnimeArray> Fresh(eng::SceneObject* obj, float speed);
  /// Every array Play made, kept so later plays reuse them and their clips' storage.
  static std::vector<std::shared_ptr<UIAnimeArray>> made_;
  static std::size_t nextMade_;
};
