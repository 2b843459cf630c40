// The way into the game from the built content: the language page and the button test of
// "SelectLanguage", the title menu of "Login" with its notice box, the save-slot window, the
// studio logo's timing and quitting from the title.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/quit_request.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/pointer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/system_save.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/ui/flex_bar_pro.hpp"
#include "game/ui/flex_bar_pro_list.hpp"
#include "game/ui/loop_queue_view.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_login.hpp"
#include "game/windows/ui_select_save_slot.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_slect_language.hpp"
#include "game/windows/ui_studio_logo.hpp"
#include "game/windows/ui_tips_window.hpp"
#include "game/windows/ui_title_notes.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_ui_world.hpp"

namespace {

// Drives the way from the language page to the title menu through loaded scenes. A test opens a
// scene with Load or OpenTitle, acts through physical keys, virtual keys or a button's onClick,
// runs frames so the game can respond, then reads back scene objects, the log and
// SystemSave::body. The world is rebuilt by SetUp, and Restart does the same between the cases of
// a table. StudioLogoTest needs no scene: it builds its objects by hand and steps the logo
// directly.
class TitleTest : public testing_support::GameUiWorld {
 protected:
  void SetUp() override {
    GameUiWorld::SetUp();
    combat_test::LoadTemplateMap();
  }
  /// A fresh world, for tables whose cases each need one.
  void Restart() {
    // Pairs each extra SetUp with a TearDown, leaving one set-up world for the framework's own
    // TearDown at the end. Pointers taken before the call, login among them, belong to the old
    // world, so the next case opens its scene again.
    TearDown();
    SetUp();
  }
  /// Loads a scene and runs until its start-up has given the virtual keys.
  void Load(const char* scene) {
    // A failed ASSERT returns from this helper and not from the test, so callers still check what
    // they fetch from the scene.
    ASSERT_TRUE(eng::Scenes::LoadNow(scene));
    Frames(1);
    // Stops as soon as the keys are ready, after at most ten more frames, eleven in all.
    for (int i = 0; i < 10 && !GameInput::IsReady(); ++i) Frames(1);
    ASSERT_TRUE(GameInput::IsReady());
  }
  void OpenTitle() {
    Load("Login");
    login = UI_Login::Find();
    ASSERT_NE(login, nullptr);
  }
  /// A physical key goes down for a frame, then up.
  void Press(eng::KeyCode code) {
    // Costs two frames. The release gets a frame of its own, so pressing the same key again starts
    // from an up key.
    Key(code, true);
    Frames(1);
    Key(code, false);
    Frames(1);
  }
  /// The binding in use of `keys` goes down for the next frame.
  static void Down(const GameInput::KeyArray& keys) { GameInput::SetKeyDown(GameInput::GetKeyUseCode(keys)); }
  // Takes a path below "Canvas" and gives null when the canvas or the path is not found.
  static eng::SceneObject* Object(const std::string& path) {
    auto* canvas = eng::Scene::FindByName("Canvas");
    eng::Transform* t = canvas ? canvas->transform.Find(path) : nullptr;
    return t ? t->sceneObject() : nullptr;
  }
  // Reads the object's own flag, not its parents': Load can count as shown while Root is still
  // hidden. A path that is not found counts as not shown, so a misspelt one would pass an
  // EXPECT_FALSE.
  static bool Shown(const std::string& path) {
    eng::SceneObject* o = Object(path);
    return o && o->IsActiveSelf();
  }
  static std::string Text(eng::Transform* node, const std::string& path) {
    eng::Transform* t = node->Find(path);
    auto* label = t ? t->sceneObject()->Get<eng::UiLabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  // Changes the record in memory and writes no save file, so a load of this slot finds a record
  // without its file.
  static void Record(int slot, bool isBattle) {
    auto record = std::make_shared<SystemSave::SaveData>();
    record->index = slot;
    record->isBattle = isBattle;
    SystemSave::body->saveDic->Set(slot, record);
  }
  // Wants both the box's own flag and a window counted by UIManager; either one by itself is not
  // an open box.
  static bool BoxOpen() { return UI_TipsWindow::isShow && UIManager::windowCount > 0; }

  // Set by OpenTitle; null in tests that load another scene.
  UI_Login* login = nullptr;
};

TEST_F(TitleTest, LoadShowsExactlyForABattleSaveAndStartFollowsTheSlotsRecord) {
  struct Case {
    const char* what;
    bool hasRecord, isBattle;
    bool loadShown, startsTutorial;
  };
  // Load needs a record made in battle, while Start leads to the tutorial just for a slot with no
  // record. A record from outside battle therefore gives neither.
  const Case cases[] = {
      {"a slot never saved", false, false, false, true},
      {"a slot last saved outside battle", true, false, false, false},
      {"a slot last saved in battle", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTitle();
    // Placed after the title has opened, so UpView must run again before the menu can reflect it.
    if (c.hasRecord) Record(0, c.isBattle);
    login->UpView();
    EXPECT_EQ(Shown("UI_Login/Root/Grid/Load"), c.loadShown);
    // Start, the slots, the settings, the notes and quit, with Load in front when shown.
    ASSERT_EQ(login->buttonList.size(), c.loadShown ? 6u : 5u);
    EXPECT_EQ(login->buttonList[0]->sceneObject()->name, c.loadShown ? "Load" : "Start");
    // The cursor sits level with the first button.
    EXPECT_FLOAT_EQ(login->select->transform.position().y, login->buttonList[0]->position().y);

    // Drops what opening the title logged, so the message checked below comes from the click on
    // Start.
    log->Clear();
    UIEventListener::Get(Object("UI_Login/Root/Grid/Start"))->onClick();
    // The name by itself would not prove that a change is under way, so both are checked.
    EXPECT_EQ(SceneLoader::IsChanging() && SceneLoader::sceneName == "Level_0", c.startsTutorial);
    // A slot with a record starts a new run on it; without its file the load says so.
    EXPECT_EQ(log->HasOrdinary("没有存档文件") || log->HasError("没有存档文件"), !c.startsTutorial);
    Restart();
  }
}

TEST_F(TitleTest, AKeyDuringTheLogoSkipsItThenAnyKeyShowsTheNoticeAndMenuEveryTime) {
  OpenTitle();
  ASSERT_NE(eng::Scene::FindFirst<UI_StudioLogo>(), nullptr) << "the logo is up as the title opens";
  Press(eng::KeyCode::Space);
  EXPECT_EQ(eng::Scene::FindFirst<UI_StudioLogo>(), nullptr);
  EXPECT_FALSE(BoxOpen()) << "the press that skips the logo opens nothing";
  EXPECT_FALSE(login->isShow);
  EXPECT_TRUE(Shown("UI_Login/TitleStartTips_CN"));
  EXPECT_FALSE(Shown("UI_Login/TitleStartTips_EN"));
  EXPECT_FALSE(Shown("UI_Login/Root"));
  // Escape at the end of a round brings back the start hint, so the second round begins where the
  // first did and shows that the notice comes up again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Press(eng::KeyCode::Space);
    EXPECT_TRUE(BoxOpen());
    // It names the keys that close it and work the menu, not the key just pressed.
    EXPECT_EQ(UI_TipsWindow::lastShow->text->text(), "按 J 关闭提示，再用 W / S 选择、按 J 确认。");
    EXPECT_TRUE(login->isShow);
    EXPECT_TRUE(Shown("UI_Login/Root"));
    EXPECT_TRUE(Shown("UI_Login/Root/Logo_CN"));
    EXPECT_FALSE(Shown("UI_Login/Root/Logo_EN"));
    EXPECT_FALSE(Shown("UI_Login/TitleStartTips_CN"));
    // Accept closes the notice on the title, and the same press starts nothing.
    Frames(5);
    Press(eng::KeyCode::J);
    // Gives an accept that leaked through to the menu time to start something before the checks.
    Frames(2);
    EXPECT_FALSE(BoxOpen());
    EXPECT_FALSE(SceneLoader::IsChanging());
    Press(eng::KeyCode::Escape);
    EXPECT_FALSE(login->isShow);
    EXPECT_FALSE(Shown("UI_Login/Root"));
    EXPECT_TRUE(Shown("UI_Login/TitleStartTips_CN"));
  }
  // A tap (the primary pointer) opens the menu with the touch hint.
  input->next.push_back([] { eng::Pointer::SetPrimary(true); });
  // Runs the queued pointer press; the release is queued separately so that the two fall in
  // different frames.
  Frames(1);
  input->next.push_back([] { eng::Pointer::SetPrimary(false); });
  Frames(1);
  EXPECT_TRUE(BoxOpen());
  EXPECT_EQ(UI_TipsWindow::lastShow->text->text(), CFG_Text::GetText(40003));
}

TEST_F(TitleTest, TheMenuWritesTheGlobalSaveOnceAfterABurstAndQuitWritesAtOnce) {
  OpenTitle();
  EXPECT_EQ(Text(&login->grid->transform, "SaveSlect/R_Text"), CFG_Text::GetText(301) + "I");
  ASSERT_TRUE(SystemSave::body->useDic->ContainsKey(0));
  // Lets a write already waiting from the opening finish, so that it cannot recreate the file
  // after the removal below.
  Frames(10);
  const std::filesystem::path file = SystemSave::FilePath();
  ASSERT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  log->Clear();
  login->UpView();
  login->UpView();
  login->UpView();
  // The write is delayed, so three refreshes in a row with no frame between them end in one write,
  // counted by the log lines that name the file.
  Frames(10);
  EXPECT_EQ(log->Count("SystemSave.data"), 1);

  // "Quit" runs the waiting write before it stops the loop.
  std::filesystem::remove(file);
  // Leaves a write waiting again. No frame runs before the click, so a file found afterwards was
  // written by Quit itself.
  login->UpView();
  UIEventListener::Get(Object("UI_Login/Root/Grid/Quit"))->onClick();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(eng::QuitRequest::IsRequested());
  EXPECT_TRUE(log->HasOrdinary("Quit"));
  // The request is shared static state, so it is cleared before another test runs.
  eng::QuitRequest::Reset();
}

// "Seting" opens the settings window, by a tap and by accept on the selected button.
TEST_F(TitleTest, SetingOpensTheSettingsByTapAndByAccept) {
  for (const bool byTap : {true, false}) {
    SCOPED_TRACE(byTap ? "tap" : "accept");
    OpenTitle();
    if (byTap) {
      UIEventListener::Get(Object("UI_Login/Root/Grid/Seting"))->onClick();
    } else {
      // Puts the menu in the state the first key leaves it in, but without the notice box that
      // would be open over it.
      login->isShow = true;
      UIProcessing::SetActive(login->sceneObject(), "Root", true);
      login->UpView();
      // Looked up by name, because a Load button at the front shifts the indices by one.
      const auto it = std::find_if(login->buttonList.begin(), login->buttonList.end(),
                                   [](eng::Transform* t) { return t->sceneObject()->name == "Seting"; });
      ASSERT_NE(it, login->buttonList.end());
      login->Select(static_cast<int>(it - login->buttonList.begin()));
      Down(GameInput::acceptKey());
    }
    Frames(1);
    EXPECT_TRUE(UIManager::isWindowShow<UI_Seting>());
    EXPECT_TRUE(UI_Seting::isShow);
    Restart();
  }
}

TEST_F(TitleTest, SlotRowsShowMarkTimeDifficultyAndFusions) {
  OpenTitle();
  // Slot 1 gets data and is selected, while slot 0 stays unused for comparison. This comes before
  // AddWindow because no frame or refresh follows that would show later changes.
  auto used = std::make_shared<SystemSave::UseData>();
  used->playTime = "2026/12/19 07:30";
  used->maxLevel = 2;
  used->fusionNum = 3;
  SystemSave::body->useDic->Set(1, used);
  SystemSave::body->selectSaveDataIndex = 1;
  auto* window = UIManager::AddWindow<UI_SelectSaveSlot>("UI_SelectSaveSlot", UILayers::WINDOW_LAYER, true);
  ASSERT_NE(window, nullptr);
  eng::Transform& rows = window->grid->transform;
  ASSERT_EQ(rows.childCount(), 6);
  eng::Transform* never = rows.GetChild(0);
  EXPECT_EQ(Text(never, "ID"), "I");
  EXPECT_EQ(Text(never, "Time"), "");
  EXPECT_EQ(Text(never, "MaxLevel"), "");
  EXPECT_EQ(Text(never, "Fusion"), "");
  EXPECT_FALSE(never->Find("Select")->sceneObject()->IsActiveSelf());
  eng::Transform* saved = rows.GetChild(1);
  EXPECT_EQ(Text(saved, "ID"), "II");
  EXPECT_EQ(Text(saved, "Time"), "2026/12/19 07:30");
  // The level is stored from zero and shown from one: maxLevel 2 reads III.
  EXPECT_EQ(Text(saved, "MaxLevel"), CFG_Text::GetText(104051) + " III");
  EXPECT_EQ(Text(saved, "Fusion"), "3");
  EXPECT_TRUE(saved->Find("Select")->sceneObject()->IsActiveSelf());
  EXPECT_EQ(Text(rows.GetChild(5), "ID"), "VI");
  // Unused slots have an entry too, so a key in useDic does not mean that the slot was saved.
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(SystemSave::body->useDic->ContainsKey(k)) << k;
}

TEST_F(TitleTest, TheSlotChoiceIsClampedShownOnTheTitleAndSaved) {
  OpenTitle();
  auto* window = UIManager::AddWindow<UI_SelectSaveSlot>("UI_SelectSaveSlot", UILayers::WINDOW_LAYER, true);
  ASSERT_NE(window, nullptr);
  Frames(1);
  Press(eng::KeyCode::W);  // slot I stays slot I
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 0);
  EXPECT_TRUE(window->grid->transform.GetChild(0)->Find("Select")->sceneObject()->IsActiveSelf());
  // Seven steps down from index 0 would reach 7; the choice stops at 5, the last of six slots,
  // shown as VI.
  for (int i = 0; i < 7; ++i) Press(eng::KeyCode::S);
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 5);
  EXPECT_EQ(Text(&login->grid->transform, "SaveSlect/R_Text"), CFG_Text::GetText(301) + "VI");
  Frames(10);
  // Spoils the value in memory, so the 5 read back below has to come from the file.
  SystemSave::body->selectSaveDataIndex = 0;
  SystemSave::LoadSystem();
  EXPECT_EQ(SystemSave::body->selectSaveDataIndex, 5) << "the title wrote the choice";
}

// Depends on a world with no system save yet; with one, the scene goes on to the title by itself,
// as ALaterStartGoesStraightToTheTitle shows.
TEST_F(TitleTest, TheFirstStartPicksEnglishAndGoesToTheTitle) {
  Load("SelectLanguage");
  auto* page = eng::Scene::FindFirst<UI_SlectLanguage>();
  ASSERT_NE(page, nullptr);
  EXPECT_FLOAT_EQ(page->sceneObject()->Get<eng::UiGroupAlpha>()->alpha, 1);
  ASSERT_EQ(page->buttonList.size(), 2u);
  EXPECT_EQ(page->lastSelect->name, "CN");
  Press(eng::KeyCode::S);
  EXPECT_EQ(page->lastSelect->name, "EN");
  Press(eng::KeyCode::Return);
  EXPECT_TRUE(log->HasOrdinary("EN"));
  EXPECT_EQ(CFG_Text::languages(), CFG_Text::Languages::EN);
  // Checked before another frame runs: the choice is on disk before the scene changes.
  EXPECT_TRUE(std::filesystem::exists(SystemSave::FilePath()));
  Frames(3);
  EXPECT_EQ(eng::Scenes::ActiveName(), "Login");
  Frames(3);
  EXPECT_TRUE(Shown("UI_Login/TitleStartTips_EN"));
  EXPECT_FALSE(Shown("UI_Login/TitleStartTips_CN"));
}

TEST_F(TitleTest, TheTitleArtNamesTheGameInThePlayersLanguage) {
  using L = CFG_Text::Languages;
  // The first entry spells out std::pair and the others take its type. Japanese has no wordmark of
  // its own here and shares the English one.
  for (auto [language, sprite] : {std::pair{L::CN, "Image/UI/Title/Wordmark_CN"},
                                  {L::EN, "Image/UI/Title/Wordmark_EN"},
                                  {L::JP, "Image/UI/Title/Wordmark_EN"}}) {
    SCOPED_TRACE(static_cast<int>(language));
    OpenTitle();
    // Set while the logo is still up, ahead of the key that brings in the title art.
    SystemSetingSaveData::body().languages = language;
    Press(eng::KeyCode::Space);  // the logo gives way to the title art
    ASSERT_TRUE(Shown("TitleArt"));
    eng::SceneObject* wordmark = Object("TitleArt/Heading/Wordmark");
    ASSERT_NE(wordmark, nullptr);
    auto* image = wordmark->Get<eng::UiImage>();
    const auto drawn = eng::Assets::Load<eng::Sprite>(sprite);
    // Without this check, a missing sprite on both sides would compare as equal.
    ASSERT_NE(drawn, nullptr) << "the content step draws " << sprite;
    EXPECT_EQ(image->sprite(), drawn);
    // The rect has the sprite's native size, so the wordmark is drawn unstretched.
    EXPECT_EQ(image->rect()->size(), image->NativeSize());
    Restart();
  }
}

TEST_F(TitleTest, WithAGamepadTheButtonTestSetsTheSwap) {
  struct Case {
    const char* what;
    bool ninjutsu, mujutsu;
    bool swapped;
  };
  const Case cases[] = {
      {"the ninjutsu button", true, false, true},
      {"the mujutsu button", false, true, false},
      {"both in one frame", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("SelectLanguage");
    // Starts from the opposite value, so a match below proves that the button wrote the setting.
    // For "both in one frame" it starts true and must end false: mujutsu wins.
    SystemSetingSaveData::body().inputSeting.isChangeRTLT = !c.swapped;
    // With a gamepad in use, accept on the language page leads to the button test and not straight
    // to the title.
    GameInput::SetIsJoycon(true);
    Down(GameInput::acceptKey());
    Frames(1);
    ASSERT_TRUE(Shown("Pages/UI_ButtonTest"));
    EXPECT_EQ(eng::Scenes::ActiveName(), "SelectLanguage");
    if (c.ninjutsu) Down(GameInput::ninjutshKey());
    if (c.mujutsu) Down(GameInput::mujutsuKey());
    Frames(1);
    EXPECT_EQ(SystemSetingSaveData::body().inputSeting.isChangeRTLT, c.swapped);
    Frames(3);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Login");
    Restart();
  }
}

TEST_F(TitleTest, ALaterStartGoesStraightToTheTitle) {
  // The file has to exist before the scene loads, since it is what makes the language page step
  // aside.
  ASSERT_TRUE(SystemSave::SaveSystem());
  Load("SelectLanguage");
  Frames(3);
  EXPECT_EQ(eng::Scenes::ActiveName(), "Login");
}

// The logo on a bare object: its timing alone.
class StudioLogoTest : public testing_support::GameUiWorld {};

// Calls Step directly with chosen frame times, so no engine frame adds time of its own. Steps of
// 1/60 s count, while 0.05 s and 0.1 s are treated as long frames and move nothing forward.
TEST_F(StudioLogoTest, TheSequenceRunsInOrderAndALongFrameFreezesIt) {
  auto* root = eng::SceneObject::Create("Logo");
  auto* logo = root->Add<UI_StudioLogo>();
  auto* group = root->Add<eng::UiGroupAlpha>();
  auto* image = eng::SceneObject::Create("Image", root)->Add<eng::UiImage>();
  image->SetFillAmount(0);
  auto* gif = eng::SceneObject::Create("Gif");
  // Starts hidden, so seeing it active later proves that the logo switched it on.
  gif->SetActive(false);
  logo->logo = image;
  logo->canvasGroup = group;
  logo->uiLoginGIF = gif;
  const float dt = 1.0f / 60.0f;

  logo->Step(0.05f);
  EXPECT_FLOAT_EQ(logo->fastDelay, 0.5f) << "a long frame waits";
  // 14 steps are about 0.233 s, leaving 0.267 s of the 0.5 s wait, just short of the sound.
  for (int i = 0; i < 14; ++i) logo->Step(dt);
  EXPECT_FALSE(logo->isPlayEFT);
  logo->Step(dt);  // 0.25 s of the wait left: the sound
  EXPECT_TRUE(logo->isPlayEFT);
  while (logo->fastDelay > 0) logo->Step(dt);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  for (int i = 0; i < 6; ++i) logo->Step(dt);  // the wipe: 0.1 s
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  // 119 steps are about 1.98 s, just under the 2 s hold.
  for (int i = 0; i < 119; ++i) logo->Step(dt);
  EXPECT_FALSE(gif->IsActiveSelf()) << "the full logo stays 2 s";
  // Brings the hold to 122 steps, about 2.03 s, which leaves room for rounding and lets the fade
  // begin.
  for (int i = 0; i < 3; ++i) logo->Step(dt);
  EXPECT_TRUE(gif->IsActiveSelf());
  const float alpha = group->alpha;
  EXPECT_LT(alpha, 1);
  logo->Step(0.1f);
  EXPECT_FLOAT_EQ(group->alpha, alpha) << "a long frame does not fade";
  // Allows up to 40 steps, about 0.67 s, and ends early once the logo hides its own object.
  for (int i = 0; i < 40 && root->IsActiveSelf(); ++i) logo->Step(dt);
  EXPECT_FALSE(root->IsActiveSelf());
  // The last fade step may pass below zero, so the check is not for exactly 0.
  EXPECT_LE(group->alpha, 0);
}

TEST_F(TitleTest, TheNotesEntryOpensTheNotesAndLeftRightSwitchSections) {
  OpenTitle();
  login->UpView();
  // The menu shows, as after the first key.
  Object("UI_Login/Root")->SetActive(true);
  // The flag goes with the visible Root; setting both by hand avoids the notice box that a real
  // first key would open.
  login->isShow = true;
  UI_TitleNotes* notes = UI_TitleNotes::InScene();
  ASSERT_NE(notes, nullptr);
  EXPECT_FALSE(notes->IsOpen());
  UIEventListener::Get(Object("UI_Login/Root/Grid/Notes"))->onClick();
  ASSERT_TRUE(notes->IsOpen());
  EXPECT_EQ(notes->OpenIndex(), 0) << "version notes first";
  // Each section's log holds its rows, each row at least as high as its wrapped text.
  FlexBarProList* sections = notes->sections.Get();
  ASSERT_EQ(sections->flexBarProList.size(), 2u);
  // Row counts of the two sections in the built content; adding or removing a note means changing
  // them here.
  const std::size_t rows[] = {7, 5};
  for (std::size_t i = 0; i < 2; ++i) {
    auto* view = sections->flexBarProList[i]->dataList->GetInChildren<LoopQueueView>(true);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Current(), nullptr);
    EXPECT_EQ(view->Current()->mDict_dRect.size(), rows[i]);
  }
  EXPECT_EQ(sections->flexBarProList[0]->mainText->text(), CFG_Text::GetText(471002));
  Press(eng::KeyCode::RightArrow);
  EXPECT_EQ(notes->OpenIndex(), 1);
  Press(eng::KeyCode::LeftArrow);
  EXPECT_EQ(notes->OpenIndex(), 0);
  // With two sections, a step left from index 0 lands on 1.
  Press(eng::KeyCode::LeftArrow);
  EXPECT_EQ(notes->OpenIndex(), 1) << "wraps round";
  // The same entry closes the notes when they are open.
  UIEventListener::Get(Object("UI_Login/Root/Grid/Notes"))->onClick();
  EXPECT_FALSE(notes->IsOpen());
}

}  // namespace
