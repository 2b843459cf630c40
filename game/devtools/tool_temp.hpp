#pragma once
#include <filesystem>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class SceneObject;
}

/// The authors' screenshot tool: `ST` takes one of the finished frame, `ShotModels` one per
/// model under the tool. Pictures go as JPEG to the persistent data folder's "截图/", named by
/// the time of day (two within one second share a name; the later replaces the earlier). No key
/// calls it.
class Tool_Temp : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> target;
  eng::Ref<eng::SceneObject> pars;

  void ST();
  /// Waits for the end of the frame, then writes the frame; `name` is not used.
  eng::Routine Screenshot(std::string name);
  /// Shows each renderer's object under the tool in turn, shoots it, then destroys it.
  eng::Routine ShotModels();

  /// The folder the pictures go to.
  static std::filesystem::path Folder();
  /// The file a picture taken now goes to.
  static std::filesystem::path FileNow();
  /// Writes the last finished frame as JPEG to FileNow(); false (logged) when the backend keeps
  /// no pixels or the write fails.
  static bool WriteFrame();
};
