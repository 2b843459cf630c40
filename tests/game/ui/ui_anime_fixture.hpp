#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/anim_curve.hpp"
#include "engine/assets/assets.hpp"
#include "game/ui/ui_anime_clip.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "tests/support/game_world.hpp"

namespace ui_anime_test {

/// A curve that is the time itself on [0, 1], so expected values read straight off the clock.
inline std::shared_ptr<const eng::AnimCurve> LinearCurve() {
  return std::make_shared<const eng::AnimCurve>(eng::AnimCurve::Linear(0, 0, 1, 1));
}

/// A clip of `type` from `from` to `to` over one second on the linear curve.
inline UIAnimeClip MakeClip(UIAnimeClip::AnimeType type, eng::Vec3 from, eng::Vec3 to) {
  UIAnimeClip clip;
  clip.animeName = "Test";
  clip.animeType = type;
  clip.curve = LinearCurve();
  clip.startVec = from;
  clip.endVec = to;
  return clip;
}

/// The game's world (no running UI animations); assets written with WriteAsset are found before
/// the shipped ones.
class UiAnimeWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    contentDir = tempDir / "content";
    auto roots = eng::Assets::Roots();
    roots.insert(roots.begin(), contentDir);
    eng::Assets::SetRoots(roots);
  }
  /// Writes `json` as the resource `path` (".json" added).
  void WriteAsset(const std::string& path, const std::string& json) {
    auto file = contentDir / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  std::filesystem::path contentDir;
};

}  // namespace ui_anime_test
