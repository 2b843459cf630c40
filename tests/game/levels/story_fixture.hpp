#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_input.hpp"
#include "game/levels/ui_story.hpp"
#include "game/ui/ui_helper.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace story_test {

/// The test stage with the player standing on the floor, for the dialogue and the story
/// triggers. `AddRows` lays extra dialogue lines over the shipped ones.
class StoryWorld : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    stillMonsters = false;  // the bosses keep their AI
    TestStageWorld::SetUp();
    Start({Player({-4.5f, kFloorY + 1})});
    player = Char(0);
    ASSERT_NE(player, nullptr);
    Seconds(0.5f);
  }
  void TearDown() override {
    TestStageWorld::TearDown();
    if (!extraRoot.empty()) std::filesystem::remove_all(extraRoot);
  }

  /// The shipped StoryText table with `rows` (JSON members, "\"9001\": {...}") added.
  void AddRows(const std::string& rows) {
    std::ifstream in(std::filesystem::path(ASHBLADE_ASSETS_DIR) / "Config/StoryText.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind('}');
    ASSERT_NE(close, std::string::npos);
    text = text.substr(0, close) + "," + rows + "}";
    extraRoot = tempDir / "story-rows";
    std::filesystem::create_directories(extraRoot / "Config");
    std::ofstream(extraRoot / "Config/StoryText.json") << text;
    auto roots = eng::Assets::Roots();
    roots.insert(roots.begin(), extraRoot);
    eng::Assets::SetRoots(roots);
    Configs::Clear();
  }

  /// A plain scene object named `name` at `at`, for a speaker.
  static eng::SceneObject* Speaker(const char* name, eng::Vec3 at) {
    eng::SceneObject* o = eng::SceneObject::Create(name);
    o->transform.SetPosition(at);
    return o;
  }
  /// The accept key goes down for one frame.
  void Accept() {
    const eng::KeyCode code = GameInput::acceptKey().at(0);
    GameInput::SetKeyDown(code);
    Frames(1);
    if (GameInput::keyState[code] != GameInput::kSwallowed) GameInput::SetKeyUp(code, true);
    Frames(1);
  }
  /// Past a row's tap delay.
  void PastDelay() { Seconds(0.15f); }
  bool PlayerControl() const { return player->rigidbodyCtrl->isCanCtrl; }

  static eng::SceneObject* BubbleOf(const eng::Ref<eng::UiLabel>& l) {
    return l.Get()->sceneObject()->transform.parent()->sceneObject();
  }
  static bool Shows(const eng::Ref<eng::UiLabel>& l) { return BubbleOf(l)->IsActiveSelf(); }
  /// The text of the bubble shown (A first), or "" when none shows.
  static std::string Said(const UI_Story& s) {
    if (Shows(s.textUIA)) return std::string(s.textUIA.Get()->text());
    if (Shows(s.textUIB)) return std::string(s.textUIB.Get()->text());
    return "";
  }
  /// The line a row shows.
  static std::string Line(int id) { return CFG_Text::GetText(Configs::storyText.Item(id)->textId); }

  CharacterEntity* player = nullptr;
  std::filesystem::path extraRoot;
};

}  // namespace story_test
