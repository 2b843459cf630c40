/*
 * Checks what the UI draws and how much work it does for it. Tests build a canvas tree through the
 * world fixture, and Draw runs a frame and renders it into a recorder, whose calls then show
 * geometry, texture coordinates, colours, clips, batching and order. Other tests compare the UI's
 * work counters before and after a change, to prove that only the affected layouts, meshes or
 * batches were redone. Screen positions are in a 1280 x 720 view with y down, while rect positions
 * have y up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/templates.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_clip.hpp"
#include "engine/ui/ui_counters.hpp"
#include "engine/ui/ui_group_alpha.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "engine/ui/ui_scroll.hpp"
#include "tests/engine/ui/recording_renderer.hpp"
#include "tests/support/ui_world.hpp"

namespace {

using eng::Vec2;
using testing_support::Centred;

class UiDrawTest : public testing_support::UiWorld {
 protected:
  /// Runs a frame, then draws it again into the recorder (the canvas pass has nothing new to do).
  const std::vector<ui_test::RecordingRenderer::Call>& Draw() {
    Frames(1);
    eng::UiSystem::Update();
    eng::RenderSystem::Render(recorder);
    // The next Draw refills this same list, so references into it, such as one call's vertices,
    // hold only until then.
    return recorder.calls;
  }
  eng::RectF Bounds() const {
    // Starts inside out so that the first vertex sets both corners. With nothing drawn it stays
    // that way, so the result means something only after a draw. Clips are not applied: a cropped
    // image gives its full bounds.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const auto& c : recorder.calls)
      for (int i : c.indices) {
        Vec2 p = c.vertices[static_cast<std::size_t>(i)].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
    return eng::RectF::FromMinMax(lo, hi);
  }
  ui_test::RecordingRenderer recorder;
};

// Allows a thousandth of a pixel for float rounding in the transforms.
void ExpectRect(const eng::RectF& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.xMin(), x0, 1e-3f);
  EXPECT_NEAR(r.yMin(), y0, 1e-3f);
  EXPECT_NEAR(r.xMax(), x1, 1e-3f);
  EXPECT_NEAR(r.yMax(), y1, 1e-3f);
}

struct FillCase {
  const char* name;
  eng::FillMethod method;
  // Read by method: for a horizontal bar 0 is left and 1 right, for a vertical one 0 is bottom and
  // 1 top, and for a ring 0 to 3 are bottom, right, top and left.
  int origin;
  bool clockwise;
  float amount;
  double area;           // of the 100 x 100 image at the screen centre
  float x0, y0, x1, y1;  // screen bounds (y down)
};

// Area and bounds are both needed. Three quarters of a ring from the left lacks only the bottom
// left quadrant, so its bounds equal those of a full ring and just the area, 7500 against 10000,
// tells them apart. An eighth clockwise from the right is the triangle between the centre, the
// middle of the right side and the bottom right corner: 50 * 50 / 2 = 1250.
TEST_F(UiDrawTest, FillsCropBarsAndSweepRings) {
  using M = eng::FillMethod;
  const FillCase cases[] = {
      {"left to right, a quarter", M::Horizontal, 0, true, 0.25f, 2500, 590, 310, 615, 410},
      {"right to left, a quarter", M::Horizontal, 1, true, 0.25f, 2500, 665, 310, 690, 410},
      {"bottom up, half", M::Vertical, 0, true, 0.5f, 5000, 590, 360, 690, 410},
      {"top down, half", M::Vertical, 1, true, 0.5f, 5000, 590, 310, 690, 360},
      {"full bar", M::Horizontal, 0, true, 1, 10000, 590, 310, 690, 410},
      {"ring: a quarter clockwise from the bottom", M::Radial360, 0, true, 0.25f, 2500, 590, 360, 640, 410},
      {"ring: half anticlockwise from the top", M::Radial360, 2, false, 0.5f, 5000, 590, 310, 640, 410},
      {"ring: an eighth clockwise from the right", M::Radial360, 1, true, 0.125f, 1250, 640, 360, 690, 410},
      {"ring: full", M::Radial360, 0, true, 1, 10000, 590, 310, 690, 410},
      {"ring: three quarters from the left", M::Radial360, 3, true, 0.75f, 7500, 590, 310, 690, 410},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* canvas = MakeCanvas("Canvas");
    auto* image = MakeImage("Bar", canvas->sceneObject(), Centred({100, 100}));
    image->SetType(eng::ImageType::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    Draw();
    EXPECT_NEAR(recorder.Area(), c.area, 0.5);
    ExpectRect(Bounds(), c.x0, c.y0, c.x1, c.y1);
    // The recorder would otherwise also see the images of earlier cases and add up their areas.
    eng::Scene::ResetAll();
  }
}

TEST_F(UiDrawTest, AnEmptyFillDrawsNothingAndAFillCropsTheSpriteAlike) {
  auto* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("Bar", canvas->sceneObject(), Centred({100, 20}));
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->texture = std::make_shared<eng::Texture>(8, 4);
  // Starting at 4 of 8 pixels, the sprite covers u 0.5..1. A crop that forgot this offset would
  // give a different largest u.
  sprite->x = 4;  // the right half of the texture
  sprite->w = 4;
  sprite->h = 4;
  image->SetSprite(sprite);
  image->SetType(eng::ImageType::Filled);
  image->SetFillAmount(0);
  // No draw call at all, rather than a quad without area.
  EXPECT_TRUE(Draw().empty());
  // Half of u 0.5..1, filled from the left, ends at 0.75.
  image->SetFillAmount(0.5f);
  ASSERT_EQ(Draw().size(), 1u);
  float uMax = 0;
  for (const auto& v : recorder.calls[0].vertices) uMax = std::max(uMax, v.uv.x);
  EXPECT_FLOAT_EQ(uMax, 0.75f) << "half of the sprite's part of the texture";
  EXPECT_EQ(recorder.calls[0].texture, sprite->texture.get());
  // NaN fails every ordered comparison, so a plain range check can let it through. The stored
  // value is read back to show that it became 0.
  image->SetFillAmount(std::nanf(""));
  EXPECT_EQ(image->fillAmount(), 0) << "NaN counts as empty";
}

TEST_F(UiDrawTest, ACoverImageKeepsTheSpritesAspectAndCropsTheLongSide) {
  auto* canvas = MakeCanvas("Canvas");
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->texture = std::make_shared<eng::Texture>(16, 9);
  sprite->w = 16;
  sprite->h = 9;
  struct Case {
    Vec2 size;
    float u0, u1, v0, v1;
  };
  // The sprite is scaled to cover the rect and the overhang is cut equally on both sides. At 200 x
  // 90 the scale is 200 / 16 = 12.5, making it 112.5 tall, of which 90 or 0.8 shows: v 0.1..0.9.
  // At 90 x 90 the scale is 10, making it 160 wide, of which 0.5625 shows: u 0.21875..0.78125.
  const Case cases[] = {
      {{160, 90}, 0, 1, 0, 1},               // the sprite's own shape: all of it
      {{200, 90}, 0, 1, 0.1f, 0.9f},         // wider (20:9): top and bottom cropped
      {{90, 90}, 0.21875f, 0.78125f, 0, 1},  // square: the sides cropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.x);
    auto* image = MakeImage("Backdrop", canvas->sceneObject(), Centred(c.size));
    image->SetSprite(sprite);
    image->SetCover(true);
    ASSERT_EQ(Draw().size(), 1u);
    // Inside out, so that the first vertex sets each limit.
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (const auto& v : recorder.calls[0].vertices) {
      u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
      v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
    }
    EXPECT_NEAR(u0, c.u0, 1e-4f);
    EXPECT_NEAR(u1, c.u1, 1e-4f);
    EXPECT_NEAR(v0, c.v0, 1e-4f);
    EXPECT_NEAR(v1, c.v1, 1e-4f);
    // The quad still fills the whole rect; the cropping is done in the texture coordinates alone.
    ExpectRect(Bounds(), 640 - c.size.x / 2, 360 - c.size.y / 2, 640 + c.size.x / 2, 360 + c.size.y / 2);
    // Gone at once, so the next case's single call holds only its own image. The canvas stays for
    // all of them.
    eng::DestroyNow(image->sceneObject());
  }
}

TEST_F(UiDrawTest, GroupAlphaMultipliesDownTheTreeAndZeroSkipsTheSubtree) {
  auto* canvas = MakeCanvas("Canvas");
  auto* outer = MakeImage("Outer", canvas->sceneObject(), Centred({300, 300}));
  auto* inner = MakeImage("Inner", outer->sceneObject(), Centred({100, 100}));
  inner->SetColor({1, 0, 0, 0.8f});
  auto* g1 = outer->sceneObject()->Add<eng::UiGroupAlpha>();
  auto* g2 = inner->sceneObject()->Add<eng::UiGroupAlpha>();
  g1->alpha = 0.5f;
  g2->alpha = 0.5f;
  ASSERT_EQ(Draw().size(), 1u) << "one batch: same texture, no clip";
  const auto& v = recorder.calls[0].vertices;
  // Four vertices per image, parent first: 0 to 3 are Outer and 4 to 7 Inner.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_FLOAT_EQ(v[0].color.a, 0.5f);
  // Its own 0.8 times both groups, 0.5 * 0.5, gives 0.2.
  EXPECT_FLOAT_EQ(v[4].color.a, 0.8f * 0.25f);
  g1->alpha = 0;
  // Inner goes too, although its own group is still at 0.5.
  EXPECT_TRUE(Draw().empty());
  g1->alpha = 2;  // held at 1
  Draw();
  // Read through the recorder again, because v referred to a call of an earlier draw.
  EXPECT_FLOAT_EQ(recorder.calls[0].vertices[0].color.a, 1);
}

// The orders are chosen to mislead: the sprite has the highest and is drawn first, the overlay has
// the lowest and is drawn last. Sorting orders decide only between the two camera canvases, where
// 50 comes before 100.
TEST_F(UiDrawTest, CameraCanvasesDrawAfterTheWorldAndOverlaysAfterTheScreenEffects) {
  auto* cam = eng::SceneObject::Create("Cam")->Add<eng::Camera>();
  cam->transform().SetLocalPosition({50, 20, -10});  // a moved camera must not move its canvas on screen
  eng::SceneObject::Create("Sprite")->Add<eng::SpriteView>()->sortingOrder = 30000;
  auto* overlay = MakeCanvas("Overlay", -5);
  MakeImage("O", overlay->sceneObject(), Centred({10, 10}));
  auto* world = MakeCanvas("World", 100);
  world->renderMode = eng::CanvasRenderMode::Camera;
  MakeImage("W", world->sceneObject(), Centred({20, 20}));
  auto* world2 = MakeCanvas("World2", 50);
  world2->renderMode = eng::CanvasRenderMode::Camera;
  MakeImage("W2", world2->sceneObject(), Centred({30, 30}));
  const auto& calls = Draw();
  ASSERT_EQ(calls.size(), 4u);
  // Vertices 0 and 1 are the ends of the bottom edge. The images are 10, 20 and 30 wide, so the
  // width tells which one a call drew.
  auto width = [](const ui_test::RecordingRenderer::Call& c) {
    return c.vertices[1].position.x - c.vertices[0].position.x;
  };
  EXPECT_FALSE(calls[0].overlay) << "the world's sprite first, whatever its order";
  EXPECT_FLOAT_EQ(width(calls[1]), 30);
  EXPECT_FALSE(calls[1].overlay);
  EXPECT_FLOAT_EQ(width(calls[2]), 20);
  EXPECT_FALSE(calls[2].overlay);
  EXPECT_FLOAT_EQ(width(calls[3]), 10);
  EXPECT_TRUE(calls[3].overlay);
  // 640 - 10, as if the camera had never moved.
  EXPECT_FLOAT_EQ(calls[2].vertices[0].position.x, 630) << "centred on the screen";
  // The camera canvas lives in world units around the camera.
  eng::Vec3 corners[4];
  eng::Scene::FindByName("W")->Get<eng::UiRect>()->GetWorldCorners(corners);
  float ppu = cam->PixelsPerUnit(1280, 720);
  // Corner 0 is the bottom left. The image is 20 pixels wide and high, so the corner is 10 pixels,
  // or 10 / ppu world units, left of and below the camera at (50, 20).
  EXPECT_NEAR(corners[0].x, 50 - 10 / ppu, 1e-4f);
  EXPECT_NEAR(corners[0].y, 20 - 10 / ppu, 1e-4f);
}

TEST_F(UiDrawTest, AWorldCanvasSitsWhereItsTransformPutsItAndFollowsTheCamera) {
  auto* cam = eng::SceneObject::Create("Cam")->Add<eng::Camera>();
  cam->transform().SetLocalPosition({50, 20, -10});
  const float ppu = cam->PixelsPerUnit(1280, 720);
  // A label's holder on a world object: 100 canvas units make one world unit.
  auto* holder = eng::SceneObject::Create("Pickup");
  holder->transform.SetLocalPosition({52, 21, 0});
  auto* label = MakeCanvas("Price", 0, holder);
  label->overrideSorting = false;
  label->renderMode = eng::CanvasRenderMode::World;
  // Half a unit below its holder: 21 - 0.5 = 20.5, the centre expected in the first step.
  label->transform().SetLocalPosition({0, -0.5f, 0});
  label->transform().SetLocalScale({0.01f, 0.01f, 1});
  label->sceneObject()->Get<eng::UiRect>()->SetSizeDelta({200, 50});
  // Stretched over the whole canvas, so the drawn bounds are the canvas's own.
  MakeImage("Back", label->sceneObject(), {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {}});
  ASSERT_TRUE(label->IsRootCanvas());
  EXPECT_EQ(label->DrawingCamera(), cam);
  // One canvas unit is 0.01 world units, and a world unit is ppu pixels.
  EXPECT_FLOAT_EQ(label->ScaleFactor(), ppu * 0.01f);

  struct Step {
    const char* what;
    std::function<void()> change;
    float centreX, centreY;  // world
  };
  const Step steps[] = {
      {"as placed", [] {}, 52, 20.5f},
      {"its object moved",
       [&] {
         holder->transform.SetLocalPosition({49, 18, 0});
       },
       49, 17.5f},
      {"the camera moved",
       [&] {
         cam->transform().SetLocalPosition({45, 16, -10});
       },
       49, 17.5f},
  };
  std::uint64_t builds = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    const auto& calls = Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].overlay) << "drawn by the camera with the world";
    // Worked out after the change, so it follows the camera too. In the last step the world
    // position stays and only this screen point moves.
    const eng::Vec2 centre = cam->WorldToScreen({s.centreX, s.centreY, 0}, 1280, 720);
    // 200 x 50 canvas units at 0.01 are 2 x 0.5 world units, which is ppu to each side and a
    // quarter of it up and down.
    ExpectRect(Bounds(), centre.x - ppu, centre.y - ppu * 0.25f, centre.x + ppu, centre.y + ppu * 0.25f);
    // The first step has to build the mesh, so its count is the one the later steps must keep.
    // Comparing addresses works because the loop takes the steps by reference.
    if (&s == steps) builds = eng::UiWork().meshBuilds;
    EXPECT_EQ(eng::UiWork().meshBuilds, builds) << "moving re-places the draw list, it rebuilds no mesh";
  }
  // The rect is its own: the screen size does not drive it.
  EXPECT_EQ(label->sceneObject()->Get<eng::UiRect>()->size(), (Vec2{200, 50}));
  EXPECT_EQ(label->transform().localPosition, (eng::Vec3{0, -0.5f, 0}));
  // Made from a template under a scaled holder, it keeps the place and scale it was given there.
  auto t = eng::Templates::Parse(R"({"name": "Holder", "scale": [0.5, 0.5, 1], "children": [{"name": "Tag",
      "position": [0, 2, 0], "scale": [0.02, 0.02, 1], "components": [{"type": "UiRect", "fields": {"sizeDelta":
      [100, 20]}}, {"type": "Canvas", "fields": {"renderMode": "World"}}, {"type": "UiImage"}]}]})",
                                 "holder");
  ASSERT_NE(t, nullptr);
  eng::SceneObject* made = eng::Templates::Clone(*t->root, nullptr);
  // A frame has to run first, since it is the canvas layout that could overwrite the place and
  // scale.
  Frames(1);
  // The template's own numbers: the holder's scale of 0.5 is neither multiplied in nor divided
  // out.
  EXPECT_EQ(made->transform.Find("Tag")->localScale, (eng::Vec3{0.02f, 0.02f, 1}));
  EXPECT_EQ(made->transform.Find("Tag")->localPosition, (eng::Vec3{0, 2, 0}));
}

TEST_F(UiDrawTest, AScrollViewClipsItsContentAndCullsWhatIsOutside) {
  auto* canvas = MakeCanvas("Canvas");
  auto* view = MakeImage("View", canvas->sceneObject(), Centred({200, 100}));
  auto* scroll = view->sceneObject()->Add<eng::UiScroll>();
  auto* content = MakeRect("Content", view->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 400}, {}});
  scroll->content = content;
  // Hangs 60 below the view's top, at y 370..450, so the view's lower edge at 410 runs through it.
  MakeImage("Part", content->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 80}, {0, -60}});
  // At y 610..660, wholly below the view.
  MakeImage("Out", content->sceneObject(), {{0, 1}, {0, 1}, {0, 1}, {200, 50}, {0, -300}});
  const auto& calls = Draw();
  ASSERT_EQ(calls.size(), 2u) << "the view, then the part inside it; the rest is culled";
  // The scroll clips its content, not the image on its own object.
  EXPECT_FALSE(calls[0].clip.has_value());
  ASSERT_TRUE(calls[1].clip.has_value());
  // Left, top, width and height: 640 - 100 = 540 and 360 - 50 = 310.
  EXPECT_EQ(*calls[1].clip, (eng::ClipRect{540, 310, 200, 100}));
  // One whole quad. The part below the edge is left to the renderer's clip, not cut out of the
  // mesh.
  EXPECT_EQ(calls[1].vertices.size(), 4u);
}

// A map view: a clip crops what lies across its edge and culls what lies wholly outside,
// whatever the children's positions, and never moves them.
TEST_F(UiDrawTest, AClipCropsAndCullsItsChildrenWithoutMovingThem) {
  auto* canvas = MakeCanvas("Canvas");
  // A bare rect draws nothing, so the calls come from the children alone.
  auto* view = MakeRect("View", canvas->sceneObject(), Centred({200, 100}));
  view->sceneObject()->Add<eng::UiClip>();
  // Centred on x 760 it covers 710..810, and the view ends at 740.
  auto* across = MakeImage("Across", view->sceneObject(), Centred({100, 40}, {120, 0}));
  MakeImage("Out", view->sceneObject(), Centred({50, 50}, {0, -300}));
  const auto& calls = Draw();
  ASSERT_EQ(calls.size(), 1u) << "the image across the edge; the one outside is culled";
  ASSERT_TRUE(calls[0].clip.has_value());
  EXPECT_EQ(*calls[0].clip, (eng::ClipRect{540, 310, 200, 100}));
  // The full image, past the edge at 740: the clip crops it when it is drawn and the geometry
  // stays whole.
  ExpectRect(Bounds(), 710, 340, 810, 380);
  EXPECT_EQ(across->rect()->anchoredPosition(), (Vec2{120, 0})) << "no scrolling: the child stays where it was put";

  view->sceneObject()->Get<eng::UiClip>()->SetEnabled(false);
  // With the clip off, the image 300 below the centre is no longer culled, and nothing separates
  // the two any more.
  EXPECT_EQ(Draw().size(), 1u) << "both images in one batch, unclipped";
  EXPECT_FALSE(recorder.calls[0].clip.has_value());
}

// A turned image draws its quad turned about its pivot (hit-testing it turned is in
// raycast_test.cpp).
TEST_F(UiDrawTest, ARotatedImageDrawsTurnedAboutItsPivot) {
  auto* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("Turned", canvas->sceneObject(), Centred({200, 20}));
  image->transform().SetLocalEulerAngles({0, 0, 90});
  const auto& calls = Draw();
  ASSERT_EQ(calls.size(), 1u);
  // 200 x 20 has become 20 x 200 about the same centre.
  ExpectRect(Bounds(), 630, 260, 650, 460);
  // Bottom left of the rect (-100, -10) turned a quarter left lands at (10, -100): right of the
  // centre and below it on the screen (y down).
  const eng::Vec2 bottomLeft = calls[0].vertices[0].position;
  EXPECT_NEAR(bottomLeft.x, 650, 1e-3f);
  EXPECT_NEAR(bottomLeft.y, 460, 1e-3f);
}

// "_GameTime" with "_ScrollSpeed" repeats the sprite up the image and moves it with the time;
// each new time rebuilds the mesh, the same time does not.
TEST_F(UiDrawTest, AScrollingMaterialRepeatsTheSpriteAndMovesItWithTheGameTime) {
  auto* canvas = MakeCanvas("Canvas");
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->texture = std::make_shared<eng::Texture>(10, 20);
  sprite->w = 10;
  sprite->h = 20;
  auto* line = MakeImage("Line", canvas->sceneObject(), Centred({10, 50}));
  line->SetSprite(sprite);
  eng::Material m;
  m.SetFloat(eng::Material::kScrollSpeed, 0.5f);
  m.SetFloat(eng::Material::kGameTime, 0);
  line->material = m;
  // The v coordinates of every quad from the bottom of the image up, as (bottom v, top v).
  auto strips = [&] {
    // Sorted by place, so the checks do not depend on the order in which the mesh adds its strips.
    std::vector<std::pair<float, std::pair<float, float>>> quads;  // screen y of the bottom edge first
    const auto& v = Draw().at(0).vertices;
    // Of a quad's four vertices, the first is on the bottom edge and the fourth on the top edge.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) quads.push_back({v[i].position.y, {v[i].uv.y, v[i + 3].uv.y}});
    // Screen y grows downwards, so the largest y is the lowest strip.
    std::sort(quads.begin(), quads.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::pair<float, float>> out;
    out.reserve(quads.size());
    for (const auto& q : quads) out.push_back(q.second);
    return out;
  };
  // Tiles 20 high (the sprite's aspect on a rect 10 wide): 50 = 20 + 20 + 10.
  auto atZero = strips();
  ASSERT_EQ(atZero.size(), 3u);
  // In the texture v grows downwards. The top strip is 10 of a tile's 20 high, so it runs from v
  // 1, the sprite's bottom, to 0.5.
  EXPECT_NEAR(atZero[2].first, 1, 1e-5f);
  EXPECT_NEAR(atZero[2].second, 0.5f, 1e-5f) << "the top strip shows the lower half of the sprite";
  const std::uint64_t builds = eng::UiWork().meshBuilds;
  Draw();
  EXPECT_EQ(eng::UiWork().meshBuilds, builds) << "the same time builds nothing";

  // Time 0.5 at speed 0.5 is 0.25 of a tile, or 5 pixels: 50 = 5 + 20 + 20 + 5.
  line->material->SetFloat(eng::Material::kGameTime, 0.5f);  // a quarter tile up
  auto moved = strips();
  ASSERT_EQ(moved.size(), 4u) << "a quarter tile at the bottom, two whole ones, a quarter at the top";
  EXPECT_NEAR(moved[0].first, 0.25f, 1e-5f) << "the bottom strip starts three quarters into the sprite";
  EXPECT_NEAR(moved[0].second, 0, 1e-5f);
  // One build, although Draw updates the UI a second time after its frame: that update sees the
  // same time.
  EXPECT_EQ(eng::UiWork().meshBuilds, builds + 1);

  line->material->SetFloat(eng::Material::kScrollSpeed, 0);
  EXPECT_EQ(strips().size(), 1u) << "no speed: the sprite stretched over the rect";
}

// Joining saves a draw call but moves the last image ahead of the other one. That cannot be seen
// while they are apart. When they overlap it would put the last image underneath, so a third call
// is needed.
TEST_F(UiDrawTest, ADrawJoinsAnEarlierBatchOfItsTextureOnlyWhenNothingBetweenOverlapsIt) {
  struct Case {
    const char* name;
    float otherX;                   // where the image of the other texture sits; the last image is at x = 100
    std::vector<int> callTextures;  // 0: the first texture, 1: the other
  };
  // The images are 20 wide. The last covers 90..110 from the centre. The other covers -210..-190
  // when apart and 80..100 when overlapping.
  const Case cases[] = {
      {"apart: the last image joins the first", -200, {0, 1}},
      {"overlapping: the order stays", 90, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* canvas = MakeCanvas("Canvas");
    std::shared_ptr<eng::Sprite> sprites[2];
    for (auto& s : sprites) {
      s = std::make_shared<eng::Sprite>();
      s->texture = std::make_shared<eng::Texture>(4, 4);
      s->w = s->h = 4;
    }
    MakeImage("First", canvas->sceneObject(), Centred({20, 20}, {-100, 0}))->SetSprite(sprites[0]);
    MakeImage("Other", canvas->sceneObject(), Centred({20, 20}, {c.otherX, 0}))->SetSprite(sprites[1]);
    MakeImage("Last", canvas->sceneObject(), Centred({20, 20}, {100, 0}))->SetSprite(sprites[0]);
    const auto& calls = Draw();
    ASSERT_EQ(calls.size(), c.callTextures.size());
    for (std::size_t i = 0; i < calls.size(); ++i)
      EXPECT_EQ(calls[i].texture, sprites[c.callTextures[i]]->texture.get()) << "call " << i;
    // Within a joined call the first image still draws first.
    const auto& first = calls[0];
    ASSERT_FALSE(first.indices.empty());
    // With two calls, the first holds both images of the shared texture: its first index belongs
    // to the one at -100 and its last to the one at 100.
    if (calls.size() == 2) {
      EXPECT_LT(first.vertices[static_cast<std::size_t>(first.indices.front())].position.x,
                first.vertices[static_cast<std::size_t>(first.indices.back())].position.x);
    }
    // Three images of 20 x 20. Overlaps count in full, so a lost or doubled image would show.
    EXPECT_NEAR(recorder.Area(), 3 * 400, 0.5) << "every image drawn once";
    eng::Scene::ResetAll();
  }
}

// The three images share one place and look, so a change in the number of calls comes from the
// material alone. The middle one has it, so its neighbours can no longer be drawn together.
TEST_F(UiDrawTest, AMaterialDrawsItsExtraPassesOnTheGraphicOnly) {
  auto* canvas = MakeCanvas("Canvas");
  MakeImage("Plain", canvas->sceneObject(), Centred({10, 10}));
  auto* flashing = MakeImage("Flash", canvas->sceneObject(), Centred({10, 10}));
  MakeImage("After", canvas->sceneObject(), Centred({10, 10}));
  EXPECT_EQ(Draw().size(), 1u) << "three flat images in one batch";
  eng::Material m;
  m.SetFloat(eng::Material::kHitEffectBlend, 1);
  flashing->material = m;
  EXPECT_EQ(Draw().size(), 4u) << "plain, the material image and its white flash, plain";
  flashing->material->SetFloat(eng::Material::kHitEffectBlend, 0);
  // Only the flash pass goes. The image still has a material and so stays out of its neighbours'
  // batch.
  EXPECT_EQ(Draw().size(), 3u) << "read as drawn: no flash any more, no rebuild needed";
}

TEST_F(UiDrawTest, AnUnchangedCanvasLaysOutAndBuildsNothing) {
  auto* canvas = MakeCanvas("Canvas");
  // Stretched with a margin, so this rect changes size with the screen, while the children keep
  // fixed sizes.
  auto* panel = MakeImage("Panel", canvas->sceneObject(), {{0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {}});
  std::vector<eng::UiImage*> icons;
  icons.reserve(10);
  for (int i = 0; i < 10; ++i)
    icons.push_back(MakeImage("Icon", panel->sceneObject(), Centred({20, 20}, {i * 30.0f, 0})));
  // Its own texture keeps it out of the batch of panel and icons, which makes the second draw call
  // a frame.
  auto* raw = MakeRect("Raw", panel->sceneObject(), Centred({64, 64}))->sceneObject()->Add<eng::UiRawImage>();
  raw->SetTexture(std::make_shared<eng::Texture>(2, 2));
  // Lets the first layouts and builds finish, so the counters then show only repeated work.
  Frames(2);
  // A copy of the counters, since auto drops a reference, so it stays while they go on counting.
  auto before = eng::UiWork();
  Frames(5);
  EXPECT_EQ(eng::UiWork().rectLayouts, before.rectLayouts);
  EXPECT_EQ(eng::UiWork().meshBuilds, before.meshBuilds);
  EXPECT_EQ(eng::UiWork().batchBuilds, before.batchBuilds);
  EXPECT_EQ(eng::UiWork().drawCalls - before.drawCalls, 5u * 2) << "two batches a frame, replayed";

  // Moving one icon re-places the draw list but rebuilds no mesh.
  before = eng::UiWork();
  icons[3]->transform().SetLocalPosition({icons[3]->transform().localPosition.x,
                                          icons[3]->transform().localPosition.y + 5,
                                          icons[3]->transform().localPosition.z});
  Frames(1);
  EXPECT_EQ(eng::UiWork().meshBuilds, before.meshBuilds);
  EXPECT_EQ(eng::UiWork().batchBuilds - before.batchBuilds, 1u);
  EXPECT_EQ(eng::UiWork().rectLayouts - before.rectLayouts, 1u) << "the moved rect takes its new place";

  // A colour change rebuilds that one mesh.
  before = eng::UiWork();
  icons[5]->SetColor({0, 1, 0, 1});
  Frames(1);
  EXPECT_EQ(eng::UiWork().meshBuilds - before.meshBuilds, 1u);
  // Colour has no effect on any rect.
  EXPECT_EQ(eng::UiWork().rectLayouts, before.rectLayouts);

  // A new screen size lays out the stretched panel and re-places its point-anchored children.
  before = eng::UiWork();
  eng::Screen::SetSize(1920, 1080);
  eng::UiSystem::Update();
  EXPECT_EQ(eng::UiWork().meshBuilds - before.meshBuilds, 1u) << "only the panel changed size";
  // 1 canvas + 1 panel + 10 icons + 1 raw image.
  EXPECT_EQ(eng::UiWork().rectLayouts - before.rectLayouts, 13u) << "canvas, panel and its 11 children";
  before = eng::UiWork();
  // A second update at the same size shows that the new layout has settled.
  eng::UiSystem::Update();
  EXPECT_EQ(eng::UiWork().rectLayouts, before.rectLayouts);
}

// Throws from its first mesh build, as a label whose font is not ready might.
class Flaky : public eng::UiGraphic {
 public:
  int calls = 0;
  void BuildMesh(eng::UiMesh& mesh, const eng::UiMeshContext& ctx) override {
    // Throws before anything is added, so the failed build leaves no vertices of its own in the
    // mesh.
    if (++calls == 1) throw std::runtime_error("not ready");
    mesh.AddRect(ctx.rect.min(), ctx.rect.max(), {0, 0, 1, 1}, color());
  }
};

TEST_F(UiDrawTest, AGraphicThatThrowsIsLoggedOnceAndTriedAgainNextFrame) {
  auto* canvas = MakeCanvas("Canvas");
  auto* flaky = MakeRect("Flaky", canvas->sceneObject(), Centred({10, 10}))->sceneObject()->Add<Flaky>();
  MakeImage("Neighbour", canvas->sceneObject(), Centred({10, 10}, {50, 0}));
  EXPECT_EQ(Draw().size(), 1u) << "the neighbour still draws";
  EXPECT_EQ(log->Count("BuildMesh of"), 1);
  EXPECT_EQ(Draw().size(), 1u) << "drawn once the build works";
  // Two quads in one call: the graphic now draws along with its neighbour.
  EXPECT_EQ(recorder.calls[0].vertices.size(), 8u);
  // One failed build and one that worked, whose mesh is then kept.
  EXPECT_EQ(flaky->calls, 2);
}

}  // namespace

TEST_F(UiDrawTest, AGraphicComingInBuildsItsOwnMeshWhereAGoneOneLeftItsStorage) {
  // Pooled UI leaves the tree and another element comes in on the storage it left: the newcomer
  // has the same size, place and mesh version, and must still draw its own colour.
  auto* canvas = MakeCanvas("Canvas");
  auto* gone = MakeImage("Gone", canvas->sceneObject(), Centred({40, 40}));
  gone->SetColor({1, 0, 0, 1});
  // Drawn once, so that there is a built red mesh to be left behind.
  Draw();
  gone->sceneObject()->SetActive(false);
  // This draw takes Gone out before the newcomer arrives. Adding Comer first would have both in
  // the tree and leave no storage to take over.
  Draw();
  auto* comer = MakeImage("Comer", canvas->sceneObject(), Centred({40, 40}));
  comer->SetColor({0, 1, 0, 1});
  const auto& calls = Draw();
  ASSERT_EQ(calls.size(), 1u);
  // On an empty call the loop below would check nothing and pass.
  ASSERT_FALSE(calls[0].vertices.empty());
  // Gone's red has green at 0, so a single vertex kept from it fails here.
  for (const eng::Vertex& v : calls[0].vertices) EXPECT_EQ(v.color.g, 1.0f);
}
