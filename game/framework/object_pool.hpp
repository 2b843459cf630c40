#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/serial/dotnet_collections.hpp"

namespace eng {
struct Template;
}

/// Spawned objects by short template name, reused instead of destroyed. Idle objects wait,
/// deactivated, under the root "ObjectPool" kept across scenes; short names resolve to resource
/// paths through the packaged template-name map "library.data", loaded once per run.
class ObjectPool {
 public:
  static void init(std::function<void()> action);
  /// Makes sure the root exists and the map is loaded (again when `isApply`), then runs `action`.
  static void init(bool isApply, std::function<void()> action);
  /// Fetches the packaged file `fileName` + ".data" and hands its bytes to `action`; on failure
  /// logs "Download Error:" and the error on the ordinary channel and never calls `action`.
  static eng::Routine LoadFile(std::string fileName, std::function<void(std::vector<std::uint8_t>&)> action);

  /// An object of the named template, active, under `parent` (null: the active scene's root).
  /// Null when the template cannot be found ("找不到预制件：" logged); callers abandon their step.
  static eng::SceneObject* Instantiate(std::string_view templateName, eng::SceneObject* parent = nullptr);
  static eng::SceneObject* Get(std::string_view templateName, eng::SceneObject* parent = nullptr);
  /// The named template's prototype tree (never live, no hook runs on it), for reading what its
  /// copies hold; null when the template cannot be found.
  static std::shared_ptr<const eng::Template> Prototype(std::string_view templateName);
  /// Makes sure `count` objects of the named template exist, idle or out, making the missing
  /// ones idle now: for kinds whose most in use at once is known when a stage is set up, so the
  /// fighting never builds one.
  static void Reserve(std::string_view templateName, int count);
  /// Reserves `count` more than the earlier calls for the same kind asked together (since the
  /// last Clear): for kinds each user of which adds its own most in use at once.
  static void ReserveMore(std::string_view templateName, int count);
  /// Takes back `count` that ReserveMore asked for when the user that asked goes, so the kind's
  /// reserve follows the users there are (the objects made stay, for the next user); an ask made
  /// before the last Clear (`clears` then) no longer counts.
  static void ReleaseMore(std::string_view templateName, int count, int askedAt);
  /// Clears so far.
  static inline int clears = 0;
  /// Gives an object back: it goes idle under the root, filed under its name. Twice files it once.
  static void Return(eng::SceneObject* o);
  /// Destroys every idle object; the map stays.
  static void Clear();

  static eng::Ref<eng::SceneObject> objectPool;
  /// Idle objects by object name, each list in order of return; keys in insertion order.
  static eng::Dictionary<std::string, std::vector<eng::Ref<eng::SceneObject>>> pool;
  static eng::Dictionary<std::string, std::string> nameDic;
  static std::vector<std::string> startSclZeroList;
  /// The packaged map's file name, without ".data".
  static inline std::string mapFileName = "library";

  static void ResetForTests();

 private:
  /// A new object of the named template under `parent`, counted when its kind is reserved.
  static eng::SceneObject* Spawn(std::string_view templateName, eng::SceneObject* parent);
  /// Every live object of each reserved kind, idle or out (dead ones dropped at the next
  /// reserve).
  static std::map<std::string, std::vector<eng::Ref<eng::SceneObject>>, std::less<>> reserved;
  /// What ReserveMore has asked for so far, by kind.
  static std::map<std::string, int, std::less<>> reservedMore;
  /// Objects made of each kind (by clone name): its idle list keeps room for all of them, so
  /// giving one back never grows the list in the middle of play.
  static std::map<std::string, std::size_t, std::less<>> madeCount;
};
