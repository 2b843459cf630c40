#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/async_operation.hpp"

namespace eng {

class Scene;

/// An asynchronous scene load. Progress rises to about 0.9 while the file is read and its
/// objects are built, and reaches 1 when the scene activates at the end of a frame.
class SceneLoad : public AsyncOperation {
 public:
  std::string sceneName;
};

/// Scenes by name: JSON files "Scenes/<name>.json" under the content roots, holding
/// {"objects": [object nodes as in templates]}.
class Scenes {
 public:
  static bool Exists(std::string_view name);
  /// Requests a load that takes effect at the end of this frame. False (logged) when the
  /// scene does not exist.
  static bool Load(std::string_view name);
  /// Starts an asynchronous load. An unknown or broken scene ends with `succeeded` false.
  static std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
  /// Builds and activates a scene at once (start-up and tests). False when it cannot be read.
  static bool LoadNow(std::string_view name);
  static const std::string& ActiveName();

  /// Advances asynchronous loads by one frame's worth of work (main loop).
  static void Pump();
  /// Activates a scene whose load finished (main loop, end of frame).
  static void ActivatePending();
  static bool IsLoading();
  static void ResetForTests();

  /// Builds a detached scene from JSON text; null (logged) when broken.
  static std::unique_ptr<Scene> Build(std::string_view name, std::string_view text);
};

}  // namespace eng
