/*
 * Drives animation clips by hand on scene objects and reads back the property each clip writes.
 * The loop, delay, offset and clamping rules are rows of one table, each with a clip, a reader,
 * the value after init and a list of steps. One loop runs every row on a fresh object: init binds
 * the clip to it, then UpTime is called with rising times. The later tests cover pivots, inactive
 * or destroyed objects, child paths, jumping to the end, and clips loaded from assets, where
 * faults must show up in the log.
 */
#include "game/ui/ui_anime_clip.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_rect.hpp"
#include "tests/game/ui/ui_anime_fixture.hpp"

namespace {

using Type = UIAnimeClip::AnimeType;
using Loop = UIAnimeClip::LoopType;
using eng::Vec3;
using ui_anime_test::MakeClip;

// One step of a clip: the time handed to UpTime, the property read afterwards, whether the clip
// has ended and (unless -1) how many passes it has completed.
struct Step {
  // Time on a running clock, not the length of a frame: steps at 0.25 and then 1.0 are 0.75 apart.
  float time;
  float value;
  bool ended = false;
  int times = -1;
};

using Reader = float (*)(eng::SceneObject&);
// The readers bring each property down to one float, so a single table and a single comparison
// serve all clip types.
float PosX(eng::SceneObject& o) { return o.transform.localPosition.x; }
float ScaleX(eng::SceneObject& o) { return o.transform.localScale.x; }
float RotZ(eng::SceneObject& o) { return o.transform.localEulerAngles().z; }
// Works only after init of an alpha clip, which is what puts the group alpha on the object; the
// row loop does not add one.
float Alpha(eng::SceneObject& o) { return o.Get<eng::UiGroupAlpha>()->alpha; }
float Width(eng::SceneObject& o) { return o.Get<eng::UiRect>()->width(); }
float AnchorX(eng::SceneObject& o) { return o.Get<eng::UiRect>()->anchoredPosition().x; }
float Active(eng::SceneObject& o) { return o.IsActiveSelf() ? 1.0f : 0.0f; }

// The clip in a row is only a pattern. The loop runs a copy, so the table itself stays unchanged.
struct ClipCase {
  const char* name;
  UIAnimeClip clip;
  Reader read;
  std::vector<Step> steps;
  /// Value read right after init, before any step.
  float atStart;
  // Given to both the local and the anchored position. The isAdd rows use 100 so that an offset
  // can be told from an absolute value.
  Vec3 objectAt{};
};

// Takes the clip by value, so each row changes its own copy and the shared move clip keeps its
// settings.
UIAnimeClip With(UIAnimeClip c, const std::function<void(UIAnimeClip&)>& change) {
  change(c);
  return c;
}

// Goes up to 1.5 half way, then settles at 1: clamped types stop at the end value.
std::shared_ptr<const eng::AnimCurve> Overshoot() {
  // With the last two numbers of each key at zero, the curve is at 0.75 half way to its peak, so
  // the scale row reads 1 + 0.75 = 1.75 at 0.25. At the peak, scale would be 1 + 1.5 = 2.5 and is
  // held at 2, while move goes on to 15.
  return std::make_shared<const eng::AnimCurve>(eng::AnimCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}}));
}
// Dips to -0.5 half way.
std::shared_ptr<const eng::AnimCurve> Undershoot() {
  return std::make_shared<const eng::AnimCurve>(eng::AnimCurve({{0, 0, 0, 0}, {0.5f, -0.5f, 0, 0}, {1, 1, 0, 0}}));
}

class UIAnimeClipTest : public ui_anime_test::UiAnimeWorld {};

TEST_F(UIAnimeClipTest, StepsFollowTheLoopModeDelayRelativeModeAndClamping) {
  // The base for many rows: x from 0 to 10 in one second at an even pace, so a time of 0.25 reads
  // 2.5.
  const UIAnimeClip move = MakeClip(Type::move, {0, 0, 0}, {10, 0, 0});
  // Each completed pass moves the start of the next by one duration, and a step completes at most
  // one pass. In the long frame row 3.5 ends pass 1, 3.6 is still 2.6 into pass 2 and ends it, 3.7
  // is 1.7 into pass 3 and ends it, and 3.75 is at last inside a pass, at 0.75, which reads 7.5.
  const ClipCase cases[] = {
      {"non: one pass, then it holds the end", move, PosX, {{0.25f, 2.5f}, {1.0f, 10, true}, {1.5f, 10, true}}, 0},
      {"a time of a millisecond or less changes nothing", move, PosX, {{0.001f, 0}, {0.5f, 5}}, 0},
      {"replay: each pass starts again",
       With(move, [](auto& c) { c.loopType = Loop::replay; }),
       PosX,
       {{0.5f, 5}, {1.0f, 10, false, 1}, {1.25f, 2.5f}, {2.0f, 10, false, 2}, {2.5f, 5}},
       0},
      {"toback: forward, then back",
       With(move, [](auto& c) { c.loopType = Loop::toback; }),
       PosX,
       {{0.5f, 5}, {1.0f, 10, false, 1}, {1.25f, 7.5f}, {2.0f, 0, false, 2}, {2.25f, 2.5f}},
       0},
      {"a delay keeps the start state init set",
       With(move,
            [](auto& c) {
              // A start other than zero shows that init has written it: the object reads 4 through
              // the whole delay.
              c.startVec = {4, 0, 0};
              // The pass runs from 0.5 to 1.5, so time 1.0 is half way: 4 + 0.5 * 6 = 7.
              c.delyTime = 0.5f;
            }),
       PosX,
       {{0.25f, 4}, {0.5f, 4}, {1.0f, 7}, {1.5f, 10, true}},
       4},
      {"isAdd: offsets from where the object stood",
       With(move,
            [](auto& c) {
              c.isAdd = true;
              // Under isAdd the end vector is the distance travelled, not a place. The object
              // stands at 100, starts at 100 + 2 = 102 and reads 102 + 5 = 107 half way and 102 +
              // 10 = 112 at the end.
              c.startVec = {2, 0, 0};
            }),
       PosX,
       {{0.5f, 107}, {1.0f, 112, true}},
       102,
       {100, 0, 0}},
      {"isAdd under toback replays forward",
       With(move,
            [](auto& c) {
              c.isAdd = true;
              c.loopType = Loop::toback;
            }),
       PosX,
       {{0.5f, 105}, {1.0f, 110, false, 1}, {1.5f, 105}},
       100,
       {100, 0, 0}},
      {"the random offset rides forward passes only",
       With(move,
            [](auto& c) {
              c.loopType = Loop::toback;
              // Equal bounds pin the random offset at 3. The forward pass reads 5 + 3 = 8 and 10 +
              // 3 = 13, the way back reads a plain 5 and 0, and the next forward pass has the 3
              // again. Init does not apply it, so the row starts at 0.
              c.randomMin = c.randomMax = {3, 0, 0};
            }),
       PosX,
       {{0.5f, 8}, {1.0f, 13, false, 1}, {1.5f, 5}, {2.0f, 0, false, 2}, {2.5f, 8}},
       0},
      {"isAdd takes no random offset",
       With(move,
            [](auto& c) {
              c.isAdd = true;
              // The same offset of 3 is ignored here: half way is 100 + 5 = 105, not 108.
              c.randomMin = c.randomMax = {3, 0, 0};
            }),
       PosX,
       {{0.5f, 105}},
       100,
       {100, 0, 0}},
      {"a long frame ends one pass only",
       With(move, [](auto& c) { c.loopType = Loop::replay; }),
       PosX,
       {{3.5f, 10, false, 1}, {3.6f, 10, false, 2}, {3.7f, 10, false, 3}, {3.75f, 7.5f, false, 3}},
       0},
      {"move is not clamped",
       With(move, [](auto& c) { c.curve = Overshoot(); }),
       PosX,
       {{0.5f, 15}, {1.0f, 10, true}},
       0},
      {"scale is clamped",
       With(MakeClip(Type::scale, {1, 1, 1}, {2, 2, 2}), [](auto& c) { c.curve = Overshoot(); }),
       ScaleX,
       {{0.25f, 1.75f}, {0.5f, 2}, {1.0f, 2, true}},
       1},
      {"alpha is clamped",
       With(MakeClip(Type::alpha, {}, {}),
            [](auto& c) {
              c.startValue = 0.2f;
              c.endValue = 0.8f;
              // Half way the curve would give 0.2 - 0.5 * 0.6 = -0.1, which is held at the start
              // value 0.2. The clamp is to the clip's own range, not to 0 and 1.
              c.curve = Undershoot();
            }),
       Alpha,
       {{0.5f, 0.2f}, {1.0f, 0.8f, true}},
       0.2f},
      {"alpha under toback swaps its values",
       With(MakeClip(Type::alpha, {}, {}), [](auto& c) { c.loopType = Loop::toback; }),
       Alpha,
       {{0.5f, 0.5f}, {1.0f, 1, false, 1}, {1.25f, 0.75f}},
       0},
      {"rotate", MakeClip(Type::rotate, {0, 0, 0}, {0, 0, 90}), RotZ, {{0.5f, 45}, {1.0f, 90, true}}, 0},
      {"rect", MakeClip(Type::rect, {100, 50, 0}, {200, 100, 0}), Width, {{0.5f, 150}, {1.0f, 200, true}}, 100},
      {"rect with isAdd grows from its size",
       With(MakeClip(Type::rect, {}, {50, 0, 0}), [](auto& c) { c.isAdd = true; }),
       Width,
       {{0.5f, 105}, {1.0f, 130, true}},
       80},
      {"an anchored move drives the anchored position",
       With(move, [](auto& c) { c.isAnchor = true; }),
       AnchorX,
       {{0.5f, 5}, {1.0f, 10, true}},
       0},
      {"hide: the object goes inactive at the end of the pass and the clip ends the step after",
       With(MakeClip(Type::hide, {}, {}), [](auto& c) { c.duration = 0.5f; }),
       Active,
       {{0.25f, 1}, {0.5f, 0, false, 1}, {0.6f, 0, true}},
       1},
      {"hide without isAutoStop never ends",
       With(MakeClip(Type::hide, {}, {}),
            [](auto& c) {
              c.duration = 0.5f;
              // In the row above, the object that the clip itself hid ends the clip on the next
              // step. Without isAutoStop the passes go on counting instead, and the jump from 1.0
              // to 5.0 still adds only one.
              c.isAutoStop = false;
            }),
       Active,
       {{0.5f, 0, false, 1}, {0.75f, 0, false, 1}, {1.0f, 0, false, 2}, {5.0f, 0, false, 3}},
       1},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* o = eng::SceneObject::Create("O");
    o->transform.SetLocalPosition(c.objectAt);
    // Every object gets a rect, so the width and anchor readers work in whichever row uses them.
    auto* rect = o->Add<eng::UiRect>();
    // The 80 is the base of the relative rect row: 80 + 25 = 105 half way and 80 + 50 = 130 at the
    // end.
    rect->SetSizeDelta({80, 40});
    rect->SetAnchoredPosition({c.objectAt.x, c.objectAt.y});
    // The table is const, and stepping changes isEnd and times, so the run needs its own copy.
    UIAnimeClip clip = c.clip;
    clip.init(o);
    EXPECT_NEAR(c.read(*o), c.atStart, 1e-3f) << "after init";
    for (const Step& s : c.steps) {
      clip.UpTime(s.time);
      EXPECT_NEAR(c.read(*o), s.value, 1e-3f) << "at " << s.time;
      EXPECT_EQ(clip.isEnd, s.ended) << "at " << s.time;
      if (s.times >= 0) {
        EXPECT_EQ(clip.times, s.times) << "at " << s.time;
      }
    }
    eng::DestroyNow(o);
  }
}

// The pivot is the top left corner, and half way the size has doubled to 200 x 100. Growth around
// the centre would have moved the left edge by 50, which the corner check would catch.
TEST_F(UIAnimeClipTest, ARectResizeKeepsThePivotPointStill) {
  auto* o = eng::SceneObject::Create("O");
  auto* rect = o->Add<eng::UiRect>();
  rect->SetPivot({0, 1});
  rect->SetSizeDelta({100, 50});
  eng::Vec3 before[4];
  rect->GetWorldCorners(before);
  UIAnimeClip clip = MakeClip(Type::rect, {100, 50, 0}, {300, 150, 0});
  clip.init(o);
  clip.UpTime(0.5f);
  eng::Vec3 after[4];
  rect->GetWorldCorners(after);
  EXPECT_NEAR(after[3].x, before[3].x, 1e-3f);  // top left stays
  EXPECT_NEAR(after[3].y, before[3].y, 1e-3f);
  EXPECT_NEAR(rect->width(), 200, 1e-3f);
  EXPECT_NEAR(rect->height(), 100, 1e-3f);
}

// With isAutoStop, a step on an inactive object jumps to the end state, x 10, and ends the clip.
// Without it the clip keeps moving the hidden object, so 0.6 reads 6.
TEST_F(UIAnimeClipTest, AnInactiveObjectEndsTheClipInItsEndStateUnlessItMayStayInactive) {
  for (bool autoStop : {true, false}) {
    SCOPED_TRACE(autoStop ? "isAutoStop" : "without isAutoStop");
    auto* o = eng::SceneObject::Create("O");
    UIAnimeClip clip = MakeClip(Type::move, {0, 0, 0}, {10, 0, 0});
    clip.isAutoStop = autoStop;
    clip.init(o);
    clip.UpTime(0.5f);
    o->SetActive(false);
    clip.UpTime(0.6f);
    EXPECT_EQ(clip.isEnd, autoStop);
    EXPECT_NEAR(o->transform.localPosition.x, autoStop ? 10 : 6, 1e-3f);
    eng::DestroyNow(o);
  }
}

TEST_F(UIAnimeClipTest, ADestroyedObjectEndsTheClip) {
  auto* o = eng::SceneObject::Create("O");
  UIAnimeClip clip = MakeClip(Type::scale, {1, 1, 1}, {2, 2, 2});
  clip.init(o);
  eng::DestroyNow(o);
  // The step must notice that its object is gone and end the clip without writing to it.
  clip.UpTime(0.5f);
  EXPECT_TRUE(clip.isEnd);
  clip.ToEnd();  // nothing to write to, and no crash
}

// The first init does three things: it activates the object, adds the group alpha and writes the
// start value. Running init again must find the existing group alpha and not add a second.
TEST_F(UIAnimeClipTest, AnAlphaClipAddsOneGroupAlphaAndKeepsIt) {
  auto* o = eng::SceneObject::Create("O");
  o->SetActive(false);
  UIAnimeClip clip = MakeClip(Type::alpha, {}, {});
  clip.startValue = 0.25f;
  clip.init(o);
  EXPECT_TRUE(o->IsActiveSelf()) << "an alpha clip shows its object";
  ASSERT_NE(o->Get<eng::UiGroupAlpha>(), nullptr);
  EXPECT_FLOAT_EQ(o->Get<eng::UiGroupAlpha>()->alpha, 0.25f);
  // A second start of the same clip object leaves the alpha until its first step.
  o->Get<eng::UiGroupAlpha>()->alpha = 0.9f;
  clip.init(o);
  EXPECT_FLOAT_EQ(o->Get<eng::UiGroupAlpha>()->alpha, 0.9f);
  EXPECT_EQ(o->GetAll<eng::UiGroupAlpha>().size(), 1u);
  clip.UpTime(0.5f);
  // The step runs from the clip's own 0.25 towards 1, so half way is 0.25 + 0.375 = 0.625. The 0.9
  // set by hand is overwritten and plays no part; starting from it would give 0.95.
  EXPECT_NEAR(o->Get<eng::UiGroupAlpha>()->alpha, 0.625f, 1e-4f);
}

// The path is walked from the object given to init, one name per level. Only the child found there
// is scaled, 1 to 3 and so 2 half way, while the object itself stays at 1.
TEST_F(UIAnimeClipTest, AChildPathAnimatesTheChildAndAMissingChildIsLogged) {
  auto* o = eng::SceneObject::Create("O");
  auto* child = eng::SceneObject::Create("Inner", eng::SceneObject::Create("Panel", o));
  UIAnimeClip clip = MakeClip(Type::scale, {1, 1, 1}, {3, 3, 3});
  clip.nameTargetChild = "Panel/Inner";
  clip.init(o);
  clip.UpTime(0.5f);
  EXPECT_NEAR(child->transform.localScale.x, 2, 1e-4f);
  EXPECT_NEAR(o->transform.localScale.x, 1, 1e-4f);

  // The same clip is started again with a path that leads nowhere. The failure is logged by init,
  // and the next step ends the clip.
  clip.nameTargetChild = "Panel/Nobody";
  clip.init(o);
  EXPECT_TRUE(log->HasError("no child \"Panel/Nobody\""));
  clip.UpTime(0.6f);
  EXPECT_TRUE(clip.isEnd);
}

// The missing rect is reported by init, with the object's name, before any step. The first step
// then ends the clip, so it does not linger.
TEST_F(UIAnimeClipTest, ARectClipOnAnObjectWithoutARectIsLoggedAndEnds) {
  auto* o = eng::SceneObject::Create("Plain");
  UIAnimeClip clip = MakeClip(Type::rect, {10, 10, 0}, {20, 20, 0});
  clip.init(o);
  EXPECT_TRUE(log->HasError("Plain has no UI rect"));
  clip.UpTime(0.5f);
  EXPECT_TRUE(clip.isEnd);
}

// ToEnd is called straight after init, with no step between, so it must work from the place init
// recorded: x is 5 + 1 + 10 = 16 and y is 0 + 0 + 2 = 2.
TEST_F(UIAnimeClipTest, ToEndWritesTheEndStateRelativeToTheStartWithIsAdd) {
  auto* o = eng::SceneObject::Create("O");
  o->transform.SetLocalPosition({5, 0, 0});
  UIAnimeClip clip = MakeClip(Type::move, {1, 0, 0}, {10, 2, 0});
  clip.isAdd = true;
  clip.init(o);
  clip.ToEnd();
  EXPECT_NEAR(o->transform.localPosition.x, 16, 1e-4f);
  EXPECT_NEAR(o->transform.localPosition.y, 2, 1e-4f);
}

TEST_F(UIAnimeClipTest, LoadGivesAFreshCopyAndLogsAMissingClip) {
  // Load is given the bare name and finds the clip under UIAnime/Clip/. A two-number vector is
  // accepted and leaves z at 0.
  WriteAsset("UIAnime/Clip/Pop", R"({"options": {"animeName": "Pop", "animeType": "scale", "duration": 0.5,
                                    "startVec": [0.5, 0.5], "curve": [[0, 0], [1, 1]]}})");
  auto a = UIAnimeClip::Load("Pop");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->animeType, Type::scale);
  EXPECT_FLOAT_EQ(a->duration, 0.5f);
  EXPECT_FLOAT_EQ(a->startVec.x, 0.5f);
  EXPECT_FLOAT_EQ(a->startVec.z, 0.0f);
  EXPECT_FLOAT_EQ(a->endVec.x, 1.0f) << "unwritten fields keep the defaults";
  a->duration = 9;
  auto b = UIAnimeClip::Load("Pop");
  EXPECT_FLOAT_EQ(b->duration, 0.5f) << "each load is its own copy";
  // Compares the pointers, not the keys. Sharing does no harm to the separate copies, because the
  // tests' curves are held as pointers to const.
  EXPECT_EQ(a->curve, b->curve) << "copies share the curve";

  EXPECT_EQ(UIAnimeClip::Load("Nope"), nullptr);
  EXPECT_TRUE(log->HasError("没有动画：Nope"));
  // Emptied first, so that the next check sees only what the empty name logs. Unlike a missing
  // clip, an empty name gives null without a message.
  log->Clear();
  EXPECT_EQ(UIAnimeClip::Load(""), nullptr);
  EXPECT_TRUE(log->Lines().empty());
}

// A bad field is logged and skipped without giving up the load: isAdd comes after three bad fields
// and is still read. The bad ones read as the defaults: alpha, one second and a zero start.
TEST_F(UIAnimeClipTest, BadClipFieldsAreLoggedAndKeepTheirDefaults) {
  WriteAsset("UIAnime/Clip/Broken", R"({"options": {"animeType": "wobble", "duration": "long", "startVec": [1],
                                       "isAdd": true, "colour": 1}})");
  auto clip = UIAnimeClip::Load("Broken");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->animeType, Type::alpha);
  EXPECT_FLOAT_EQ(clip->duration, 1.0f);
  EXPECT_FLOAT_EQ(clip->startVec.x, 0.0f);
  EXPECT_TRUE(clip->isAdd);
  for (const char* part :
       {"\"animeType\" must be", "\"duration\" must be", "\"startVec\" must be", "unknown clip field \"colour\""})
    EXPECT_TRUE(log->HasError(part)) << part;

  // Text that does not parse is different from a bad field: no clip comes back at all, and the log
  // names the asset and the line.
  WriteAsset("UIAnime/Clip/NotJson", "{ options: ");
  EXPECT_EQ(UIAnimeClip::Load("NotJson"), nullptr);
  EXPECT_TRUE(log->HasError("UIAnime/Clip/NotJson: line 1"));
}

}  // namespace
