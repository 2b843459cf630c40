/*
 * Exercises the Sundries helpers on small object trees, colours, vectors, textures, paths and time
 * stamps. Most tests run in the GameWorld fixture, because they create scene objects, use the
 * object pool or read its log; rounding needs no fixture, and the time stamps use one that pins
 * the time zone. The colour cache, the pool, the frame time and the screen size source are static
 * state, so tests set or clear what they depend on before they check it. Helpers at the top
 * compare vectors and colours with a tolerance and turn transform lists into names.
 */
#include "game/framework/sundries.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/framework/object_pool.hpp"
#include "tests/support/comma_locale.hpp"
#include "tests/support/game_world.hpp"

namespace {

// Positions that went through rotations carry float rounding, so exact equality would be too
// strict.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

void ExpectColor(eng::Color c, float r, float g, float b, float a, const std::string& what) {
  EXPECT_FLOAT_EQ(c.r, r) << what;
  EXPECT_FLOAT_EQ(c.g, g) << what;
  EXPECT_FLOAT_EQ(c.b, b) << what;
  EXPECT_FLOAT_EQ(c.a, a) << what;
}

// Names make the order of a walk readable in a failed comparison. The list must hold no null
// entries, since each one is dereferenced.
std::vector<std::string> Names(const std::vector<eng::Transform*>& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  for (auto* t : list) names.push_back(t->sceneObject()->name);
  return names;
}

using SundriesTest = testing_support::GameWorld;

TEST_F(SundriesTest, ChildClearDestroysEveryChildAtOnce) {
  auto* parent = eng::SceneObject::Create("Team2");
  // Weak references can still be asked whether their object lives after ChildClear destroyed it;
  // raw pointers would dangle.
  std::vector<eng::Ref<eng::SceneObject>> kids;
  for (const char* name : {"a", "b", "c"}) kids.emplace_back(eng::SceneObject::Create(name, parent));
  eng::SceneObject::Create("grandchild", kids[1].Get());
  // With true the children are destroyed within the call: no frame runs before the checks.
  Sundries::ChildClear(&parent->transform, true);
  EXPECT_EQ(parent->transform.childCount(), 0);
  for (const auto& k : kids) EXPECT_FALSE(k.IsAlive());
}

TEST_F(SundriesTest, ChildClearGivesChildrenBackToThePool) {
  auto* parent = eng::SceneObject::Create("Treasures");
  std::vector<eng::Ref<eng::SceneObject>> kids;
  for (const char* name : {"Coin(Clone)", "Coin(Clone)", "Chest(Clone)"})
    kids.emplace_back(eng::SceneObject::Create(name, parent));
  // With false the children stay alive, inactive and parented to the pool object. The pool is
  // keyed by the object's full name, so both coins share the entry "Coin(Clone)" and the chest
  // does not count there.
  Sundries::ChildClear(&parent->transform, false);
  EXPECT_EQ(parent->transform.childCount(), 0);
  ASSERT_TRUE(ObjectPool::objectPool.IsAlive());
  for (const auto& k : kids) {
    ASSERT_TRUE(k.IsAlive());
    EXPECT_EQ(k->parent(), ObjectPool::objectPool.Get());
    EXPECT_FALSE(k->IsActiveSelf());
  }
  ASSERT_NE(ObjectPool::pool.Find("Coin(Clone)"), nullptr);
  EXPECT_EQ(ObjectPool::pool.Find("Coin(Clone)")->size(), 2u);
}

TEST_F(SundriesTest, ChildClearOfNothingDoesNothing) {
  auto* lonely = eng::SceneObject::Create("lonely");
  Sundries::ChildClear(&lonely->transform, true);
  Sundries::ChildClear(&lonely->transform, false);
  Sundries::ChildClear(nullptr, true);
  EXPECT_EQ(lonely->transform.childCount(), 0);
  EXPECT_FALSE(lonely->IsDestroyed());
}

TEST_F(SundriesTest, ChildClearOfListsSkipsDeadAndNullEntries) {
  auto* a = eng::SceneObject::Create("Fx(Clone)");
  auto* b = eng::SceneObject::Create("Fx(Clone)");
  auto* gone = eng::SceneObject::Create("Fx(Clone)");
  std::vector<eng::Ref<eng::SceneObject>> refs{a, gone};
  // The reference in refs stays behind after its object is gone; ChildClear has to skip it instead
  // of pooling it.
  eng::DestroyNow(gone);
  Sundries::ChildClear(refs);
  Sundries::ChildClear(std::vector<eng::Transform*>{&b->transform, nullptr});
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_FALSE(b->IsActiveSelf());
  ASSERT_NE(ObjectPool::pool.Find("Fx(Clone)"), nullptr);
  // Each overload gave back one live object, so the dead and null entries added nothing.
  EXPECT_EQ(ObjectPool::pool.Find("Fx(Clone)")->size(), 2u);
}

TEST_F(SundriesTest, GetAllChildWalksDepthFirstIncludingInactive) {
  auto* root = eng::SceneObject::Create("root");
  auto* a = eng::SceneObject::Create("A", root);
  eng::SceneObject::Create("A1", a)->SetActive(false);
  eng::SceneObject::Create("A2", a);
  auto* b = eng::SceneObject::Create("B", root);
  b->SetActive(false);
  eng::SceneObject::Create("B1", b);
  // GetAllChild puts the starting transform first, then each child followed by its own subtree,
  // active or not.
  EXPECT_EQ(Names(Sundries::GetAllChild(&root->transform)),
            (std::vector<std::string>{"root", "A", "A1", "A2", "B", "B1"}));
  std::vector<eng::Transform*> list{&b->transform};
  // AddAllChild appends to the list without clearing it and leaves out the starting transform.
  // GetAll appends too but includes the start, which is why B appears twice below.
  Sundries::AddAllChild(&a->transform, list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A1", "A2"}));
  Sundries::GetAll(&b->transform, list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A1", "A2", "B", "B1"}));
  EXPECT_TRUE(Sundries::GetAllChild(nullptr).empty());
}

TEST_F(SundriesTest, ApplayTransformCopiesWorldPlacementAndLocalScale) {
  auto* holder = eng::SceneObject::Create("holder");
  // The holder makes local and world values differ: the target's local (1, 0, 0) is doubled to (2,
  // 0, 0), turned by 90 degrees to (0, 2, 0) and moved to the world position (3, 3, 0).
  holder->transform.SetLocalPosition({3, 1, 0});
  holder->transform.SetLocalRotation(eng::Quat::Euler(0, 0, 90));
  holder->transform.SetLocalScale({2, 2, 1});
  auto* target = eng::SceneObject::Create("target", holder);
  target->transform.SetLocalPosition({1, 0, 0});
  target->transform.SetLocalRotation(eng::Quat::Euler(0, 180, 30));
  target->transform.SetLocalScale({-1, 0.5f, 1});
  auto* self = eng::SceneObject::Create("self");
  Sundries::ApplayTransform(&self->transform, &target->transform);
  ExpectNear(self->transform.position(), target->transform.position(), "position");
  // Turned axes are compared instead of quaternions, because q and -q describe the same rotation.
  ExpectNear(self->transform.rotation() * eng::Vec3{1, 0, 0}, target->transform.rotation() * eng::Vec3{1, 0, 0},
             "right");
  ExpectNear(self->transform.rotation() * eng::Vec3{0, 1, 0}, target->transform.rotation() * eng::Vec3{0, 1, 0}, "up");
  // The scale is the target's own local value; the holder's factor 2 must not show up in it.
  EXPECT_EQ(self->transform.localScale, eng::Vec3(-1, 0.5f, 1));
}

TEST_F(SundriesTest, ApplayTransformLerpAndReTransform) {
  auto* self = eng::SceneObject::Create("self");
  auto* target = eng::SceneObject::Create("target");
  target->transform.SetLocalPosition({10, -4, 2});
  target->transform.SetLocalRotation(eng::Quat::Euler(0, 0, 90));
  // Position and rotation have separate factors: 0.5 moves halfway to (5, -2, 1), while 1.0
  // completes the 90 degree turn, so the right axis points up.
  Sundries::ApplayTransformLerp(&self->transform, &target->transform, 0.5f, 1.0f);
  ExpectNear(self->transform.position(), {5, -2, 1}, "halfway");
  ExpectNear(self->transform.rotation() * eng::Vec3{1, 0, 0}, {0, 1, 0}, "turned");
  Sundries::ReTransform(&self->transform);
  EXPECT_EQ(self->transform.localPosition, eng::Vec3(0, 0, 0));
  EXPECT_EQ(self->transform.localRotation, eng::Quat::Identity());
}

struct HexCase {
  const char* hex;
  float r, g, b, a;
};

TEST_F(SundriesTest, HexToColor) {
  // Six digits mean full opacity; digits seven and eight give the alpha, so "80" is 128 / 255.
  // Upper and lower case read alike.
  const HexCase cases[] = {
      {"ff0000", 1, 0, 0, 1},
      {"FF0000FF", 1, 0, 0, 1},
      {"000000ff", 0, 0, 0, 1},
      {"00ff0080", 0, 1, 0, 128 / 255.0f},
      {"ffb425", 1, 180 / 255.0f, 37 / 255.0f, 1},
      {"0998FB", 9 / 255.0f, 152 / 255.0f, 251 / 255.0f, 1},
      {"ff000000aa", 1, 0, 0, 0},  // past eight digits nothing is read
  };
  for (const auto& c : cases) ExpectColor(Sundries::HexToColor(c.hex), c.r, c.g, c.b, c.a, c.hex);
}

TEST_F(SundriesTest, HexToColorSharesOneCacheEntryAcrossCaseAndAlpha) {
  // The cache is static and may hold colours from other tests, so it is emptied before its size is
  // checked. The four spellings below must all end up under the upper-case key with its alpha
  // written out.
  Sundries::colorDic.clear();
  for (const char* hex : {"ab12cd", "AB12CD", "ab12cdff", "Ab12CdFF"})
    ExpectColor(Sundries::HexToColor(hex), 0xab / 255.0f, 0x12 / 255.0f, 0xcd / 255.0f, 1, hex);
  EXPECT_EQ(Sundries::colorDic.size(), 1u);
  EXPECT_EQ(Sundries::colorDic.count("AB12CDFF"), 1u);
}

TEST_F(SundriesTest, HexToColorOfBadTextIsLoggedAndNotCached) {
  Sundries::colorDic.clear();
  for (const char* hex : {"zz0000", "#ff0000", "红色", "", "ff00"}) {
    // Clearing the log for each text proves that this one was reported, not an earlier one. Bad
    // text gives opaque white, and caching it would silence the error on the next call.
    log->Clear();
    ExpectColor(Sundries::HexToColor(hex), 1, 1, 1, 1, hex);
    EXPECT_TRUE(log->HasError("HexToColor")) << hex;
  }
  EXPECT_TRUE(Sundries::colorDic.empty());
}

TEST_F(SundriesTest, ColorToHex) {
  // Channels are scaled by 255 and ties go to the even number. A value above 1 becomes FF; a
  // negative one or NaN becomes 00.
  const struct {
    eng::Color color;
    const char* hex;
  } cases[] = {
      {eng::Color::White(), "FFFFFFFF"},
      {{1, 0, 0, 1}, "FF0000FF"},
      {eng::Color::Clear(), "00000000"},
      {{0.5f, 0.5f / 255.0f, 1.5f / 255.0f, 1}, "800002FF"},  // 127.5 -> 128, 0.5 -> 0, 1.5 -> 2
      {{2, -1, std::nanf(""), 1}, "FF0000FF"},                // out of range clamps
  };
  for (const auto& c : cases) EXPECT_EQ(Sundries::ColorToHex(c.color), c.hex);
}

TEST_F(SundriesTest, EveryByteSurvivesHexToColorAndBack) {
  for (int v = 0; v < 256; ++v) {
    // Eight digits and the terminating zero.
    char hex[9];
    // The factor 7 is odd, so (v * 7) % 256 also takes each byte value once. Over the loop each of
    // the four channels therefore sees all 256 values, mostly paired with different neighbours.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", v, 255 - v, (v * 7) % 256, v);
    EXPECT_EQ(Sundries::ColorToHex(Sundries::HexToColor(hex)), hex);
  }
}

TEST_F(SundriesTest, InitKeepsTheScreenCentre) {
  Sundries::init();
  EXPECT_EQ(Sundries::screenPoint, eng::Vec3(0, 0, 0));
  Sundries::screenSizeSource = [] { return eng::Vec2{1920, 1080}; };
  Sundries::init();
  // The centre is half the size, 1920 / 2 and 1080 / 2, with z at 0. It is stored by init, which
  // has to run again after the size source changes.
  EXPECT_EQ(Sundries::screenPoint, eng::Vec3(960, 540, 0));
}

TEST_F(SundriesTest, ChangeMode) {
  auto* btn = eng::SceneObject::Create("btn");
  auto* a = eng::SceneObject::Create("A", btn);
  auto* b = eng::SceneObject::Create("B", btn);
  // The mode is the name of the child to show; the other one is hidden.
  Sundries::ChangeMode(&btn->transform, "B");
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_TRUE(b->IsActiveSelf());
  Sundries::ChangeMode(&btn->transform, "A");
  EXPECT_TRUE(a->IsActiveSelf());
  EXPECT_FALSE(b->IsActiveSelf());
  eng::DestroyNow(b);
  // "x" matches neither child, so A is hidden too.
  Sundries::ChangeMode(&btn->transform, "x");  // a missing child is left alone
  EXPECT_FALSE(a->IsActiveSelf());
}

TEST_F(SundriesTest, ChangeToVec3AndQua) {
  {
    // Under a decimal-comma locale "1.5" must still read as one number and the comma must stay a
    // separator.
    testing_support::ScopedCommaLocale comma;
    EXPECT_EQ(Sundries::ChangeToVec3("(1.5, -2, 3)"), eng::Vec3(1.5f, -2, 3));
    EXPECT_EQ(Sundries::ChangeToVec3("(0.25,+4,1e2)"), eng::Vec3(0.25f, 4, 100));
    // Text without a vector gives zero quietly; the log check after this block covers it.
    EXPECT_EQ(Sundries::ChangeToVec3("nothing"), eng::Vec3(0, 0, 0));
    EXPECT_EQ(Sundries::ChangeToQua("(0.0, 0.7071, 0.0, 0.7071)"), eng::Quat(0, 0.7071f, 0, 0.7071f));
    // Spaces alone separate the numbers as well.
    EXPECT_EQ(Sundries::ChangeToQua("(0 0 0 1)"), eng::Quat::Identity());
  }
  EXPECT_FALSE(log->HasError("ChangeTo"));
  // Too few numbers, a word in place of a number and an empty field: each is logged and gives
  // zero, with no partly filled vector.
  for (const char* bad : {"(1, 2)", "(1,x,3)", "(1,,3)"}) {
    log->Clear();
    EXPECT_EQ(Sundries::ChangeToVec3(bad), eng::Vec3(0, 0, 0)) << bad;
    EXPECT_TRUE(log->HasError("ChangeToVec3")) << bad;
  }
  // The fallback for a rotation is the identity, not four zeros, which would be no valid rotation.
  EXPECT_EQ(Sundries::ChangeToQua("(1, 2, 3)"), eng::Quat::Identity());
  EXPECT_TRUE(log->HasError("ChangeToQua"));
}

TEST_F(SundriesTest, ArrToObjs) {
  auto* o = eng::SceneObject::Create("o");
  auto* dead = eng::SceneObject::Create("dead");
  auto* c = o->Add<eng::SpriteView>();
  eng::DestroyNow(dead);
  // Output positions match the input, so entries that are no live scene object become null instead
  // of being dropped. The component c gives null even though its owner o is alive.
  const auto out = Sundries::ArrToObjs({o, c, nullptr, dead});
  EXPECT_EQ(out, (std::vector<eng::SceneObject*>{o, nullptr, nullptr, nullptr}));
}

TEST_F(SundriesTest, LerpMove) {
  // The flag starts true, so the long step shows that LerpMove does not clear it; the short step
  // of 2 then does.
  bool isChange = true;
  ExpectNear(Sundries::LerpMove({0, 0, 0}, {10, 0, 0}, 0.5f, isChange, false), {5, 0, 0}, "long step");
  EXPECT_TRUE(isChange);
  ExpectNear(Sundries::LerpMove({0, 0, 0}, {10, 0, 0}, 0.2f, isChange, false), {2, 0, 0}, "short step");
  EXPECT_FALSE(isChange);
  // With the last argument true the factor is multiplied by the frame time: 5 * 0.1 = 0.5, half of
  // the 20 units. The flag is set again first, because the short step left it false.
  eng::Clock::frameDelta = 0.1f;
  isChange = true;
  ExpectNear(Sundries::LerpMove({0, 0, 0}, {0, 20, 0}, 5, isChange, true), {0, 10, 0}, "by frame time");
  EXPECT_TRUE(isChange);
  // A factor of 50 counts as 1, so the move ends on the target and does not overshoot.
  ExpectNear(Sundries::LerpMove({0, 0, 0}, {0, 20, 0}, 50, isChange, false), {0, 20, 0}, "clamped");
}

TEST_F(SundriesTest, SpritesAndTextures) {
  EXPECT_EQ(Sundries::createSprite(nullptr), nullptr);
  auto texture = std::make_shared<eng::Texture>(64, 32);
  auto sprite = Sundries::createSprite(texture);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, texture);
  EXPECT_EQ(sprite->w, 64);
  EXPECT_EQ(sprite->h, 32);
  EXPECT_EQ(sprite->pivot, eng::Vec2(0.5f, 0.5f));

  auto* o = eng::SceneObject::Create("icon");
  o->transform.SetLocalScale({2, -1, 1});
  auto* view = o->Add<eng::SpriteView>();
  // A view without a sprite has no size, and neither has a null view below.
  EXPECT_EQ(Sundries::GetSpriteRendererSize(view), eng::Vec2(0, 0));
  view->sprite = sprite;
  // The size is the sprite's 64 by 32 times the local scale (2, -1). The sign is kept, so a
  // mirrored view reports a negative height.
  EXPECT_EQ(Sundries::GetSpriteRendererSize(view), eng::Vec2(128, -32));
  EXPECT_EQ(Sundries::GetSpriteRendererSize(nullptr), eng::Vec2(0, 0));
}

TEST_F(SundriesTest, ScaleTextureResamplesBilinearlyAndReleasesTheSource) {
  auto source = std::make_shared<eng::Texture>(1, 2);
  source->SetPixel(0, 0, eng::Color::Black());
  source->SetPixel(0, 1, eng::Color::White());
  // The source is passed by reference and released by the call, so the caller's pointer is null
  // afterwards.
  auto scaled = Sundries::ScaleTexture(source, 1, 4);
  EXPECT_EQ(source, nullptr);
  ASSERT_NE(scaled, nullptr);
  ASSERT_EQ(scaled->width(), 1);
  ASSERT_EQ(scaled->height(), 4);
  // Samples are taken at pixel centres: row y reads the source at (y + 0.5) * 2 / 4 - 0.5, that is
  // -0.25, 0.25, 0.75 and 1.25. The ends clamp to black and white; between them 0.25 * 255 = 63.75
  // gives 64 and 191.25 gives 191.
  const int expected[] = {0, 64, 191, 255};
  // With four bytes per pixel and a width of 1, y * 4 is the first channel of row y.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(scaled->image().pixels[static_cast<std::size_t>(y) * 4], expected[y]) << y;
  EXPECT_EQ(scaled->image().pixels[3], 255);

  std::shared_ptr<eng::Texture> none;
  EXPECT_EQ(Sundries::ScaleTexture(none, 4, 4), nullptr);
  auto tiny = std::make_shared<eng::Texture>(2, 2);
  // A negative width counts as 0 and still gives a texture object, not null.
  auto empty = Sundries::ScaleTexture(tiny, -3, 5);
  EXPECT_EQ(empty->width(), 0);
}

TEST(Sundries, Rounding) {
  const struct {
    float f;
    int result;
  } cases[] = {{1, 1},
               {1.2f, 2},
               {0, 0},
               {-2, -2},
               {-1.5f, 0},  // the integer part -1, plus 1 for the fraction
               {2147483648.0f, std::numeric_limits<int>::max()},
               {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(Sundries::Rounding(c.f), c.result) << c.f;
}

TEST_F(SundriesTest, GetRoot) {
  auto* canvas = eng::SceneObject::Create("Canvas");
  auto* window = eng::SceneObject::Create("Window", canvas);
  auto* panel = eng::SceneObject::Create("Panel", window);
  auto* button = eng::SceneObject::Create("Button", panel);
  // The path runs from the named ancestor down to the parent of the given transform, which is left
  // out itself. An unknown name gives the path from the top, and a transform without a parent
  // gives just the quotes.
  EXPECT_EQ(Sundries::GetRoot(&button->transform, "Window"), "'Window/Panel'");
  EXPECT_EQ(Sundries::GetRoot(&button->transform, "Panel"), "'Panel'");
  EXPECT_EQ(Sundries::GetRoot(&button->transform, "Nowhere"), "'Canvas/Window/Panel'");
  EXPECT_EQ(Sundries::GetRoot(&canvas->transform, "Canvas"), "''");
}

// Local time is pinned to UTC so the texts do not depend on the machine.
class LocalTimeUtc : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because setenv below may invalidate the pointer from getenv.
    if (const char* tz = std::getenv("TZ")) previous = tz;
    setenv("TZ", "UTC", 1);
    // The C library takes over the changed TZ here; without the call it could keep using the old
    // zone.
    tzset();
  }
  void TearDown() override {
    if (previous)
      setenv("TZ", previous->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Empty when TZ was not set at all, so TearDown can tell that from a TZ set to an empty text and
  // restore either state.
  std::optional<std::string> previous;
};

TEST_F(LocalTimeUtc, TimeStamps) {
  using namespace std::chrono;
  EXPECT_EQ(Sundries::Change2TimeStamp(system_clock::time_point{}), "0");
  // 2020 began at 1577836800, and the 59 seconds are added to it. The way back shows whole
  // minutes, so 1577836859.9 still reads 00:00.
  EXPECT_EQ(Sundries::Change2TimeStamp(sys_days{year{2020} / 1 / 1} + seconds{59}), "1577836859");
  EXPECT_EQ(Sundries::ChangeStamp2Time(1577836800), "2020/01/01 00:00");
  EXPECT_EQ(Sundries::ChangeStamp2Time(1577836859.9), "2020/01/01 00:00");
  EXPECT_EQ(Sundries::ChangeStamp2Time(1718461800), "2024/06/15 14:30");
  // One second before the epoch belongs to the last minute of 1969; cutting toward zero would show
  // 1970.
  EXPECT_EQ(Sundries::ChangeStamp2Time(-1), "1969/12/31 23:59");
  eng::LogCapture log;
  // NaN and 1e20 have no calendar date: each gives an empty text and one log entry, hence the
  // count of 2.
  EXPECT_EQ(Sundries::ChangeStamp2Time(std::nan("")), "");
  EXPECT_EQ(Sundries::ChangeStamp2Time(1e20), "");
  EXPECT_EQ(log.Count("ChangeStamp2Time"), 2);
}

}  // namespace
