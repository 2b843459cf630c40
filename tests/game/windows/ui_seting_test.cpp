// The settings window on the title: the resolution list's wrap and the screen it sets, the
// volume floor, binding keys (what binds and what only ends the wait), the default keys with a
// broken table, the reset to defaults, closing after a resolution change, one cancel, and the
// switches and language toggles following the settings.
#include "game/windows/ui_seting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "engine/app/quit_request.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_code.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/system_save.hpp"
#include "game/ui/slider_bar_pro.hpp"
#include "game/ui/slider_pro.hpp"
#include "game/ui/toggle_pro.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_login.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

using eng::KeyCode;

class SetingTest : public testing_support::GameUiWorld {
 protected:
  void SetUp() override {
    GameUiWorld::SetUp();
    combat_test::LoadTemplateMap();
  }
  void TearDown() override {
    if (overlay_) {
      eng::Assets::SetRoots({});
      eng::Assets::ClearCache();
      Configs::Clear();
      std::filesystem::remove_all(*overlay_);
    }
    GameUiWorld::TearDown();
  }
  void Restart() {
    TearDown();
    SetUp();
  }
  /// The title, with the settings opened from it and their first frame run.
  UI_Seting* Open() {
    EXPECT_TRUE(eng::Scenes::LoadNow("Login"));
    for (int i = 0; i < 12 && !GameInput::IsReady(); ++i) Frames(1);
    auto* w = UIManager::AddWindow<UI_Seting>("UI_Seting", UILayers::WINDOW_LAYER, true);
    EXPECT_NE(w, nullptr);
    Frames(1);
    return w;
  }
  /// The entry named `name` of the page shown, selected.
  static eng::SceneObject* Choose(UI_Seting* w, const std::string& name) {
    for (std::size_t i = 0; i < w->buttonList.size(); ++i)
      if (w->buttonList[i]->name == name) {
        w->Select(static_cast<int>(i));
        return w->buttonList[i].Get();
      }
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }
  static std::string Text(UI_Seting* w, const std::string& path) {
    eng::Transform* t = w->sceneObject()->transform.Find(path);
    auto* label = t ? t->sceneObject()->Get<eng::UiLabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  static bool Shown(eng::SceneObject* row, const std::string& child) {
    eng::Transform* t = row->transform.Find(child);
    return t && t->sceneObject()->IsActiveSelf();
  }
  /// A physical key (or pointer button) down for a frame, then up.
  void Press(KeyCode code) {
    Key(code, true);
    Frames(1);
    Key(code, false);
    Frames(1);
  }
  static SystemSetingSaveData& S() { return SystemSetingSaveData::body(); }
  /// Replaces the key table for this test.
  void KeyTable(const std::string& json) {
    overlay_ =
        std::filesystem::temp_directory_path() / ("ashblade_seting_keys_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(*overlay_ / "Config");
    std::ofstream(*overlay_ / "Config" / "InputSetings.json", std::ios::binary | std::ios::trunc) << json;
    auto roots = eng::Assets::Roots();
    roots.insert(roots.begin(), *overlay_);
    eng::Assets::SetRoots(roots);
    eng::Assets::ClearCache();
    Configs::Clear();
  }

  /// A finger down and up at the screen point of the object at `path` in the window.
  void TapAt(UI_Seting* w, const std::string& path) {
    eng::Transform* t = w->sceneObject()->transform.Find(path);
    ASSERT_NE(t, nullptr) << path;
    const eng::Vec2 at = t->sceneObject()->GetInParent<eng::Canvas>()->WorldToScreen(t->position());
    Touch(0, at, "begin");
    Frames(1);
    Touch(0, at, "end");
    Frames(1);
  }
  /// The switch of a main-page entry is on, and its knob at the matching end.
  static void ExpectSwitch(UI_Seting* w, const std::string& entry, bool on) {
    eng::Transform* t = w->sceneObject()->transform.Find(entry + "/Switch");
    auto* widget = t ? t->sceneObject()->Get<SliderBarPro>() : nullptr;
    ASSERT_NE(widget, nullptr) << entry;
    EXPECT_EQ(widget->isOn, on) << entry;
    ASSERT_GT(widget->targetPosX, 0) << entry;
    EXPECT_EQ(widget->slider->transform.localPosition.x, on ? widget->targetPosX : -widget->targetPosX) << entry;
  }

  std::optional<std::filesystem::path> overlay_;
};

TEST_F(SetingTest, TheResolutionWrapsRoundItsListAndSetsTheScreen) {
  struct Case {
    int from, step, to;
    const char* label;
  };
  const Case cases[] = {{4, 1, 0, "1600*900"}, {0, -1, 4, "1280*720"}, {1, 1, 2, "2560*1440"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UI_Seting* w = Open();
    S().viewSeting.viewRate = c.from;
    Choose(w, "ViewRate");
    w->ViewRate(c.step);
    EXPECT_EQ(S().viewSeting.viewRate, c.to);
    EXPECT_EQ(Text(w, "Root/View/Grid/ViewRate/Rate"), c.label);
    const auto& size = SystemSetingSaveData::kViewRates[static_cast<std::size_t>(c.to)];
    EXPECT_EQ(eng::Screen::width(), size[0]);
    EXPECT_EQ(eng::Screen::height(), size[1]);
    // The root canvas is laid out for the new screen.
    EXPECT_EQ(UIManager::canvas()->sceneObject()->Get<eng::Canvas>()->referenceResolution,
              (eng::Vec2{static_cast<float>(size[0]), static_cast<float>(size[1])}));
    Restart();
  }
}

TEST_F(SetingTest, VolumesStepByATenthAndStopAtTheSlidersEnds) {
  UI_Seting* w = Open();
  S().gameSeting.bgmVoice = 0.05f;
  w->init();
  Choose(w, "BGM");
  GameInput::SetKeyDown(GameInput::moveKey()[3]);
  Frames(1);
  EXPECT_EQ(S().gameSeting.bgmVoice, 0.0f) << "0.05 - 0.1 stops at the floor";
  S().gameSeting.eftVoice = 0.5f;
  w->init();
  Choose(w, "SEF");
  for (int i = 0; i < 6; ++i) w->SetSEF(0.1f);
  EXPECT_EQ(S().gameSeting.eftVoice, 1.0f) << "five steps reach 1 exactly, the sixth stops there";
}

TEST_F(SetingTest, AKeyBindsOnlyTheKeyboardElementAndOtherPressesOnlyEndTheWait) {
  struct Case {
    const char* what;
    const char* row;
    KeyCode key;
    bool binds, stillWaiting;
    const char* shown;  // the row's key hint after a binding
  };
  const Case cases[] = {
      {"a letter on jump", "jump", KeyCode::U, true, false, "U"},
      {"a letter on up", "arrow_W", KeyCode::I, true, false, "I"},
      {"a pad button", "jump", KeyCode::JoystickButton3, false, false, ""},
      {"a command key", "jump", KeyCode::LeftCommand, false, false, ""},
      {"the primary pointer button", "jump", KeyCode::Mouse0, false, false, ""},
      {"Escape", "jump", KeyCode::Escape, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI_Seting* w = Open();
    w->ChangeUI(UI_Seting::SteingType::Input);
    eng::SceneObject* row = Choose(w, c.row);
    ASSERT_NE(row, nullptr);
    const auto jumpBefore = GameInput::jumpKey();
    const auto moveBefore = GameInput::moveKey();
    w->SetKey(row, KeyCode::Escape);
    ASSERT_TRUE(w->isSetKeyIng);
    EXPECT_TRUE(Shown(row, "Tips"));
    w->SetKey(row, c.key);
    EXPECT_EQ(w->isSetKeyIng, c.stillWaiting);
    EXPECT_EQ(Shown(row, "ActKey"), !c.stillWaiting);
    auto jumpWant = jumpBefore;
    auto moveWant = moveBefore;
    if (c.binds) (std::string(c.row) == "jump" ? jumpWant[0] : moveWant[0]) = c.key;
    EXPECT_EQ(GameInput::jumpKey(), jumpWant) << "the pad elements keep their buttons";
    EXPECT_EQ(GameInput::moveKey(), moveWant) << "only up changes";
    if (c.binds) {
      EXPECT_EQ(Text(w, "Input/Rect/Grid/" + std::string(c.row) + "/ActKey"), c.shown);
    }
    Restart();
  }
}

TEST_F(SetingTest, WhileWaitingThePauseKeyATapAndTheStartingFrameBindNothing) {
  struct Case {
    const char* what;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"the pause key", [this] { Press(KeyCode::Escape); }},
      {"a tap",
       [this] {
         Touch(0, {200, 200}, "begin");
         Frames(1);
         Touch(0, {200, 200}, "end");
         Frames(1);
       }},
      {"a click", [this] { Press(KeyCode::Mouse0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UI_Seting* w = Open();
    w->ChangeUI(UI_Seting::SteingType::Input);
    Choose(w, "jump");
    const auto before = GameInput::jumpKey();
    // Accept starts the wait; that frame's keys never bind.
    GameInput::SetKeyDown(GameInput::acceptKey());
    Frames(1);
    GameInput::SetState(GameInput::acceptKey(), GameInput::kHeld);
    ASSERT_TRUE(w->isSetKeyIng);
    EXPECT_EQ(GameInput::jumpKey(), before) << "the accept press that started the wait is not bound";
    c.press();
    EXPECT_FALSE(w->isSetKeyIng);
    EXPECT_EQ(GameInput::jumpKey(), before);
    EXPECT_TRUE(UIManager::isWindowShow<UI_Seting>()) << "ending the wait does not close the window";
    Restart();
  }
}

TEST_F(SetingTest, DefaultKeysSkipABrokenRowAndADefaultNamingNoKey) {
  KeyTable(R"({
    "0": {"id": 0, "nameId": 810000, "defKey": "W", "remake": "arrow_W"},
    "1": {"id": 1, "nameId": 810005, "defKey": "NoSuchKey", "remake": "jump"},
    "2": {"id": 2, "nameId": "not a number", "defKey": "J", "remake": "attack"},
    "3": {"id": 3, "nameId": 810006, "defKey": "L", "remake": "shot"}
  })");
  UI_Seting* w = Open();
  GameInput::moveKey()[0] = KeyCode::I;
  GameInput::jumpKey()[0] = KeyCode::U;
  GameInput::shotKey()[0] = KeyCode::P;
  w->ChangeUI(UI_Seting::SteingType::Input);
  EXPECT_TRUE(log->HasError("InputSetings row \"2\"")) << "the broken row is logged";
  EXPECT_EQ(w->buttonList.size(), 4u) << "\"Def\" and the three rows that read";
  w->SetKey(w->buttonList[0].Get(), KeyCode::Escape);  // accept on "Def"
  EXPECT_EQ(GameInput::moveKey()[0], KeyCode::W);
  EXPECT_EQ(GameInput::shotKey()[0], KeyCode::L);
  EXPECT_EQ(GameInput::jumpKey()[0], KeyCode::U) << "a default naming no key leaves the binding";
  EXPECT_TRUE(log->HasError("InputSetings row 1 (\"jump\") names no key"));
  EXPECT_FALSE(w->isSetKeyIng);
}

TEST_F(SetingTest, TheResetRestoresKeysScreenAndVolumesButNotTheSwapOrTheLanguage) {
  UI_Seting* w = Open();
  S().languages = CFG_Text::Languages::EN;
  S().inputSeting.isChangeRTLT = true;
  S().viewSeting = {3, true};
  S().gameSeting = {0.1f, 0.9f};
  GameInput::jumpKey()[0] = KeyCode::U;
  w->AllDef();
  EXPECT_EQ(GameInput::jumpKey()[0], KeyCode::K);
  EXPECT_EQ(S().viewSeting.viewRate, 0);
  EXPECT_FALSE(S().viewSeting.isFullView);
  EXPECT_EQ(S().gameSeting.bgmVoice, 0.5f);
  EXPECT_EQ(S().gameSeting.eftVoice, 0.5f);
  EXPECT_TRUE(S().inputSeting.isChangeRTLT);
  EXPECT_EQ(S().languages, CFG_Text::Languages::EN);
  EXPECT_EQ(eng::Screen::width(), 1600);
  EXPECT_EQ(Text(w, "Root/View/Grid/Window/Text"), CFG_Text::GetText(4010));
  EXPECT_TRUE(std::filesystem::exists(SystemSave::FilePath())) << "the reset is written";
}

TEST_F(SetingTest, ClosingAfterAResolutionChangeAsksToRestartAndAChangeBackCloses) {
  for (const bool back : {false, true}) {
    SCOPED_TRACE(back ? "changed and back" : "changed");
    UI_Seting* w = Open();
    w->ViewRate(1);
    if (back) w->ViewRate(-1);
    w->Destroy();
    if (back) {
      EXPECT_FALSE(UI_Seting::isShow);
      EXPECT_FALSE(UI_TipsWindow::isShow);
    } else {
      EXPECT_TRUE(UI_Seting::isShow) << "the window stays open behind the prompt";
      ASSERT_TRUE(UI_TipsWindow::isShow);
      EXPECT_EQ(UI_TipsWindow::lastShow->text->text(), CFG_Text::GetText(4054));
      // Its only way out quits, by a tap or by a key.
      GameInput::SetKeyDown(GameInput::acceptKey());
      Frames(1);
      Frames(1);
      EXPECT_TRUE(log->HasOrdinary("Quit"));
      eng::QuitRequest::Reset();
    }
    Restart();
  }
}

TEST_F(SetingTest, OneCancelOnTheTitleClosesOnlyTheSettings) {
  UI_Seting* w = Open();
  UI_Login* login = UI_Login::Find();
  ASSERT_NE(login, nullptr);
  login->isShow = true;
  w->ChangeUI(UI_Seting::SteingType::Language);
  Press(KeyCode::Escape);
  EXPECT_TRUE(UI_Seting::isShow) << "cancel on a page goes back to the main page";
  EXPECT_EQ(w->steingType, UI_Seting::SteingType::Main);
  Press(KeyCode::Escape);
  EXPECT_FALSE(UI_Seting::isShow);
  Frames(2);
  EXPECT_TRUE(login->isShow) << "the press that closed the settings left the title's menu open";
}

// The switches follow the window mode and the swap however they change: a right press, a tap on
// the switch or on the entry's name (once per tap: the switch takes no taps itself), the reset,
// and a return to the main page. The language page's toggle marks the chosen language.
TEST_F(SetingTest, TheSwitchesAndLanguageTogglesFollowTheSettings) {
  UI_Seting* w = Open();
  struct Case {
    const char* entry;
    bool& (*setting)();
  };
  const Case cases[] = {
      {"Root/View/Grid/Window", []() -> bool& { return S().viewSeting.isFullView; }},
      {"Root/Main/RL_LT", []() -> bool& { return S().inputSeting.isChangeRTLT; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string name = std::string(c.entry).substr(std::string(c.entry).rfind('/') + 1);
    ASSERT_FALSE(c.setting());
    ExpectSwitch(w, c.entry, false);
    Choose(w, name);
    Press(KeyCode::RightArrow);
    EXPECT_TRUE(c.setting()) << "by key";
    ExpectSwitch(w, c.entry, true);
    TapAt(w, std::string(c.entry) + "/Switch");
    EXPECT_FALSE(c.setting()) << "a tap on the switch changes it once";
    ExpectSwitch(w, c.entry, false);
    TapAt(w, std::string(c.entry) + "/Name");
    EXPECT_TRUE(c.setting()) << "a tap on the entry's name changes it once";
    ExpectSwitch(w, c.entry, true);
  }
  // Back from another page, the switches still show the settings.
  w->ChangeUI(UI_Seting::SteingType::Language);
  w->ChangeUI(UI_Seting::SteingType::Main);
  ExpectSwitch(w, "Root/View/Grid/Window", true);
  ExpectSwitch(w, "Root/Main/RL_LT", true);
  w->AllDef();
  ExpectSwitch(w, "Root/View/Grid/Window", false);
  ExpectSwitch(w, "Root/Main/RL_LT", true);  // the reset keeps the swap

  auto mark = [w](const char* language) {
    eng::Transform* t = w->sceneObject()->transform.Find(std::string("Language/Grid/") + language + "/Mark");
    return t ? t->sceneObject()->Get<TogglePro>() : nullptr;
  };
  ASSERT_NE(mark("CN"), nullptr);
  ASSERT_NE(mark("EN"), nullptr);
  S().languages = CFG_Text::Languages::EN;
  w->ChangeUI(UI_Seting::SteingType::Language);
  Frames(1);  // the window refits to the screen the reset set
  EXPECT_FALSE(mark("CN")->isOn);
  EXPECT_TRUE(mark("EN")->isOn);
  EXPECT_TRUE(mark("EN")->pressImage->sceneObject()->IsActiveSelf()) << "the lit box with its tick";
  EXPECT_FALSE(mark("CN")->pressImage->sceneObject()->IsActiveSelf());
  TapAt(w, "Language/Grid/CN/Mark");
  EXPECT_EQ(S().languages, CFG_Text::Languages::CN);
  EXPECT_TRUE(mark("CN")->isOn);
  EXPECT_FALSE(mark("EN")->isOn);
  EXPECT_TRUE(UI_TipsWindow::isShow) << "the restart prompt";
}

// What a window opened without a size reads before the first scene: the saved mode, a
// resolution out of range read as the first, nothing from a damaged or missing file.
TEST_F(SetingTest, TheSavedScreenModeIsReadBeforeTheWindowOpens) {
  EXPECT_FALSE(SystemSave::PeekViewSeting()) << "no global save yet";
  S().viewSeting = {2, true};
  ASSERT_TRUE(SystemSave::SaveSystem());
  auto read = SystemSave::PeekViewSeting();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->viewRate, 2);
  EXPECT_TRUE(read->isFullView);
  S().viewSeting.viewRate = 9;
  ASSERT_TRUE(SystemSave::SaveSystem());
  read = SystemSave::PeekViewSeting();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->viewRate, 0);
  log->Clear();
  // A damaged file (and no previous copy that reads) gives nothing, and says nothing: the first
  // scene's load reports it.
  std::filesystem::remove(eng::PreviousCopyPath(SystemSave::FilePath()));
  std::ofstream(SystemSave::FilePath(), std::ios::binary | std::ios::trunc) << "not a save";
  EXPECT_FALSE(SystemSave::PeekViewSeting());
  EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
