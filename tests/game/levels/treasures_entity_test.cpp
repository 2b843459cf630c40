// Treasures lying in the test stage: the fall onto what stops it, hitches and a stopped clock,
// the tips and the story paper's prompt by distance, the price, the markers' delayed spawns,
// removal by uid, and what bad content and bad calls leave behind.
#include "game/levels/treasures_entity.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/render/sprite_view.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_tips.hpp"
#include "game/windows/ui_story_text.hpp"
#include "game/windows/ui_tip_btns.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace {

class TreasurePickupTest : public combat_test::TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    eng::Random::Seed(37);
    Start({Player({-4.5f, kFloorY})});
    for (int i = 0; i < 30 && ObjectPool::nameDic.empty(); ++i) Frames(1);
    ASSERT_FALSE(ObjectPool::nameDic.empty());
    AssetManager::init(true);
    player = Char(0);
    ASSERT_NE(player, nullptr);
  }

  static TreasuresEntity* Put(int id, int lv, eng::Vec3 at, bool goods = false) {
    TreasuresEntity* t = TreasuresManager::CreateItem(TreasuresData::Create(id, lv), at, false, goods);
    EXPECT_NE(t, nullptr) << id;
    return t;
  }
  void PlayerTo(float x) {
    player->transform().SetPosition({x, kFloorY, 0});
    Frames(2);
  }
  static bool KeyBound() {
    for (eng::KeyCode code : GameInput::interactKey())
      if (GameInput::keyEventList.count(code)) return true;
    return false;
  }
  static void PressInteract() {
    for (eng::KeyCode code : GameInput::interactKey())
      if (auto it = GameInput::keyEventList.find(code); it != GameInput::keyEventList.end()) {
        it->second.run();
        return;
      }
  }
  static eng::UiLabel* PriceLabel(TreasuresEntity* t) {
    eng::Transform* price = t->transform().Find("Price");
    return price ? price->sceneObject()->Get<eng::UiLabel>() : nullptr;
  }

  CharacterEntity* player = nullptr;
};

TEST_F(TreasurePickupTest, ATreasureFallsUntilWhatStopsItIsLessThanATenthBelowThenRests) {
  struct Case {
    const char* what;
    eng::Vec3 from;
    float restY;  // the top of what stops it
  };
  const Case cases[] = {
      {"onto the floor", {4, 0, 0}, kFloorY},
      {"onto the ledge", {10, 2, 0}, kLedgeY},
      {"onto a one-way platform", {0, 4, 0}, 1},
      {"from under a one-way platform onto the floor", {2, -0.5f, 0}, kFloorY},
      {"onto a pillar's top", {-8.5f, 3, 0}, 0},
      {"already resting", {24, kFloorY + 0.05f, 0}, kFloorY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TreasuresEntity* t = Put(1001, 0, c.from);
    ASSERT_NE(t, nullptr);
    Seconds(1.5f);
    const eng::Vec3 at = t->transform().position();
    EXPECT_GE(at.y, c.restY - 1e-4f);
    EXPECT_LT(at.y, c.restY + 0.1f);
    EXPECT_NEAR(at.x, c.from.x, 1e-3f) << "a fall goes straight down";
    EXPECT_FALSE(t->Move(0, 70)) << "resting: the next step does not move it";
    Seconds(0.5f);
    EXPECT_EQ(t->transform().position(), at);
  }
}

TEST_F(TreasurePickupTest, AHitchOrAStoppedClockMovesNothing) {
  TreasuresEntity* t = Put(1001, 0, {4, 0, 0});
  ASSERT_NE(t, nullptr);
  Frames(1, 0.15f);  // a hitch: the frame is skipped whole
  EXPECT_EQ(t->transform().position(), (eng::Vec3{4, 0, 0}));
  eng::Clock::timeScale = 0;
  Frames(10);
  EXPECT_EQ(t->transform().position(), (eng::Vec3{4, 0, 0}));
  // Standing still is no move to test: nothing is hit, even right over the floor.
  eng::Vec2 still = t->transform().position().xy();
  bool isWall = false;
  EXPECT_TRUE(t->isCanMove(still, isWall));
  EXPECT_FALSE(isWall);
  eng::Clock::timeScale = 1;
  Frames(1);
  EXPECT_LT(t->transform().position().y, 0);
}

TEST_F(TreasurePickupTest, TheStoryPapersPromptComesAndGoesWithTheDistanceEvenWithTheClockStopped) {
  TreasuresEntity* paper = Put(TreasuresData::bookID, 0, {-1, kFloorY, 0});
  ASSERT_NE(paper, nullptr);
  ASSERT_NE(UI_TipBtns::instance(), nullptr);
  EXPECT_FALSE(paper->sceneObject()->Get<eng::SpriteView>()->IsEnabled()) << "the paper shows no rank";
  eng::Clock::timeScale = 0;
  struct Step {
    float playerX;
    bool shown;
  };
  // Reach is 1.25: -2.2 is 1.2 away, -2.3 is 1.3 away.
  for (const Step& s : {Step{-4.5f, false}, Step{-2.2f, true}, Step{-2.3f, false}, Step{-0.5f, true}}) {
    SCOPED_TRACE(s.playerX);
    PlayerTo(s.playerX);
    EXPECT_EQ(paper->isShow(), s.shown);
    EXPECT_EQ(UI_TipBtns::instance()->isShow(), s.shown);
    EXPECT_EQ(KeyBound(), s.shown);
  }
  EXPECT_EQ(UIProcessing::GetText(&UI_TipBtns::instance()->root.Get()->transform, "Text")->text(),
            CFG_Text::GetText(51));
}

// Reading the paper: the page of the scene type and difficulty opens with the clock stopped and
// marks the page read; closing it lets the clock run, and ceil(difficulty x 5 + 20) souls fly
// in from where the paper lay.
TEST_F(TreasurePickupTest, ReadingThePaperShowsItsPageAndGrantsSoulsOnceTheClockRuns) {
  struct Case {
    int difficulty;
    int souls;
  };
  for (const Case c : {Case{0, 20}, Case{2, 30}}) {
    SCOPED_TRACE(c.difficulty);
    LevelSaveData::body->sceneData = Configs::scenes.Item("Level_2");  // scene type 2
    UserSaveData::body->gameBalance(c.difficulty);
    auto row = Configs::story.Item(120 + c.difficulty);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(FlagSaveData::GetFlag(row->flagName));
    const int before = AssetManager::GetAsset(AssetType::soul);
    TreasuresEntity* paper = Put(TreasuresData::bookID, 0, {-1, kFloorY, 0});
    ASSERT_NE(paper, nullptr);
    eng::Ref<TreasuresEntity> lying(paper);
    PlayerTo(-0.5f);
    ASSERT_TRUE(KeyBound());
    PressInteract();
    const WindowTable::Entry* open = UIManager::windows.Find("UI_StoryText");
    ASSERT_NE(open, nullptr);
    auto* page = dynamic_cast<UI_StoryText*>(open->window.Get());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(lying.IsAlive()) << "the paper is taken";
    EXPECT_FALSE(KeyBound());
    EXPECT_EQ(eng::Clock::timeScale, 0);
    EXPECT_TRUE(FlagSaveData::GetFlag(row->flagName));
    ASSERT_FALSE(page->mainText.empty());
    EXPECT_EQ(page->mainText[0].Get()->text(), CFG_Text::GetText(row->strID));
    EXPECT_EQ(UIProcessing::GetText(&page->sceneObject()->transform, "Title")->text(), CFG_Text::GetText(row->nameID));
    Frames(60);
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), before) << "nothing flies while the clock stands";
    page->Destroy();
    EXPECT_EQ(eng::Clock::timeScale, 1);
    Frames(30);
    EXPECT_EQ(UIManager::windowCount, 0);
    Seconds(6);
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), before + c.souls);
  }
}

// A paper whose page has no story row, or a damaged one: logged, nothing granted or marked, the
// clock runs, the player keeps control, and the paper stays where it lies. Nor does a paper open
// over another window.
TEST_F(TreasurePickupTest, APaperWithoutAGoodPageGrantsNothingAndStays) {
  struct Case {
    const char* what;
    const char* scene;  // null: scene type 0, whose row 100 no table has
    bool damaged;       // row 110 of a story table put before the content's has a level that is no number
    const char* error;
  };
  const Case cases[] = {
      {"no row", nullptr, false, "UI_StoryText: no story page 100"},
      {"a damaged row", "Level_1", true, "UI_StoryText: no story page 110"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.damaged) {
      const std::filesystem::path root = tempDir / "story-content";
      std::filesystem::create_directories(root / "Config");
      std::ofstream(root / "Config" / "Story.json", std::ios::binary | std::ios::trunc)
          << R"({"110": {"id": 110, "sid": 1, "timeLv": "high", "strID": 0, "nameID": 0, "name": "", "str": "",)"
          << R"( "flagName": "STORY_1_0"}})";
      auto roots = eng::Assets::Roots();
      roots.insert(roots.begin(), root);
      eng::Assets::SetRoots(roots);
      eng::Assets::ClearCache();
      Configs::Clear();
    }
    LevelSaveData::body->sceneData = c.scene ? Configs::scenes.Item(c.scene) : nullptr;
    const int flags = FlagSaveData::body->flags.Count();
    const int before = AssetManager::GetAsset(AssetType::soul);
    TreasuresEntity* paper = Put(TreasuresData::bookID, 0, {-1, kFloorY, 0});
    ASSERT_NE(paper, nullptr);
    eng::Ref<TreasuresEntity> lying(paper);
    PlayerTo(-0.5f);
    PressInteract();
    EXPECT_TRUE(log->HasError(c.error));
    EXPECT_EQ(eng::Clock::timeScale, 1);
    Frames(30);
    EXPECT_EQ(UIManager::windowCount, 0);
    EXPECT_TRUE(player->rigidbodyCtrl->isCanCtrl);
    EXPECT_TRUE(lying.IsAlive());
    EXPECT_EQ(FlagSaveData::body->flags.Count(), flags);
    Seconds(3);
    EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), before);
    lying.Get()->Destroy();
  }

  LevelSaveData::body->sceneData = Configs::scenes.Item("Level_2");
  TreasuresEntity* paper = Put(TreasuresData::bookID, 0, {-1, kFloorY, 0});
  ASSERT_NE(paper, nullptr);
  eng::Ref<TreasuresEntity> lying(paper);
  PlayerTo(-0.5f);
  UIManager::AddWindow<UI_StoryText>("UI_StoryText", UILayers::WINDOW_LAYER, false);  // any window
  ASSERT_EQ(UIManager::windowCount, 1);
  PressInteract();
  EXPECT_EQ(UIManager::windowCount, 1) << "no page over another window";
  EXPECT_TRUE(lying.IsAlive());
}

TEST_F(TreasurePickupTest, TheTipsOpenOnlyInReachWithNoWindowOpenAndCloseOnLeaving) {
  // The pickup keeps its claim exactly while the floating panel it asked for shows.
  UI_ItemTips* tips = UI_ItemTips::instance();
  ASSERT_NE(tips, nullptr);
  TreasuresEntity* sword = Put(1002, 1, {-2, kFloorY, 0});
  ASSERT_NE(sword, nullptr);
  struct Step {
    const char* what;
    float playerX;
    int windows;
    bool mayShow;
  };
  const Step steps[] = {{"far", -4.5f, 0, false},
                        {"in reach, a window open", -2.5f, 1, false},
                        {"in reach", -2.5f, 0, true},
                        {"walked away", -4.5f, 0, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    UIManager::windowCount = s.windows;
    PlayerTo(s.playerX);
    EXPECT_EQ(sword->isShow(), s.playerX > -3);
    if (!s.mayShow) {
      EXPECT_FALSE(tips->isActive());
    }
    EXPECT_EQ(sword->isSelfShow, tips->isActive());
  }
  UIManager::windowCount = 0;
}

TEST_F(TreasurePickupTest, AGoodsPriceTurnsRedWhileTheGoldIsShortAndReadsInTheWorld) {
  TreasuresEntity* plain = Put(1001, 2, {4, kFloorY, 0});
  TreasuresEntity* goods = Put(1001, 2, {2, kFloorY, 0}, true);
  ASSERT_TRUE(plain && goods);
  EXPECT_FALSE(plain->transform().Find("Price")->sceneObject()->IsActiveSelf());
  eng::UiLabel* label = PriceLabel(goods);
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->sceneObject()->IsActiveInTree());
  const int price = goods->treasuresData->price();
  ASSERT_GT(price, 0);
  const std::string text = AssetManager::GetPrice(price);
  const std::string red = "<color=#FF0000>" + text + "</color>";
  AssetManager::Clear(AssetType::gold);
  goods->SetPirce(AssetType::gold, 0);
  EXPECT_EQ(label->text(), red);
  AssetManager::AddAsset(AssetType::gold, price);
  EXPECT_EQ(label->text(), text);
  AssetManager::AddAsset(AssetType::gold, -1);
  EXPECT_EQ(label->text(), red);
  AssetManager::AddAsset(AssetType::soul, 5);  // any change of the wallet looks again
  EXPECT_EQ(label->text(), red);
  // A label of its own in the world, above the pickup, drawn by the stage camera.
  auto* canvas = label->sceneObject()->Get<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->IsRootCanvas());
  EXPECT_EQ(canvas->renderMode, eng::CanvasRenderMode::World);
  EXPECT_NE(canvas->DrawingCamera(), nullptr);
  EXPECT_GT(label->transform().position().y, goods->transform().position().y + 0.5f);
  EXPECT_NEAR(label->transform().position().x, goods->transform().position().x, 1e-4f);
  EXPECT_LT(canvas->ScaleFactor(), 1) << "a few world units wide, not screen pixels";
  // Taken off the wallet's listeners with the pickup.
  TreasuresManager::RemoveTreasuresEntity(goods->uid);
  AssetManager::AddAsset(AssetType::gold, 1);
}

TEST_F(TreasurePickupTest, RemovingByUidTakesThatPickupOnlyAndAnUnknownUidNothing) {
  TreasuresEntity* a = Put(1001, 0, {2, kFloorY, 0});
  TreasuresEntity* b = Put(2001, 0, {3, kFloorY, 0});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->uid, a->uid + 1);
  const int bUid = b->uid;
  TreasuresManager::RemoveTreasuresEntity(12345);
  EXPECT_EQ(Pickups().size(), 2u);
  TreasuresManager::RemoveTreasuresEntity(a->uid);
  ASSERT_EQ(Pickups().size(), 1u);
  EXPECT_EQ(Pickups()[0]->uid, bUid);
}

// A pickup put back in the pool while its appearance effect still plays comes out again with
// only the effect of its new appearance.
TEST_F(TreasurePickupTest, APooledPickupComesBackWithOneAppearanceEffect) {
  auto effects = [](TreasuresEntity* t) {
    int n = 0;
    for (const auto& child : t->sceneObject()->children())
      n += child->IsActiveSelf() && child->name.rfind("SEF_TreasuresShow_Rank0", 0) == 0;
    return n;
  };
  TreasuresEntity* first = TreasuresManager::CreateItem(TreasuresData::Create(2001, 0), {2, kFloorY, 0}, true, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(effects(first), 1);
  eng::SceneObject* body = first->sceneObject();
  ObjectPool::Return(body);
  TreasuresEntity* again = TreasuresManager::CreateItem(TreasuresData::Create(1001, 0), {3, kFloorY, 0}, true, false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->sceneObject(), body) << "taken back from the pool";
  EXPECT_EQ(effects(again), 1);
  ObjectPool::Return(body);
  again = TreasuresManager::CreateItem(TreasuresData::Create(1001, 0), {3, kFloorY, 0}, false, false);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->sceneObject(), body);
  EXPECT_EQ(effects(again), 0) << "no effect asked, none kept";
}

TEST_F(TreasurePickupTest, BadCallsAndMissingContentAreLoggedAndPlaceNothing) {
  struct Case {
    const char* what;
    std::function<void()> breakIt, mendIt;
    const char* error;
  };
  std::string mapped;
  eng::SceneObject* place = eng::Scene::FindByName("BattleObjects")->transform.Find("Treasures")->sceneObject();
  const Case cases[] = {
      {"no template",
       [&] {
         mapped = *ObjectPool::nameDic.Find("treasuresprefabenity");
         ObjectPool::nameDic.Remove("treasuresprefabenity");
       },
       [&] { ObjectPool::nameDic.Add("treasuresprefabenity", mapped); },
       "the template \"TreasuresPrefabEnity\" cannot be made"},
      {"no place for pickups", [&] { place->name = "Elsewhere"; }, [&] { place->name = "Treasures"; },
       "the scene has no \"BattleObjects/Treasures\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt();
    EXPECT_EQ(TreasuresManager::CreateItem(TreasuresData::Create(1001, 0), {2, 0, 0}, true, false), nullptr);
    EXPECT_TRUE(log->HasError(c.error));
    c.mendIt();
    Frames(2);
    EXPECT_TRUE(Pickups().empty());
  }
  // A pickup given no treasure lies inert.
  TreasuresEntity* empty = TreasuresManager::CreateItem(nullptr, {2, 0, 0}, false, false);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(log->HasError("was given no treasure"));
  EXPECT_FALSE(empty->isInit);
  Frames(10);
  EXPECT_EQ(empty->transform().position(), (eng::Vec3{2, 0, 0}));
}

// Markers a test adds, with the stage's own as the stage has them.
class TreasureMarkerTest : public TreasurePickupTest {
 protected:
  void SetUp() override {
    stageTreasures = true;
    TreasurePickupTest::SetUp();
    Seconds(0.6f);  // the stage's own are down
    stageOwn = Pickups().size();
  }
  static eng::SceneObject* Marker(const std::string& name, eng::Vec3 at, int id, float timeChest = 0, int pLv = 0) {
    eng::SceneObject* o = eng::SceneObject::Create(name);
    o->SetActive(false);  // set up before it comes alive
    o->transform.SetPosition(at);
    auto* m = o->Add<TreasuresEntity>();
    m->id = id;
    m->timeChest = timeChest;
    m->pLv = pLv;
    o->SetActive(true);
    return o;
  }
  std::vector<TreasuresEntity*> NewPickups() const {
    std::vector<TreasuresEntity*> all = Pickups();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(stageOwn, all.size())), all.end()};
  }
  std::size_t stageOwn = 0;
};

TEST_F(TreasureMarkerTest, TheStageOwnMarkersAndShelfPutTheirTreasuresDown) {
  // The shelf's goods come first, as soon as the pool can make them; the markers' half a second on.
  std::vector<int> ids;
  for (TreasuresEntity* t : Pickups()) ids.push_back(t->treasuresData->id);
  EXPECT_EQ(ids, (std::vector<int>{3003, 2001, 1002, 3002}));
  for (TreasuresEntity* t : Pickups()) {
    EXPECT_EQ(t->treasuresData->lv, t->isGoods ? 3 : 0);
    EXPECT_EQ(t->transform().Find("Price")->sceneObject()->IsActiveSelf(), t->isGoods);
  }
  EXPECT_TRUE(eng::Scene::FindByName("TreasureMarkers")->children().empty()) << "the markers go at once";
}

TEST_F(TreasureMarkerTest, AFixedTreasureComesHalfASecondLaterWhereItsMarkerWas) {
  eng::Ref<eng::SceneObject> marker(Marker("Marker", {8, 3, 0}, 2002));
  EXPECT_FALSE(marker.IsAlive()) << "gone at once";
  Seconds(0.4f);
  EXPECT_TRUE(NewPickups().empty());
  Seconds(0.2f);
  ASSERT_EQ(NewPickups().size(), 1u);
  TreasuresEntity* t = NewPickups()[0];
  EXPECT_EQ(t->treasuresData->id, 2002);
  EXPECT_EQ(t->treasuresData->lv, 0);
  EXPECT_NE(t->treasuresData->attr, nullptr) << "rolled as it comes";
  EXPECT_NEAR(t->transform().position().x, 8, 1e-3f);
  bool effect = false;
  for (const auto& child : t->sceneObject()->children()) effect |= child->name.rfind("SEF_TreasuresShow", 0) == 0;
  EXPECT_TRUE(effect);
}

TEST_F(TreasureMarkerTest, ARestoreOrAnotherStageLeavesAPendingTreasureOut) {
  auto lying = [](int id) {
    const std::vector<TreasuresEntity*> all = Pickups();
    return std::count_if(all.begin(), all.end(), [&](TreasuresEntity* t) { return t->treasuresData->id == id; });
  };
  // A slot restore: the saved pickups stand for what the markers put down, so neither a pending
  // one nor one of a room rebuilt afterwards comes.
  Marker("Marker", {8, 3, 0}, 2002);
  TreasuresEntity::CancelPendingSpawns();
  Marker("Rebuilt", {9, 3, 0}, 2003);
  Seconds(1);
  EXPECT_EQ(lying(2002), 0);
  EXPECT_EQ(lying(2003), 0);
  // The same stage loaded again: its own markers place theirs, the old one's does not come.
  Marker("Marker", {8, 3, 0}, 2002);
  ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
  Seconds(1);
  EXPECT_EQ(lying(2002), 0);
  EXPECT_EQ(lying(2001), 1);
}

TEST_F(TreasureMarkerTest, AMarkerOfATreasureWithoutARowIsLoggedAndGoes) {
  eng::Ref<eng::SceneObject> marker(Marker("Broken", {8, 3, 0}, 987654));
  EXPECT_FALSE(marker.IsAlive());
  EXPECT_TRUE(log->HasError("the marker \"Broken\" of treasure 987654 names no Treasures row"));
  Seconds(1);
  EXPECT_TRUE(NewPickups().empty());
  // The story paper has no row and is placed all the same.
  Marker("Paper", {8, 3, 0}, TreasuresData::bookID);
  Seconds(0.6f);
  ASSERT_EQ(NewPickups().size(), 1u);
  EXPECT_TRUE(NewPickups()[0]->isBook());
}

TEST_F(TreasureMarkerTest, AChestMarkerBecomesAChestOfTheStagesRankPlusItsOffset) {
  struct Case {
    int pLv;
    int minRank, maxRank;  // the test stage is stage 0, whose rates stop at rank 2
  };
  for (const Case& c : {Case{2, 2, 2}, Case{0, 0, 2}}) {
    SCOPED_TRACE(c.pLv);
    const std::size_t before = eng::Scene::FindAll<ChestEntity>().size();
    eng::SceneObject* marker = Marker("ChestMarker", {12, 0, 0}, 0, 45, c.pLv);
    Seconds(0.4f);
    EXPECT_EQ(eng::Scene::FindAll<ChestEntity>().size(), before);
    Seconds(0.2f);
    const std::vector<ChestEntity*> chests = eng::Scene::FindAll<ChestEntity>();
    ASSERT_EQ(chests.size(), before + 1);
    const ChestEntity* chest = chests.back();
    EXPECT_GE(chest->treasuresData->lv, c.minRank);
    EXPECT_LE(chest->treasuresData->lv, c.maxRank);
    EXPECT_EQ(chest->transform().position(), (eng::Vec3{12, 0, 0}));
    EXPECT_FLOAT_EQ(chest->timeChest, 45);
    EXPECT_FALSE(marker->IsActiveSelf());
  }
}

}  // namespace

namespace {

// The first stage of a run, generated: the start-of-run talent at its full count puts three
// treasures down on the places its scene keeps for them, over the start room's floor.
class FirstStageTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    combat_test::LoadTemplateMap();
    eng::Random::Seed(5);
  }
  /// The treasures lying in the stage; a story paper the stage may lay among its chests is not one.
  static std::vector<TreasuresEntity*> Pickups() {
    std::vector<TreasuresEntity*> out;
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (t->isInit && !t->isBook()) out.push_back(t);
    return out;
  }
};

TEST_F(FirstStageTest, TheStartingTreasuresLieOnTheirThreePlaces) {
  TalentTreeSaveData::body->talentDic.Set(101, 1);
  TalentTreeSaveData::body->talentDic.Set(103, 2);  // three treasures
  ASSERT_TRUE(eng::Scenes::LoadNow("Level_1"));
  for (int i = 0; i < 600 && Pickups().empty(); ++i) Frames(1);
  Frames(90);
  const eng::SceneObject* places = eng::Scene::FindByName("StartItems");
  ASSERT_NE(places, nullptr);
  ASSERT_EQ(places->children().size(), 3u);
  const std::vector<TreasuresEntity*> lying = Pickups();
  ASSERT_EQ(lying.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const eng::Vec3 place = places->children()[i]->transform.position();
    const eng::Vec3 at = lying[i]->transform().position();
    EXPECT_NEAR(at.x, place.x, 1e-3f);
    EXPECT_LT(at.y, place.y);
    EXPECT_GE(at.y, 2 - 1e-4f) << "on the start room's floor";
    EXPECT_LT(at.y, 2.1f);
  }
  EXPECT_FALSE(log->HasError(""));
}

}  // namespace
