/*
 * Saves finished frames as JPEG files named by the local time. WriteFrame does the work for both
 * routines: ST starts Screenshot for a single picture, and ShotModels writes one for each
 * drawable's object. Both wait for the end of the frame before writing, so the pixels read belong
 * to a completed picture.
 */
#include "game/devtools/tool_temp.hpp"

#include <chrono>
#include <ctime>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render/drawable.hpp"
#include "engine/serial/image_codec.hpp"
#include "game/framework/file_tools.hpp"

std::filesystem::path Tool_Temp::Folder() { return eng::Paths::PersistentDataPath() / eng::Paths::FromUtf8("截图"); }

std::filesystem::path Tool_Temp::FileNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // Eight characters, such as 09-05-07, and the closing zero fit in the 16 bytes.
  char text[16];
  // The long time text with its ":" as "-", which file names cannot hold everywhere.
  std::strftime(text, sizeof text, "%H-%M-%S", &local);
  return Folder() / (std::string(text) + ".jpg");
}

bool Tool_Temp::WriteFrame() {
  eng::Renderer* screen = eng::RenderSystem::TargetRenderer();
  auto pixels = screen ? screen->ReadPixels() : std::nullopt;
  if (!pixels || pixels->width <= 0 || pixels->height <= 0) {
    eng::LogError("Tool_Temp: this renderer keeps no pixels; no screenshot");
    return false;
  }
  const std::vector<std::uint8_t> jpeg = eng::EncodeJpeg(*pixels);
  return FileTools::CreateFile(FileNow(), jpeg, true);
}

void Tool_Temp::ST() { StartRoutine(Screenshot("")); }

eng::Routine Tool_Temp::Screenshot(std::string name) {
  (void)name;
  co_await eng::EndOfFrame();
  WriteFrame();
}

eng::Routine Tool_Temp::ShotModels() {
  // Held as refs because destroying one object can take others in the list with it, and an object
  // with two drawables is listed twice.
  std::vector<eng::Ref<eng::SceneObject>> shots;
  for (eng::Drawable* d : sceneObject()->GetAllInChildren<eng::Drawable>(true)) shots.emplace_back(d->sceneObject());
  for (const auto& ref : shots) {
    eng::SceneObject* o = ref.Get();
    if (!o) continue;
    // Moved directly under the tool, so an inactive former parent no longer hides it.
    o->transform.SetParent(&sceneObject()->transform);
    o->SetActive(true);
    co_await eng::EndOfFrame();
    WriteFrame();
    co_await eng::EndOfFrame();
    if (eng::SceneObject* still = ref.Get()) eng::DestroyNow(still);
  }
}
