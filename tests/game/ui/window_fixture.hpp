#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "tests/support/game_ui_world.hpp"

namespace window_test {

/// A scene with a game manager and the root "Canvas" on a 1280 x 720 screen, started through
/// the game's real start-up (the template map of the built content, the touch panel, the
/// virtual keys, UIManager::init outside battle scenes), plus test window templates:
///   WinA, WinB, WinC  plain windows that show and hide at once
///   Slow              shows and hides with "Window_Show" and "Window_Hide"
///   Stubborn          refuses key closing (isRightClose false)
///   Deep              has an inactive child canvas sorting at 16005
///   Destroyed         is destroyed when closed (isDestroy true)
///   WithClose         has its own "CloseBtn"
///   Plain             a template without a window component
class WindowWorld : public testing_support::GameUiWorld {
 protected:
  void SetUp() override {
    GameUiWorld::SetUp();
    root = tempDir / "content";
    std::filesystem::create_directories(root / "Prefabs/Test");
    std::filesystem::create_directories(root / "Scenes");
    WriteWindow("WinA", R"("showName": "", "hideName": "")");
    WriteWindow("WinB", R"("showName": "", "hideName": "")");
    WriteWindow("WinC", R"("showName": "", "hideName": "")");
    WriteWindow("Slow", R"("showName": "Window_Show", "hideName": "Window_Hide")");
    WriteWindow("Stubborn", R"("showName": "", "hideName": "", "isRightClose": false)");
    WriteWindow("Destroyed", R"("showName": "", "hideName": "", "isDestroy": true)");
    WriteWindow("Deep", R"("showName": "", "hideName": "")",
                R"({"name": "Sub", "active": false, "components": [{"type": "UiRect"},
                   {"type": "Canvas", "fields": {"overrideSorting": true, "sortingOrder": 16005}}]})");
    WriteWindow("WithClose", R"("showName": "", "hideName": "")",
                R"({"name": "CloseBtn", "components": [{"type": "UiRect", "fields": {"sizeDelta": [40, 40]}},
                   {"type": "UiImage"}]})");
    std::ofstream(root / "Prefabs/Test/Plain.json") << R"({"name": "Plain", "components": [{"type": "UiRect"}]})";
    auto roots = eng::Assets::Roots();
    roots.insert(roots.begin(), root);
    eng::Assets::SetRoots(roots);
    LoadTemplateMap();
  }

  /// Loads the test scene with its game manager of `type` and runs its first frame.
  void Open(GameManager::ManagerType type = GameManager::ManagerType::Story) {
    std::ofstream(root / "Scenes/WindowTest.json") << R"({"objects": [
      {"name": "Canvas", "components": [{"type": "UiRect"}, {"type": "Canvas"}]},
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"managerType": )"
                                                   << static_cast<int>(type) << R"(}}]}]})";
    ASSERT_TRUE(eng::Scenes::LoadNow("WindowTest"));
    // Battle scenes reach UIManager::init through the battle HUD, which is not built yet.
    if (type == GameManager::ManagerType::Battle) UIManager::init();
    Frames(1);
  }

 public:
  static UI_GameInput* Panel() { return UI_GameInput::instance(); }

  /// Opens a test window on WINDOW_LAYER.
  static WindowBase* OpenWin(const std::string& name, UILayers layer = UILayers::WINDOW_LAYER) {
    return UIManager::AddWindow<WindowBase>(name, layer, true);
  }
  static std::vector<std::string> TableOrder() {
    std::vector<std::string> names;
    for (const auto& e : UIManager::windows.Entries()) names.push_back(e.name);
    return names;
  }
  static int OrderOf(eng::SceneObject* o) { return o->Get<eng::Canvas>()->sortingOrder; }

  /// A virtual key goes down for the next frame and, unless it was swallowed, back to idle
  /// after it.
  void PressKey(const GameInput::KeyArray& keys) {
    const eng::KeyCode code = keys.at(0);
    GameInput::SetKeyDown(code);
    Frames(1);
    if (GameInput::keyState[code] != GameInput::kSwallowed) GameInput::SetKeyUp(code, true);
  }
  /// The physical Escape key goes down and up in the next frame.
  void PressEscape() {
    Key(eng::KeyCode::Escape, true);
    Key(eng::KeyCode::Escape, false);
    Frames(1);
  }
  /// A finger taps a screen pixel (y down): down in one frame, up in the next.
  void Tap(eng::Vec2 at) {
    Touch(0, at, "begin");
    Frames(1);
    Touch(0, at, "end");
    Frames(1);
  }
  /// Taps the middle of an object's rect.
  void Tap(eng::SceneObject* o) {
    auto* rect = o->Get<eng::UiRect>();
    eng::Vec3 c[4];
    rect->GetWorldCorners(c);
    const eng::Vec3 mid = (c[0] + c[2]) * 0.5f;
    Tap(rect->canvas()->WorldToScreen(mid));
  }

  std::filesystem::path root;

 private:
  void WriteWindow(const std::string& name, const std::string& fields, const std::string& child = "") {
    std::ofstream(root / ("Prefabs/Test/" + name + ".json"))
        << R"({"name": ")" << name << R"(", "components": [{"type": "UiRect", "fields": {"sizeDelta": [400, 300]}},
           {"type": "UiImage"}, {"type": "WindowBase", "fields": {)"
        << fields << R"(}}], "children": [)" << child << "]}";
  }
  // The built content's template map, read now rather than by the start-up's routine, with the
  // test templates added.
  static void LoadTemplateMap() {
    auto file = eng::Assets::Load<eng::BinaryAsset>("library");
    ASSERT_NE(file, nullptr) << "the built content has no library.data";
    auto map = eng::nrbf::Deserialize<eng::Dictionary<std::string, std::string>>(file->bytes);
    ASSERT_TRUE(map && map.Value());
    ObjectPool::nameDic = std::move(*map.Value());
    for (const char* name : {"WinA", "WinB", "WinC", "Slow", "Stubborn", "Destroyed", "Deep", "WithClose", "Plain"}) {
      std::string lower = name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      ObjectPool::nameDic.Add(lower, std::string("Prefabs/Test/") + name);
    }
  }
};

}  // namespace window_test
