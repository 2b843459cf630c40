#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_ui_world.hpp"

namespace map_test {

/// A shipped battle scene started as the game starts it (the built content's template map, the
/// battle manager's set-up, the HUD with its corner map built), on a 1280 x 720 screen, with
/// finger input queued by the test or replayed from a script.
class MapWorld : public testing_support::GameUiWorld {
 protected:
  void SetUp() override {
    GameUiWorld::SetUp();
    combat_test::LoadTemplateMap();
  }

  /// Loads `scene` and runs until its player stands and the corner map has built itself.
  void StartScene(const std::string& scene) {
    ASSERT_TRUE(eng::Scenes::LoadNow(scene));
    for (int i = 0; i < 240 && !(Player() && Corner() && !Corner()->maskList.empty()); ++i) Frames(1);
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Corner(), nullptr);
    Frames(30);  // landed
  }
  static void ReplayFile(const std::string& file) {
    auto script = std::make_unique<eng::ScriptedInput>();
    ASSERT_TRUE(script->LoadFile(file)) << file;
    eng::InputSystem::SetBackend(std::move(script));
  }

  /// A finger taps the screen pixel `at` (y down) over the next two frames.
  void Tap(eng::Vec2 at) {
    auto script = std::make_unique<eng::ScriptedInput>();
    const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
    ASSERT_TRUE(script->Parse("@0 touch 0 begin " + xy + "\n@1 touch 0 end " + xy + "\n"));
    eng::InputSystem::SetBackend(std::move(script));
    Frames(3);
  }

  static UI_MiniMap* Corner() { return UI_MiniMap::instance(); }
  static CharacterEntity* Player() {
    PlayerController* pc = PlayerController::instance();
    CharacterEntity* c = pc ? pc->entity.Get() : nullptr;
    return c && c->entityData ? c : nullptr;
  }
  /// The open map window, or null.
  static UI_Map* Window() {
    const WindowTable::Entry* e = UIManager::windows.Find("UI_Map");
    return e ? dynamic_cast<UI_Map*>(e->window.Get()) : nullptr;
  }
  static UI_MiniMap* WindowView() {
    UI_Map* w = Window();
    return w ? w->miniMap.Get() : nullptr;
  }
  /// Opens the map window as its openers do.
  static UI_Map* OpenMap(bool isWarp) {
    UI_Map* map = UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true);
    if (map) map->initMap(isWarp);
    return map;
  }
  /// The screen pixel (y down) under the middle of a UI object.
  static eng::Vec2 ScreenOf(const eng::SceneObject& o) {
    const auto* rect = o.Get<eng::UiRect>();
    eng::Vec3 c[4];
    rect->GetWorldCorners(c);
    return rect->canvas()->WorldToScreen((c[0] + c[2]) * 0.5f);
  }
  /// Moves the player to `at` (world units) and lets the views see it.
  void PlaceAt(eng::Vec3 at, int frames = 2) {
    Player()->transform().SetPosition(at);
    Frames(frames);
  }
  /// The alpha byte of texel (tx, ty) of a fog cell, counting rows up from the bottom.
  static int Alpha(const std::string& cell, int tx, int ty) {
    auto* kept = LevelSaveData::textureDic.Find(cell);
    if (!kept || !*kept) return -1;
    const eng::Texture& t = **kept;
    const std::size_t at = (static_cast<std::size_t>(t.height() - 1 - ty) * t.width() + tx) * 4 + 3;
    return t.image().pixels[at];
  }
  static PortalEntity* PortalIn(const std::string& room) {
    for (PortalEntity* p : eng::Scene::FindAll<PortalEntity>())
      if (p->sceneObject()->parent() && p->sceneObject()->parent()->name == room) return p;
    return nullptr;
  }
};

}  // namespace map_test
