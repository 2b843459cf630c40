// The tile map and sprite views keep last frame's screen vertices while nothing they were made
// from changed. After any change the kept view must draw exactly what a new view draws.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/render/tile_map.hpp"
#include "engine/render/tile_map_view.hpp"
#include "tests/engine/render/recording_renderer.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using KeptVerticesTest = testing_support::HeadlessWorld;

// Compares bit patterns, so 0 and -0 differ and a NaN equals the same NaN, neither of which holds
// for ==.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Every vertex of every call equal to the last bit.
void ExpectSameCalls(const render_test::RecordingRenderer& kept, const render_test::RecordingRenderer& fresh,
                     const char* change) {
  // The counts are asserted before the loops because both lists are indexed together. A failed
  // assertion leaves only this helper, so the calling test goes on to its next change.
  ASSERT_EQ(kept.calls.size(), fresh.calls.size()) << change;
  for (std::size_t c = 0; c < kept.calls.size(); ++c) {
    EXPECT_EQ(kept.calls[c].texture, fresh.calls[c].texture) << change;
    ASSERT_EQ(kept.calls[c].vertices.size(), fresh.calls[c].vertices.size()) << change;
    for (std::size_t i = 0; i < kept.calls[c].vertices.size(); ++i) {
      const eng::Vertex& a = kept.calls[c].vertices[i];
      const eng::Vertex& b = fresh.calls[c].vertices[i];
      ASSERT_TRUE(Same(a.position.x, b.position.x) && Same(a.position.y, b.position.y) && Same(a.uv.x, b.uv.x) &&
                  Same(a.uv.y, b.uv.y) && Same(a.color.r, b.color.r) && Same(a.color.g, b.color.g) &&
                  Same(a.color.b, b.color.b) && Same(a.color.a, b.color.a))
          << change << ": call " << c << " vertex " << i;
    }
  }
}

// One step of a test: apply alters the live scene through captured references, and name labels the
// failures. Steps are not undone, so each one builds on those before it and their order matters.
struct Change {
  const char* name;
  std::function<void()> apply;
};

// The texture size and the region taken from it are given separately, so a test can later shift or
// resize the region on the same sprite object.
std::shared_ptr<eng::Sprite> Sheet(int texW, int texH, int x, int y, int w, int h) {
  auto s = std::make_shared<eng::Sprite>();
  s->texture = std::make_shared<eng::Texture>(texW, texH);
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
  return s;
}

// One view lives through all the changes and may reuse its vertices, while a second view is
// created after each change and has nothing to reuse. Both draw the same map on the same object,
// so a difference means the kept view missed a change.
TEST_F(KeptVerticesTest, TileMapViewDrawsWhatANewViewDrawsAfterEachChange) {
  auto* camObj = eng::SceneObject::Create("Camera");
  auto* camera = camObj->Add<eng::Camera>();
  camera->orthographicSize = 4;
  auto* room = eng::SceneObject::Create("Room");
  auto* o = eng::SceneObject::Create("Map");
  o->transform.SetParent(&room->transform);
  auto* map = o->Add<eng::TileMap>();
  // Cells where x + y divides by 3 stay empty, leaving diagonal gaps. The mask with 15 keeps the
  // tile index from 0 to 15 for negative cells too: x -30, y -8 gives -218, which becomes 6.
  for (int x = -30; x < 30; ++x)
    for (int y = -8; y < 8; ++y)
      if ((x + y) % 3 != 0) map->SetCell(x, y, 0, (x * 7 + y) & 15);
  auto* view = o->Add<eng::TileMapView>();
  view->sheet = Sheet(64, 64, 0, 0, 64, 64);
  int width = 320;
  // Some steps edit the sheet in place, so its pointer stays the same while its contents differ;
  // others swap the pointer. The steps that change nothing, first and last, check that reuse
  // itself draws the right picture.
  const Change changes[] = {
      {"nothing", [] {}},
      {"camera moves",
       [&] {
         camObj->transform.SetLocalPosition({0.37f, -0.2f, -10});
       }},
      {"camera shakes",
       [&] {
         camera->shakeOffset = {0.05f, 0.01f};
       }},
      {"camera zooms", [&] { camera->orthographicSize = 3; }},
      {"map moves",
       [&] {
         o->transform.SetLocalPosition({0.3f, 0.1f, 0});
       }},
      {"map turns",
       [&] {
         o->transform.SetLocalEulerAngles({0, 0, 20});
       }},
      {"parent moves",
       [&] {
         // Only the parent moves; the map's own local position is untouched, so a view watching
         // just that would miss it. Reparenting with KeepLocal further down is the same trap: the
         // local values stay while the place in the world changes.
         room->transform.SetLocalPosition({-1.5f, 0.25f, 0});
       }},
      {"parent scales",
       [&] {
         room->transform.SetLocalScale({-1, 1.5f, 1});
       }},
      {"map reparented",
       [&] { o->transform.SetParent(static_cast<eng::Transform*>(nullptr), eng::ParentMode::KeepLocal); }},
      {"cell painted", [&] { map->SetCell(0, 0, 0, 3); }},
      {"cell cleared", [&] { map->ClearCell(1, 0); }},
      {"map tint",
       [&] {
         map->color = {1, 0.5f, 0.5f, 0.8f};
       }},
      {"view tint",
       [&] {
         view->color = {0.2f, 1, 1, 1};
       }},
      {"sheet region", [&] { view->sheet->x = 16; }},
      {"tile size", [&] { view->tilePixels = 8; }},
      {"new sheet", [&] { view->sheet = Sheet(128, 32, 0, 0, 128, 32); }},
      {"no sheet", [&] { view->sheet = nullptr; }},
      {"screen size", [&] { width = 400; }},
      {"nothing again", [] {}},
  };
  // Each view has a recorder of its own, so clearing or filling one leaves the other's calls
  // alone.
  render_test::RecordingRenderer kept, fresh;
  for (const Change& c : changes) {
    c.apply();
    // Built after the change so that it picks up the current width; a context made before the loop
    // would hide the screen size step.
    eng::RenderContext ctx{kept, *camera, width, 180, {}, 0};
    ctx.MapView();
    // Nothing here calls BeginFrame, which would empty the list, so the last round's calls are
    // dropped by hand.
    kept.calls.clear();
    view->Draw(ctx);
    // A new view, drawn once, on the same object: it keeps nothing yet.
    auto* other = o->Add<eng::TileMapView>();
    // The view's own settings that the steps change have to be copied by hand. Cells, map tint and
    // transform need no copying, since both views sit on the same object.
    other->sheet = view->sheet;
    other->tilePixels = view->tilePixels;
    other->color = view->color;
    eng::RenderContext freshCtx{fresh, *camera, width, 180, {}, 0};
    freshCtx.MapView();
    fresh.calls.clear();
    other->Draw(freshCtx);
    // Two empty lists would compare as equal, so something must have been drawn, even in the step
    // without a sheet.
    ASSERT_FALSE(fresh.calls.empty()) << c.name;
    ExpectSameCalls(kept, fresh, c.name);
    // The cell count has to agree as well when the kept view reuses its vertices.
    EXPECT_EQ(view->lastCellsDrawn(), other->lastCellsDrawn()) << c.name;
  }
}

// The same comparison as for the tile map, with a sprite under a parent, so that changes to either
// transform and to the sprite's own fields are tried.
TEST_F(KeptVerticesTest, SpriteViewDrawsWhatANewViewDrawsAfterEachChange) {
  auto* camObj = eng::SceneObject::Create("Camera");
  auto* camera = camObj->Add<eng::Camera>();
  auto* body = eng::SceneObject::Create("Body");
  auto* o = eng::SceneObject::Create("Sprite");
  o->transform.SetParent(&body->transform);
  auto* view = o->Add<eng::SpriteView>();
  view->sprite = Sheet(32, 32, 4, 4, 10, 20);
  view->sprite->pixelsPerUnit = 16;
  // The steps add up here too. The quad size is set after the sprite is taken away, so that step
  // compares the plain quad drawn without a sprite.
  const Change changes[] = {
      {"nothing", [] {}},
      {"camera moves",
       [&] {
         camObj->transform.SetLocalPosition({0.3f, 0.7f, -10});
       }},
      {"own position",
       [&] {
         o->transform.SetLocalPosition({0.1f, -0.3f, 0});
       }},
      {"own turn",
       [&] {
         // Half a turn about y shows the sprite from behind, mirrored, and the 10 degrees about z
         // tilt it as well.
         o->transform.SetLocalEulerAngles({0, 180, 10});
       }},
      {"parent moves",
       [&] {
         body->transform.SetLocalPosition({5.25f, 1, 0});
       }},
      {"parent mirrored",
       [&] {
         body->transform.SetLocalScale({-1, 1, 1});
       }},
      {"sprite size", [&] { view->sprite->w = 12; }},
      {"sprite pivot",
       [&] {
         view->sprite->pivot = {0.5f, 0};
       }},
      {"sprite pixels per unit", [&] { view->sprite->pixelsPerUnit = 32; }},
      {"flipped", [&] { view->flipX = true; }},
      {"colour",
       [&] {
         view->color = {1, 0, 0, 0.5f};
       }},
      {"no sprite", [&] { view->sprite = nullptr; }},
      {"quad size",
       [&] {
         view->size = {2, 0.5f};
       }},
      {"nothing again", [] {}},
  };
  render_test::RecordingRenderer kept, fresh;
  for (const Change& c : changes) {
    c.apply();
    eng::RenderContext ctx{kept, *camera, kept.Width(), kept.Height(), {}, 0};
    ctx.MapView();
    kept.calls.clear();
    view->Draw(ctx);
    auto* other = o->Add<eng::SpriteView>();
    // These are the view fields the steps alter. A new step that sets another field must have it
    // copied here, or the two views would differ for that reason alone.
    other->sprite = view->sprite;
    other->size = view->size;
    other->flipX = view->flipX;
    other->color = view->color;
    eng::RenderContext freshCtx{fresh, *camera, fresh.Width(), fresh.Height(), {}, 0};
    freshCtx.MapView();
    fresh.calls.clear();
    other->Draw(freshCtx);
    // Exactly one call is expected in each step, the one without a sprite included.
    ASSERT_EQ(fresh.calls.size(), 1u) << c.name;
    ExpectSameCalls(kept, fresh, c.name);
  }
}

}  // namespace
