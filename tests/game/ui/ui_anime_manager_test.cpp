/*
 * Plays UI animations on one scene object by feeding hand-picked time steps to
 * UIAnimeManager::Update and reading the transform after each. Arrays come by name from JSON
 * written in SetUp, or are built from UIAnimeArray and started with init; both routes end up in
 * the manager's running list. The curves are linear, so a value is simply the elapsed share of the
 * clip's duration. End actions append to a shared list of notes, whose content and order show when
 * each play ended. The last test leaves the made-up arrays aside and loads the clips and arrays
 * the game ships.
 */
#include "game/ui/ui_anime_manager.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "game/ui/ui_anime_array.hpp"
#include "game/ui/ui_anime_assets.hpp"
#include "game/wiring/game_types.hpp"
#include "tests/game/ui/ui_anime_fixture.hpp"

namespace {

using Type = UIAnimeClip::AnimeType;
using ui_anime_test::MakeClip;

// A move of x from 0 to 10 and, in "TwoSpeeds", a scale finishing in half the time.
constexpr const char* kMoveArray =
    R"({"options": [{"animeName": "M", "animeType": "move", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                     "startVec": [0, 0, 0], "endVec": [10, 0, 0]}]})";
// The array ends with its longest clip. After 0.5 s the scale has reached 2 while the move is only
// at x = 5, and the end action waits until 1.0 s.
constexpr const char* kTwoSpeeds =
    R"({"options": [{"animeName": "M", "animeType": "move", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                     "startVec": [0, 0, 0], "endVec": [10, 0, 0]},
                    {"animeName": "S", "animeType": "scale", "duration": 0.5, "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                     "startVec": [1, 1, 1], "endVec": [2, 2, 2]}]})";

class UIAnimeManagerTest : public ui_anime_test::UiAnimeWorld {
 protected:
  // The base SetUp has to run first, because it sets contentDir and puts it at the front of the
  // asset roots; WriteAsset depends on both.
  void SetUp() override {
    UiAnimeWorld::SetUp();
    WriteAsset("UIAnime/Array/Move", kMoveArray);
    WriteAsset("UIAnime/Array/TwoSpeeds", kTwoSpeeds);
    o = eng::SceneObject::Create("O");
  }
  float X() const { return o->transform.localPosition.x; }
  // The returned action holds its own copy of the text but only a pointer to the fixture, so it
  // must not run after the test has ended.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { notes.push_back(what); };
  }

  eng::SceneObject* o = nullptr;
  std::vector<std::string> notes;
};

TEST_F(UIAnimeManagerTest, PlayRunsTheArrayAndItsActionOnceAtTheEnd) {
  UIAnimeManager::Play("Move", o, Note("done"));
  UIAnimeManager::Update(0.5f);
  EXPECT_NEAR(X(), 5, 1e-4f);
  EXPECT_TRUE(notes.empty());
  // Two steps of 0.5 add up to exactly the clip's second. The end action runs inside the update
  // that reaches the end, not one update later.
  UIAnimeManager::Update(0.5f);
  EXPECT_NEAR(X(), 10, 1e-4f);
  EXPECT_EQ(notes, std::vector<std::string>{"done"});
  // The ended array leaves the running list at the next update, never running its action again.
  EXPECT_EQ(UIAnimeManager::arrList.size(), 1u);
  UIAnimeManager::Update(0.5f);
  EXPECT_TRUE(UIAnimeManager::arrList.empty());
  // The array has already left the list, so Stop finds nothing to end and the notes keep their
  // single entry.
  UIAnimeManager::Stop(o);
  EXPECT_EQ(notes, std::vector<std::string>{"done"});
}

TEST_F(UIAnimeManagerTest, AnEmptyNameRunsTheActionAtOnceAndLeavesRunningArraysAlone) {
  UIAnimeManager::Play("Move", o, Note("move"));
  // With no array to wait for, the action runs inside Play itself, before any update. The move
  // already running on the same object is not ended: 0.5 s later it stands at 5.
  UIAnimeManager::Play("", o, Note("empty"));
  EXPECT_EQ(notes, std::vector<std::string>{"empty"});
  UIAnimeManager::Update(0.5f);
  EXPECT_NEAR(X(), 5, 1e-4f);
}

TEST_F(UIAnimeManagerTest, ASecondPlayEndsTheFirstAtOnceWithoutJumpingItToItsEnd) {
  UIAnimeManager::Play("Move", o, Note("first"));
  UIAnimeManager::Update(0.25f);
  // The first move stands at 2.5 here. Its action runs inside this Play, yet x goes to the new
  // start of 0 rather than to the old end of 10. Half a second later x is 5; the old move, had it
  // still been writing, would have been at 7.5.
  UIAnimeManager::Play("TwoSpeeds", o, Note("second"));
  EXPECT_EQ(notes, std::vector<std::string>{"first"});
  EXPECT_NEAR(X(), 0, 1e-4f) << "the new array's start state";
  UIAnimeManager::Update(0.5f);
  EXPECT_NEAR(X(), 5, 1e-4f) << "only the new array moves the object";
}

TEST_F(UIAnimeManagerTest, StopRunsTheEndActionsAndLeavesTheClipsWhereTheyAre) {
  UIAnimeManager::Play("Move", o, Note("stopped"));
  UIAnimeManager::Update(0.3f);
  // Stop runs the action at once but does not write the end value, so x stays at 3 instead of
  // jumping to 10. The update after it would have brought a running move to 6.
  UIAnimeManager::Stop(o);
  EXPECT_EQ(notes, std::vector<std::string>{"stopped"});
  EXPECT_NEAR(X(), 3, 1e-4f);
  UIAnimeManager::Update(0.3f);
  EXPECT_NEAR(X(), 3, 1e-4f);
}

TEST_F(UIAnimeManagerTest, NothingMovesAndNoActionRunsWhileTheDeltaIsZero) {
  UIAnimeManager::Play("Move", o, Note("done"));
  // The end is decided by elapsed time and not by the number of updates, so a hundred updates
  // without time leave the array at its start and still waiting.
  for (int i = 0; i < 100; ++i) UIAnimeManager::Update(0);
  EXPECT_NEAR(X(), 0, 1e-4f);
  EXPECT_TRUE(notes.empty());
}

TEST_F(UIAnimeManagerTest, AMissingArrayEndsAtTheNextUpdateWithoutALog) {
  UIAnimeManager::Play("NoSuchArray", o, Note("done"));
  EXPECT_TRUE(notes.empty());
  // Unlike the empty name, an unknown one does not run its action inside Play. The first step of
  // time ends it, however short: 16 ms is enough here.
  UIAnimeManager::Update(0.016f);
  EXPECT_EQ(notes, std::vector<std::string>{"done"});
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(UIAnimeManagerTest, ExchangePlaysEveryClipFromItsEndToItsStart) {
  UIAnimeManager::Play("Move", o, nullptr, 1, true);
  // Play writes the first state before any update, and for an exchanged clip that is endVec. From
  // there 0.25 s takes off a quarter of the way: 10 - 2.5 = 7.5.
  EXPECT_NEAR(X(), 10, 1e-4f);
  UIAnimeManager::Update(0.25f);
  EXPECT_NEAR(X(), 7.5f, 1e-4f);
  UIAnimeManager::Update(0.75f);
  EXPECT_NEAR(X(), 0, 1e-4f);
  // The asset itself is untouched: a plain play goes forward again.
  UIAnimeManager::Play("Move", o);
  UIAnimeManager::Update(0.25f);
  EXPECT_NEAR(X(), 2.5f, 1e-4f);
}

// Plays after the first reuse the arrays and clips no one holds any more: each starts as new,
// from its own asset, and one still running elsewhere is never taken.
TEST_F(UIAnimeManagerTest, APlayAfterAnotherEndedStartsAsNewAndLeavesRunningArraysAlone) {
  // At speed 2 the one-second array is over after 0.5 s. The second update is needed so that the
  // ended array leaves the running list. Exchanged, the scale runs from 2 to 1, hence the 1
  // expected below.
  UIAnimeManager::Play("TwoSpeeds", o, Note("two"), 2, true);
  UIAnimeManager::Update(0.5f);
  UIAnimeManager::Update(0.5f);
  EXPECT_EQ(notes, std::vector<std::string>{"two"});
  EXPECT_NEAR(o->transform.localScale.x, 1, 1e-4f);
  eng::SceneObject* other = eng::SceneObject::Create("Other");
  UIAnimeManager::Play("Move", other, Note("other"));
  UIAnimeManager::Play("Move", o, Note("move"));
  UIAnimeManager::Update(0.25f);
  // Forward at speed 1, only the move: nothing of the exchanged two-clip play is left.
  EXPECT_NEAR(X(), 2.5f, 1e-4f);
  EXPECT_NEAR(o->transform.localScale.x, 1, 1e-4f);
  EXPECT_NEAR(other->transform.localPosition.x, 2.5f, 1e-4f);
  UIAnimeManager::Update(0.75f);
  // Both moves end in the same update, and their actions run in the order of the Play calls:
  // "other" was played before "move".
  EXPECT_EQ(notes, (std::vector<std::string>{"two", "other", "move"}));
}

TEST_F(UIAnimeManagerTest, SpeedScalesTime) {
  UIAnimeManager::Play("Move", o, nullptr, 2);
  UIAnimeManager::Update(0.25f);
  EXPECT_NEAR(X(), 5, 1e-4f);
}

TEST_F(UIAnimeManagerTest, ClipsThatEndedEarlyWaitUnchangedForTheOthers) {
  UIAnimeManager::Play("TwoSpeeds", o, Note("done"));
  UIAnimeManager::Update(0.5f);
  EXPECT_NEAR(o->transform.localScale.x, 2, 1e-4f);
  // 7 is a value no clip here could produce. Had the finished scale clip gone on writing its end
  // value, the next check would read 2.
  o->transform.SetLocalScale({7, 7, 7});
  UIAnimeManager::Update(0.25f);
  EXPECT_NEAR(o->transform.localScale.x, 7, 1e-4f) << "an ended clip writes nothing";
  EXPECT_TRUE(notes.empty());
  UIAnimeManager::Update(0.25f);
  EXPECT_EQ(notes, std::vector<std::string>{"done"});
}

TEST_F(UIAnimeManagerTest, AnArrayStartedByAnEndActionAdvancesInTheSamePass) {
  auto* other = eng::SceneObject::Create("Other");
  UIAnimeManager::Play("Move", o, [other] { UIAnimeManager::Play("Move", other); });
  // The first array ends in this update, and its action adds a second one to the list being
  // walked. The pass reaches the newcomer too and gives it the full second, so it is already at
  // 10.
  UIAnimeManager::Update(1.0f);
  EXPECT_NEAR(other->transform.localPosition.x, 10, 1e-4f) << "the new array took this update's delta";
}

TEST_F(UIAnimeManagerTest, ARestartBeforeRemovalKeepsAnArrayRunning) {
  auto array = std::make_shared<UIAnimeArray>(o, 1.0f);
  UIAnimeClip clip = MakeClip(Type::move, {0, 0, 0}, {10, 0, 0});
  array->SetAnime(clip);
  int ends = 0;
  array->init([&ends] { ++ends; });
  UIAnimeManager::Update(1.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(UIAnimeManager::reMoveArrList.size(), 1u);
  // The ended array is still queued for removal when init is called again. init has to take it off
  // that queue; otherwise the next update would drop an array that has just been restarted.
  array->init([&ends] { ++ends; });
  EXPECT_TRUE(UIAnimeManager::reMoveArrList.empty());
  UIAnimeManager::Update(0.5f);
  EXPECT_NEAR(X(), 5, 1e-4f);
  EXPECT_EQ(UIAnimeManager::arrList.size(), 1u);
}

TEST_F(UIAnimeManagerTest, AnEndActionThatRestartsItsArrayKeepsItRunning) {
  auto array = std::make_shared<UIAnimeArray>(o, 1.0f);
  UIAnimeClip clip = MakeClip(Type::move, {0, 0, 0}, {10, 0, 0});
  array->SetAnime(clip);
  int ends = 0;
  // The action refers to itself and to the local array by reference, so both have to outlive the
  // updates below. Runs one and two restart the array and the third does not, which leaves the
  // count at 3 although six updates are made.
  std::function<void()> again = [&] {
    if (++ends < 3) array->init(again);
  };
  array->init(again);
  for (int i = 0; i < 6; ++i) UIAnimeManager::Update(1.0f);
  EXPECT_EQ(ends, 3);
}

TEST_F(UIAnimeManagerTest, SetAnimeReusesOneCopyPerClipName) {
  auto array = std::make_shared<UIAnimeArray>(o, 1.0f);
  UIAnimeClip fade = MakeClip(Type::alpha, {}, {});
  fade.animeName = "Fade";
  array->SetAnime(fade);
  auto first = array->options.at(0);
  array->init(nullptr);
  UIAnimeClip scale = MakeClip(Type::scale, {1, 1, 1}, {2, 2, 2});
  scale.animeName = "Grow";
  // options holds what will play and useList the copies made so far, one per animeName. A new name
  // replaces the single option but leaves the "Fade" copy in useList, where the next
  // SetAnime(fade) finds it again.
  array->SetAnime(scale);
  ASSERT_EQ(array->options.size(), 1u);
  EXPECT_NE(array->options[0], first);
  array->SetAnime(fade);
  EXPECT_EQ(array->options[0], first) << "the cached copy, with its group alpha";
  EXPECT_TRUE(first->canvasGroup.IsAlive());
  EXPECT_EQ(array->useList.size(), 2u);
}

TEST_F(UIAnimeManagerTest, AnArrayOnADestroyedObjectEndsAndRunsItsAction) {
  UIAnimeManager::Play("Move", o, Note("done"));
  eng::DestroyNow(o);
  // The step is far shorter than the clip, so the action can only come from the object being gone.
  // The pointer o is dangling from here on and must not be used.
  UIAnimeManager::Update(0.1f);
  EXPECT_EQ(notes, std::vector<std::string>{"done"});
}

TEST_F(UIAnimeManagerTest, AnEndActionMayPlayOnTheSameObjectFromStop) {
  UIAnimeManager::Play("Move", o, [this] { UIAnimeManager::Play("TwoSpeeds", o, Note("second")); });
  // The action plays TwoSpeeds while Stop is still at work on the same object. Stop must end only
  // what was there when it was called, so "second" is not noted until the next Stop.
  UIAnimeManager::Stop(o);
  EXPECT_TRUE(notes.empty());
  UIAnimeManager::Stop(o);
  EXPECT_EQ(notes, std::vector<std::string>{"second"}) << "the array played from the action was kept";
}

// The content the game plays by name exists and reads without a single logged complaint.
TEST(UIAnimeAssetsTest, EveryShippedClipAndArrayLoadsCleanly) {
  // There is no fixture here, so the game's types are registered by hand before the first load.
  // The log capture starts ahead of the loads as well, so that it collects whatever they complain
  // about.
  RegisterGameTypes();
  eng::LogCapture log;
  for (const char* name : {"UI_Fade_In", "UI_Fade_Out", "inItem", "Btn_Click"})
    EXPECT_NE(UIAnimeClip::Load(name), nullptr) << name;
  for (const char* name : {"Window_Show", "Window_Hide", "FloatIn", "GoldDownAnime"})
    EXPECT_NE(eng::Assets::Load<UIAnimeArrayObj>(std::string("UIAnime/Array/") + name), nullptr) << name;
  int files = 0;
  for (const auto& root : eng::Assets::Roots())
    for (const char* folder : {"Clip", "Array"}) {
      const auto dir = root / "UIAnime" / folder;
      // A root need not have both folders, and directory_iterator throws on a path that does not
      // exist.
      if (!std::filesystem::is_directory(dir)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string path = std::string("UIAnime/") + folder + "/" + entry.path().stem().string();
        const bool loaded = std::string(folder) == "Clip" ? eng::Assets::Load<UIAnimeClipSObj>(path) != nullptr
                                                          : eng::Assets::Load<UIAnimeArrayObj>(path) != nullptr;
        EXPECT_TRUE(loaded) << path;
        ++files;
      }
    }
  // The four clips and four arrays named above make eight files at least. Without this bound the
  // scan would pass even if it had found no folder to look in.
  EXPECT_GE(files, 8);
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

}  // namespace
