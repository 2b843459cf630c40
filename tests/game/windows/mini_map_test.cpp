// The map views in the shipped warp test stage (four flat rooms 24 wide from x = 0, a portal in
// each at x 6.5, 36.5, 60.5 and 84.5 on the floor at y 2): zoom limits, pan and clamp, the drag,
// icons, the current portal, the warp list's order and labels, the automatic target, the warp
// line, and the zoom-out while time stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/templates.hpp"
#include "engine/core/clock.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/ui/window_table.hpp"
#include "tests/game/windows/map_fixture.hpp"

namespace map_test {
namespace {

void ExpectNear(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.05f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

class MiniMapTest : public MapWorld {
 protected:
  void SetUp() override {
    MapWorld::SetUp();
    StartScene("WarpTest");
  }
  static std::vector<std::string> IconNames(const UI_MiniMap& view) {
    std::vector<std::string> names;
    for (const auto& c : view.icons->sceneObject()->children())
      if (!c->IsDestroyed()) names.push_back(WithoutClone(c->name));
    std::sort(names.begin(), names.end());
    return names;
  }
  static void LightAll() {
    for (PortalEntity* p : eng::Scene::FindAll<PortalEntity>())
      if (!p->isOn()) LevelSaveData::body->OnPortal(p->uid);
  }
  static std::vector<std::string> Rows(const UI_MiniMap& view) {
    std::vector<std::string> texts;
    for (const auto& row : view.portalListGrid->children())
      if (row->IsActiveSelf()) texts.push_back(row->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>()->text());
    return texts;
  }
};

// The corner map is the one instance; its tap opens the map window where the map key would.
TEST_F(MiniMapTest, TheCornerTapOpensTheMapWindowButNotOnceTheGameIsOver) {
  EXPECT_TRUE(Corner()->isMiniMap);
  eng::Transform* button = Corner()->transform().Find("BtnBack");
  ASSERT_NE(button, nullptr);
  const eng::Vec2 at = ScreenOf(*button->sceneObject());
  GameManager::gameState = GameState::gameOver;
  Tap(at);
  EXPECT_EQ(Window(), nullptr);
  GameManager::gameState = GameState::Run;
  Tap(at);
  ASSERT_NE(WindowView(), nullptr);
  EXPECT_FALSE(WindowView()->isWarp);
  EXPECT_NE(WindowView(), UI_MiniMap::instance()) << "the window's view is never the instance";
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
}

TEST_F(MiniMapTest, ZoomStaysWithinItsLimitsAndANarrowMapRaisesItsFloorInTenths) {
  struct Case {
    const char* what;
    bool warp;
    float maxX, minScl, v;
    bool init;
    float zoom, minSclAfter;
  };
  const Case cases[] = {
      {"below the floor", false, 60000, 0, 0.05f, false, 0.2f, 0},
      {"above 1", false, 60000, 0, 1.5f, false, 1, 0},
      {"inside", false, 60000, 0, 0.5f, false, 0.5f, 0},
      {"below the raised floor", false, 60000, 0.5f, 0.3f, false, 0.5f, 0.5f},
      {"warp floor", true, 60000, 0, 0.01f, false, 0.02f, 0},
      {"warp inside", true, 60000, 0, 0.05f, false, 0.05f, 0},
      {"warp ignores the narrow map", true, 9600, 0, 0.1f, false, 0.1f, 0},
      // 9600 wide: a view of 5000 / s is narrower from s = 0.6 on.
      {"narrow: steps of 0.1", false, 9600, 0, 0.2f, false, 0.6f, 0.6f},
      {"narrow, building", false, 9600, 0, 0.2f, true, 0.2f, 0},
      {"narrower than the view at 1", false, 3000, 0, 0.2f, false, 1, 1},
  };
  UI_MiniMap* view = Corner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->isWarp = c.warp;
    view->maxX = c.maxX;
    view->minScl = c.minScl;
    view->UpZoom(c.v, c.init);
    EXPECT_NEAR(view->sclRate, c.zoom, 1e-4f);
    EXPECT_NEAR(view->minScl, c.minSclAfter, 1e-4f);
    EXPECT_FLOAT_EQ(view->mapRoot->transform().localScale.x, view->sclRate);
    EXPECT_FLOAT_EQ(view->maskRoot->transform().localScale.x, view->sclRate);
  }
}

TEST_F(MiniMapTest, TheCornerMapFollowsThePlayerWithinItsLimits) {
  struct Case {
    const char* what;
    eng::Vec3 player;
    float minY;
    bool right;
    eng::Vec2 pos;
  };
  // 9600 by 2500 at zoom 0.8: x in [0, (9600 - 6250) * 0.8], y in [minY, 2500] * 0.8.
  const Case cases[] = {
      {"left and below: held at the start", {4.5f, 2, 0}, 0, true, {0, 0}},
      {"inside", {50, 30, 0}, 0, true, {1500, 1600}},
      {"right and above: held at the end", {90, 40, 0}, 0, false, {2680, 2000}},
      {"limits crossed: the upper one wins", {50, 0, 0}, 3000, true, {1500, 2000}},
  };
  UI_MiniMap* view = Corner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->maxX = 9600;
    view->maxY = 2500;
    view->minY = c.minY;
    view->UpZoom(0.8f, true);
    Player()->transform().SetPosition(c.player);
    Player()->transform().SetLocalScale({(c.right ? 1.0f : -1.0f) * std::fabs(Player()->transform().localScale.x),
                                         Player()->transform().localScale.y, Player()->transform().localScale.z});
    view->UpPos(false);
    EXPECT_NEAR(view->targetPos.x, c.pos.x, 0.05f);
    EXPECT_NEAR(view->targetPos.y, c.pos.y, 0.05f);
    ExpectNear(view->mapRoot->anchoredPosition(), {-view->targetPos.x, -view->targetPos.y});
    ExpectNear(view->maskRoot->anchoredPosition(), view->mapRoot->anchoredPosition());
    ExpectNear(view->icons->anchoredPosition(), view->mapRoot->anchoredPosition());
    // The marker over the player, shifted 220 x s behind where the character faces.
    const float shift = (c.right ? -220.0f : 220.0f) * 0.8f;
    const eng::Vec2 marker = view->playerIcon->anchoredPosition();
    EXPECT_NEAR(marker.x, -c.pos.x + c.player.x * 80 + shift, 0.1f);
    EXPECT_NEAR(marker.y, -c.pos.y + c.player.y * 80, 0.1f);
    EXPECT_EQ(view->playerIcon->transform().localScale.x > 0, c.right);
    EXPECT_NEAR(view->backLayer->anchoredPosition().y, -c.pos.y, 0.05f);
    EXPECT_NEAR(view->blackLayer->anchoredPosition().y, -2500 - c.pos.y, 0.05f) << "mapBlakPos 0";
  }
}

TEST_F(MiniMapTest, ADragMovesTheWindowMapSixUnitsAPixelAtZoomOneAndNinePointTwoAtTheFloor) {
  ASSERT_NE(OpenMap(false), nullptr);
  UI_MiniMap* view = WindowView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(eng::Clock::timeScale, 0);
  // A finger (it drives the pointer) lands, then moves by `dx`, `dy` screen pixels (y down).
  const auto drag = [&](float dx, float dy) {
    auto script = std::make_unique<eng::ScriptedInput>();
    ASSERT_TRUE(script->Parse("@0 touch 0 begin 700 400\n@1 touch 0 move " + std::to_string(700 + dx) + " " +
                              std::to_string(400 + dy) + "\n@2 touch 0 end 700 400\n"));
    eng::InputSystem::SetBackend(std::move(script));
  };
  for (const float zoom : {1.0f, 0.2f}) {
    SCOPED_TRACE(zoom);
    view->maxX = 60000;
    view->minScl = 0;  // raised by the build: the stage is narrower than the view at 0.4
    view->UpZoom(zoom, false);
    view->targetPos = {2000, 300, 0};
    drag(-100, 0);
    Frames(1);
    const eng::Vec3 before = view->targetPos;
    Frames(1);
    EXPECT_NEAR(view->targetPos.x - before.x, 100 * ((1 - zoom) * 4 + 6), 0.05f) << "the map goes left with the finger";
    Frames(2);
  }
  // Down the screen, the map follows down.
  view->UpZoom(1, false);
  view->targetPos = {2000, 300, 0};
  drag(0, 50);
  Frames(2);
  EXPECT_NEAR(view->targetPos.y, 300 + 50 * 6, 0.05f);
}

TEST_F(MiniMapTest, IconsNameTheirChestByRankAndStateAndLeaveOutWhatTheMapDoesNotShow) {
  std::vector<eng::SceneObject*> made;
  auto chest = [&](int rank, bool open, float x) {
    eng::SceneObject* o = eng::SceneObject::Create("Chest");
    auto* c = o->Add<ChestEntity>();
    c->treasuresData = std::make_shared<TreasuresData>(6001, rank);
    c->isOpen = open;
    o->transform.SetPosition({x, 2, 0});
    made.push_back(o);
  };
  chest(0, false, 10);
  chest(1, true, 12);
  chest(2, false, 14);
  chest(3, true, 16);
  chest(4, false, 18);
  chest(5, true, 20);
  auto pickup = [&](int id, bool init) {
    eng::SceneObject* o = eng::SceneObject::Create("Pickup");
    auto* t = o->Add<TreasuresEntity>();
    t->treasuresData = std::make_shared<TreasuresData>(id, 2);
    t->isInit = init;
    o->transform.SetPosition({30, 2, 0});
    made.push_back(o);
  };
  pickup(1001, true);
  pickup(1001, false);                  // not set up yet
  pickup(TreasuresData::bookID, true);  // the story paper
  auto boss = [&](bool frozen, int eid) {
    eng::SceneObject* o = eng::Templates::Spawn("Prefabs/Characters/Enemy_Slime");
    ASSERT_NE(o, nullptr);
    auto* c = o->Get<CharacterEntity>();
    c->isFrozen = frozen;
    c->eid = eid;
    o->transform.SetPosition({40, 3, 0});
    BattleManager::entityList.emplace_back(c);
    made.push_back(o);
  };
  boss(true, 99);
  boss(true, 100);
  boss(false, 5);

  UI_MiniMap* view = Corner();
  view->UpIcon();
  EXPECT_EQ(IconNames(*view),
            (std::vector<std::string>{"BossIcon", "Chest_1_Icon", "Chest_1_Icon_Open", "Chest_2_Icon",
                                      "Chest_2_Icon_Open", "Chest_3_Icon", "Chest_3_Icon_Open", "TreasuresIcon"}));
  EXPECT_EQ(view->treasuresIconList.size(), 7u) << "chests and pickups follow their objects, bosses do not";
  EXPECT_FLOAT_EQ(view->upTimeCount, 2);
  // The first chest's icon: centred over the chest, 122 below it, at its size on the screen.
  eng::SceneObject* first = view->treasuresIconList[0].Get();
  const float scale = first->transform.localScale.x;
  EXPECT_NEAR(scale * view->sclRate, 1.6f, 1e-4f);
  const eng::Vec2 at = first->Get<eng::UiRect>()->anchoredPosition();
  EXPECT_NEAR(at.x, 1000 - 187 * scale, 0.01f);
  EXPECT_NEAR(at.y, 200 - 122, 0.01f);
  // For 2 s of game time the icons follow their objects.
  made[0]->transform.SetPosition({11, 2, 0});
  Frames(2);
  EXPECT_NEAR(first->Get<eng::UiRect>()->anchoredPosition().x, 1100 - 187 * scale, 0.01f);
  for (eng::SceneObject* o : made) eng::DestroyNow(o);
  BattleManager::Compact();
}

TEST_F(MiniMapTest, TheCurrentPortalIsTheLastWithinFiveUnitsElseTheFirst) {
  // The second portal moved next to the first: both within reach of x 7.5.
  PortalIn("Warp_Elite")->transform().SetPosition({9, 2, 0});
  struct Case {
    float x;
    int current;
  };
  for (const Case c : {Case{7.5f, 1}, Case{2, 0}, Case{30, 0}, Case{61, 2}, Case{80, 3}}) {
    SCOPED_TRACE(c.x);
    Player()->transform().SetPosition({c.x, 2, 0});
    Corner()->initMap(false);
    EXPECT_EQ(Corner()->portaNowIndex, c.current);
    EXPECT_EQ(Corner()->targetPortaIndex, c.current);
  }
  EXPECT_EQ(Corner()->portalList.size(), 4u);
  EXPECT_EQ(Corner()->portalDic.size(), 4u);
  EXPECT_EQ(Corner()->mapRoot->sceneObject()->children().size(), 8u) << "four rooms and four portal icons";
}

TEST_F(MiniMapTest, TheWarpListSortsLeftToRightAndNamesEachLitPortalByItsRooms) {
  LightAll();
  // The first portal carried past the last: it sorts last, its label still from its own room.
  PortalIn("Warp_A")->transform().SetPosition({90, 2, 0});
  PlaceAt({60.5f, 2.005f});
  ASSERT_NE(OpenMap(true), nullptr);
  UI_MiniMap* view = WindowView();
  // W = 72 + 24 - 14 = 82, H = 12 - 8 + 10 = 14.
  EXPECT_EQ(Rows(*view),
            (std::vector<std::string>{"传送门(45,14)", "精英附近(74,14)", "终点位置(103,14)", "精英附近(110,14)"}));
  EXPECT_EQ(view->portaNowIndex, 1);
  EXPECT_TRUE(view->portalListGrid->IsActiveSelf());
  EXPECT_FALSE(view->portalListGrid->children()[4]->IsActiveSelf()) << "rows past the portals are hidden";

  // An unlit portal reads "？？？"; a map opened without warping hides the list and its button.
  LevelSaveData::body->portalList.erase(LevelSaveData::body->portalList.begin() + 3);  // the last one lit
  view->initMap(false);
  EXPECT_FALSE(view->portalListGrid->IsActiveSelf());
  EXPECT_FALSE(view->portalListGrid->parent()->transform.Find("ActBtn")->sceneObject()->IsActiveSelf());
  EXPECT_FALSE(view->arrow->sceneObject()->IsActiveSelf());
  const std::vector<std::string> texts = Rows(*view);
  EXPECT_EQ(texts.size(), 4u);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "？？？"), 1);
}

TEST_F(MiniMapTest, LabelsReadTheNextRoomOrTheirOwnNameAndThePreviousOneIgnoringCase) {
  struct Case {
    std::vector<const char*> rooms;
    std::vector<const char*> labels;  // for a portal in each room
  };
  const Case cases[] = {
      {{"Forest_Start_1(Clone)", "Forest_Elite(Clone)", "Forest_Hall(Clone)", "forest_end(Clone)", "Forest_Cap(Clone)"},
       {"精英附近", "传送门", "精英附近", "终点位置", "传送门"}},
      // The last two rooms test their own names: the elite room after the second does not count.
      {{"A", "B", "C_Elite"}, {"传送门", "传送门", "精英附近"}},
      {{"Start", "Forest_End"}, {"传送门", "终点位置"}},
  };
  for (const Case& c : cases) {
    eng::SceneObject* stage = eng::SceneObject::Create("Stage");
    std::vector<PortalEntity*> portals;
    for (const char* name : c.rooms) {
      eng::SceneObject* room = eng::SceneObject::Create(name, stage);
      portals.push_back(eng::SceneObject::Create("Portal", room)->Add<PortalEntity>());
    }
    for (std::size_t i = 0; i < portals.size(); ++i)
      EXPECT_EQ(UI_MiniMap::PortalLabel(*portals[i]), c.labels[i]) << c.rooms[i];
    eng::DestroyNow(stage);
  }
}

TEST_F(MiniMapTest, AtTheCurrentPortalTheNearestLitOneIsPickedAndALaterOneOnlyWhenStrictlyNearer) {
  LightAll();
  PlaceAt({60.5f, 2.005f});
  ASSERT_NE(OpenMap(true), nullptr);
  UI_MiniMap* view = WindowView();
  Frames(1);
  EXPECT_EQ(view->portaNowIndex, 2);
  EXPECT_EQ(view->targetPortaIndex, 1) << "the second portal, 24 away, over the first (54) and the last (24)";
  struct Case {
    float elite, end;
    int target;
  };
  for (const Case c : {Case{50.5f, 70.5f, 1}, Case{50.5f, 70.4f, 3}, Case{50.6f, 70.5f, 1}}) {
    SCOPED_TRACE(c.end);
    PortalIn("Warp_Elite")->transform().SetPosition({c.elite, 2, 0});
    PortalIn("Warp_End")->transform().SetPosition({c.end, 2, 0});
    view->targetPortaIndex = view->portaNowIndex;
    Frames(1);
    EXPECT_EQ(view->targetPortaIndex, c.target);
  }
  // A chosen target stays; the rows show it pressed and the current portal marked.
  view->targetPortaIndex = 0;
  Frames(1);
  EXPECT_EQ(view->targetPortaIndex, 0);
  const auto& rows = view->portalListGrid->children();
  EXPECT_TRUE(rows[2]->transform.Find("Icon")->sceneObject()->IsActiveSelf());
  EXPECT_FALSE(rows[0]->transform.Find("Icon")->sceneObject()->IsActiveSelf());
}

TEST_F(MiniMapTest, TheWarpLineGrowsOnRealTimeStopsAtThePortalAndWaitsWhileItsTipIsOutOfView) {
  ASSERT_NE(OpenMap(true), nullptr);
  UI_Map* map = Window();
  const eng::Transform& view = map->miniMap->transform();
  const auto world = [&](float x, float y) { return view.TransformPoint({x, y, 0}); };
  auto* line = map->startEft->transform.Find("Line")->sceneObject()->Get<eng::UiRect>();
  eng::Clock::unscaledDelta = 1.0f / 60.0f;
  // From the centre (the target) to 300 units right (the current portal).
  EXPECT_TRUE(map->UpEfet(world(300, 0), world(0, 0), true));
  EXPECT_NEAR(map->l, 1000.0f / 6, 0.01f) << "ten steps of a sixtieth of a second at 1000 a second";
  EXPECT_NEAR(line->height(), map->l, 0.01f);
  EXPECT_TRUE(map->UpEfet(world(300, 0), world(0, 0), true));
  EXPECT_NEAR(map->l, 300, 0.01f) << "it stops at the current portal";
  const eng::Vec3 tip = view.InverseTransformPoint(map->posTra->transform.position());
  EXPECT_NEAR(tip.x, 300, 0.05f) << "its tip lies on the current portal";
  EXPECT_NEAR(tip.y, 0, 0.05f);
  // A new target starts a new line.
  EXPECT_TRUE(map->UpEfet(world(0, 300), world(0, -300), true));
  EXPECT_NEAR(map->l, 1000.0f / 6, 0.01f);
  // A target outside the 2480 x 1230 box, the tip last seen outside too: no start.
  map->tempPosRect->SetAnchoredPosition({3000, 0});
  EXPECT_FALSE(map->UpEfet(world(0, 0), world(2600, 0), true));
  EXPECT_EQ(map->l, 0);
  EXPECT_FALSE(map->UpEfet({}, {}, false));
  EXPECT_FALSE(map->startEft->IsActiveSelf());
  EXPECT_FALSE(map->startPoint->IsActiveSelf());
  EXPECT_FALSE(map->endEft->IsActiveSelf());
}

TEST_F(MiniMapTest, ALineThatCannotStartZoomsTheWarpMapOutBySixtiethsWhileTimeStandsStill) {
  for (const char* room : {"Warp_A", "Warp_End"}) LevelSaveData::body->OnPortal(PortalIn(room)->uid);
  PlaceAt({84.5f, 2.005f});
  ASSERT_NE(OpenMap(true), nullptr);
  UI_MiniMap* view = WindowView();
  Frames(5);
  EXPECT_EQ(view->targetPortaIndex, 0);
  EXPECT_NEAR(view->sclRate, 0.2f, 1e-5f) << "both portals fit: the line grows, no zoom";
  EXPECT_GT(Window()->l, 0);
  // Zoomed in so far that the target (78 units away) lies outside the line's box, the tip unseen.
  view->UpZoom(1, false);
  Window()->tempPosRect->SetAnchoredPosition({5000, 0});
  Window()->lastPos = {};
  Frames(1);
  EXPECT_EQ(eng::Clock::timeScale, 0);
  EXPECT_NEAR(view->sclRate, 1 - 1.0f / 60, 1e-5f);
  Frames(40);
  // It zooms out until the target comes into the box (3900 x s < 2480), then the line grows.
  EXPECT_LT(view->sclRate, 0.64f);
  EXPECT_GT(view->sclRate, 0.55f);
  const float settled = view->sclRate;
  Frames(5);
  EXPECT_EQ(view->sclRate, settled);
  EXPECT_GT(Window()->l, 0);
  EXPECT_GT(Window()->gameTime, 0.7f) << "the line's clock runs on real time";
  EXPECT_EQ(Window()->lineRender->material->GetFloat(eng::Material::kGameTime), Window()->gameTime);
}

}  // namespace
}  // namespace map_test
