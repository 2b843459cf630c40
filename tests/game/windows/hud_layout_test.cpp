// The battle HUD and the touch controls laid out on every screen shape the game meets: no two
// panels or buttons on one another, and all of them on the screen (rects read from the canvases);
// the endless mode's panel, on a canvas of its own, beside the HUD's minimap.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_f.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/ui_endless_tip.hpp"
#include "game/windows/ui_game_input.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"

namespace {

// The path an element was found under, kept for failure messages, with its rect. Both tests gather
// these per screen size and then compare them.
struct Box {
  std::string name;
  eng::RectF rect;  // screen pixels, y down
};

// The drawn rect of `o` on the screen.
eng::RectF ScreenRect(const eng::SceneObject& o) {
  eng::Vec3 c[4];
  o.Get<eng::UiRect>()->GetWorldCorners(c);
  const eng::Canvas* canvas = o.GetInParent<eng::Canvas>();
  // Corners 0 and 2 serve as the two ends of a diagonal. Since y runs down on the screen, either
  // may come out smaller, so min and max put them in order.
  const eng::Vec2 a = canvas->WorldToScreen(c[0]), b = canvas->WorldToScreen(c[2]);
  return eng::RectF::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Walks from the object itself up to the root: one inactive ancestor is enough to hide it.
bool Shown(const eng::SceneObject& o) {
  for (const eng::Transform* t = &o.transform; t; t = t->parent())
    if (!t->sceneObject()->IsActiveSelf()) return false;
  return true;
}

// A missing path fails the test but returns only from this helper, so the caller goes on without
// that box. A hidden element is left out with no failure.
void Add(std::vector<Box>& boxes, eng::SceneObject* root, const std::string& path) {
  eng::Transform* t = root->transform.Find(path);
  ASSERT_NE(t, nullptr) << path;
  if (Shown(*t->sceneObject())) boxes.push_back({path, ScreenRect(*t->sceneObject())});
}

// Every shown button of the touch panel's battle set (an image that takes touches).
void AddButtons(std::vector<Box>& boxes, const eng::SceneObject& o, const std::string& path) {
  // The own flag is enough here, because the recursion comes down from the panel and an inactive
  // node cuts off its whole subtree.
  if (!o.IsActiveSelf()) return;
  const auto* image = o.Get<eng::UiImage>();
  if (image && image->pointerHit()) {
    boxes.push_back({path, ScreenRect(o)});
    return;  // a button's own parts are on it by design
  }
  for (const auto& child : o.children()) AddButtons(boxes, *child, path + "/" + child->name);
}

// Half a pixel of contact is tolerated: with a ending at x 100, a b starting at 99.6 is clear of
// it, while one starting at 99 overlaps if their y ranges meet too.
bool Overlap(const eng::RectF& a, const eng::RectF& b) {
  return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

using HudLayoutTest = combat_test::TestStageWorld;

TEST_F(HudLayoutTest, NoPanelOrButtonCoversAnotherAndAllAreOnTheScreen) {
  Start({Player({-4.5f, kFloorY + 0.05f}), At("Enemy_SlimeTraining", {-1, kFloorY + 0.05f})});
  CharacterEntity* player = Char(0);
  CharacterEntity* slime = Char(1);
  ASSERT_TRUE(player && slime);
  // Enough health to outlast the one hit per screen size, so the same slime serves the whole loop.
  slime->entityData->battleDatas.hp = slime->entityData->battleDatas.hpMax = 100000;
  UI_GameInput::lastInput = UI_GameInput::LastInput::Touch;
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{800, 600}, Size{1280, 720}, Size{2400, 1080}, Size{1024, 768}, Size{1080, 2400}}) {
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(at);
    renderer = eng::NullRenderer(s.w, s.h);
    // Cleared before each hit, so that invincible time left from the previous size cannot block
    // it.
    slime->invincibleTime = 0;
    slime->HitDmg(10, true, DamageType::Melee, player->transform().position(), player, 0);  // shows the enemy bar
    Frames(3);
    eng::SceneObject* hud = BattleUIManager::hud.Get();
    ASSERT_NE(hud, nullptr);
    std::vector<Box> boxes;
    for (const char* path : {"SafeArea/PlayerState/Panel", "SafeArea/PlayerState/Clock",
                             "SafeArea/PlayerState/PauseBnt", "SafeArea/PlayerState/Treasures/Waepon",
                             "SafeArea/PlayerState/Treasures/NinJutsu", "SafeArea/PlayerState/Treasures/Shuriken",
                             "SafeArea/Gold", "SafeArea/Soul", "SafeArea/MiniMap", "SafeArea/TargetHP"})
      Add(boxes, hud, path);
    UI_GameInput* touch = UI_GameInput::instance();
    ASSERT_NE(touch, nullptr);
    touch->ChangeType(0);
    Frames(1);
    // Marks where the HUD's boxes end. At least five buttons must follow, or an empty touch panel
    // would pass the checks below unnoticed.
    const std::size_t hudCount = boxes.size();
    AddButtons(boxes, *touch->panel.Get(), "Touch");
    EXPECT_GT(boxes.size(), hudCount + 4) << "the battle buttons";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const eng::RectF& r = boxes[i].rect;
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= static_cast<float>(s.w) + 0.5f &&
                  r.yMax() <= static_cast<float>(s.h) + 0.5f)
          << boxes[i].name << " leaves the screen";
      // Starting after i compares each pair once and no box with itself.
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Overlap(r, boxes[j].rect)) << boxes[i].name << " covers " << boxes[j].name;
    }
  }
}

using EndlessHudLayoutTest = testing_support::GameWorld;

TEST_F(EndlessHudLayoutTest, TheEndlessPanelStaysClearOfTheMinimapAndOnTheScreen) {
  // This fixture is the plain game world, so the test loads the template map itself before the
  // scene.
  combat_test::LoadTemplateMap();
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_EndlessLoop"));
  Frames(30);  // the stage's set-up builds the HUD
  UI_EndlessTip* tip = UI_EndlessTip::instance();
  ASSERT_NE(tip, nullptr);
  for (auto [w, h] : {std::pair{1280, 720}, {2400, 1080}, {1024, 768}, {800, 600}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    renderer = eng::NullRenderer(w, h);
    Frames(3);
    eng::SceneObject* hud = BattleUIManager::hud.Get();
    ASSERT_NE(hud, nullptr);
    std::vector<Box> boxes;
    Add(boxes, hud, "SafeArea/MiniMap");
    // Each rect goes through its own element's canvas, so both are in screen pixels and can be
    // compared.
    Add(boxes, tip->sceneObject(), "Panel");
    // Hidden elements are not added, so this also guards the indexing of both boxes below.
    ASSERT_EQ(boxes.size(), 2u) << "both are shown";
    for (const Box& b : boxes)
      EXPECT_TRUE(b.rect.x >= -0.5f && b.rect.y >= -0.5f && b.rect.xMax() <= static_cast<float>(w) + 0.5f &&
                  b.rect.yMax() <= static_cast<float>(h) + 0.5f)
          << b.name << " leaves the screen";
    EXPECT_FALSE(Overlap(boxes[0].rect, boxes[1].rect)) << "the minimap covers the endless panel";
  }
}

}  // namespace
