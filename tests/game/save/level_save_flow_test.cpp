// The level record in play: a stage saved in the test stage and continued from the title with
// the real game manager, through "LoadingScene" and the loading bar, comes back as it was; the
// restore's edge cases run on the same stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_raw_image.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/devtools/test_stage_goods.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/scene_loader.hpp"
#include "game/framework/serialize_helper.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/fog_png_cache.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/treasures/treasures_save_data.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_mini_map.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/game/save/save_test_util.hpp"
#include "tests/support/game_world.hpp"

namespace {

// One character as the test expects it back.
struct Expected {
  int eid;
  eng::Vec3 pos;
  float hp;
  std::vector<int> buffs;
};

std::shared_ptr<eng::Texture> NoiseTexture(int w, int h) {
  auto t = std::make_shared<eng::Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel(
          x, y, {eng::Random::Range(0.0f, 1.0f), eng::Random::Range(0.0f, 1.0f), 0.5f, eng::Random::Range(0.0f, 1.0f)});
  return t;
}

std::shared_ptr<LevelLinkData> Room(const std::string& name, bool built) {
  auto link = std::make_shared<LevelLinkData>();
  link->tileData = std::make_shared<LevelTileData>();
  link->tileData->name = name;
  link->tileData->size = std::make_shared<MyVector3>(20, 10, 0);
  link->isCreate = built;
  return link;
}

/// The test stage's switch "DoorSwitch_<n>"; its uid is the one its place gives.
SCA_DoorSwitch* Switch(int n) {
  for (SCA_DoorSwitch* s : eng::Scene::FindAll<SCA_DoorSwitch>())
    if (s->sceneObject()->name == "DoorSwitch_" + std::to_string(n)) {
      EXPECT_EQ(s->uid, SCA_DoorSwitch::UidAt(s->transform().position()));
      return s;
    }
  return nullptr;
}

class LevelSaveFlow : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    combat_test::LoadTemplateMap();
    eng::Random::Seed(11);
  }

  // The test stage as it ships, set up and standing, but for its chests (and the story paper one
  // of them may be): each test places its own. Without `ownTreasures` its markers and shop goods
  // put nothing down either.
  void StartStage(bool ownTreasures = true) {
    ASSERT_TRUE(eng::Scenes::LoadNow("TestStage"));
    if (!ownTreasures) {
      TreasuresEntity::CancelPendingSpawns();
      if (TestStageGoods* goods = eng::Scene::FindFirst<TestStageGoods>()) goods->treasure = 0;
    }
    for (int i = 0; i < 120 && !Player(); ++i) Frames(1);
    ASSERT_NE(Player(), nullptr);
    for (ChestEntity* chest : eng::Scene::FindAll<ChestEntity>()) ObjectPool::Return(chest->sceneObject());
    for (TreasuresEntity* paper : eng::Scene::FindAll<TreasuresEntity>()) eng::DestroyNow(paper->sceneObject());
    Seconds(0.5f);
  }
  static CharacterEntity* Player() {
    PlayerController* pc = PlayerController::instance();
    CharacterEntity* c = pc ? pc->entity.Get() : nullptr;
    return c && c->entityData ? c : nullptr;
  }
  static std::vector<CharacterEntity*> Monsters() {
    std::vector<CharacterEntity*> out;
    for (CharacterEntity* c : eng::Scene::FindAll<CharacterEntity>())
      if (!c->isPlayer()) out.push_back(c);
    return out;
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // The treasures lying in the stage (markers are not set up as pickups).
  static std::vector<TreasuresEntity*> Pickups() {
    std::vector<TreasuresEntity*> out;
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (t->isInit) out.push_back(t);
    return out;
  }

  // Saves the slot and waits for its file and completion.
  void Save() {
    SaveManager::SaveGame(0, nullptr);
    SaveManager::WaitForWrites();
    Frames(2);
  }
  // Continues slot 0 from the title as the title's "Load" does, until the frame the saved stage
  // is rebuilt in; the scenes passed through are noted.
  // `change`, when given, runs on the level record as the slot has just been read.
  void ContinueFromTitle(const std::function<void(LevelSaveData&)>& change = nullptr) {
    ASSERT_TRUE(eng::Scenes::LoadNow("Login"));
    Frames(2);
    const int inits = BattleManager::initCount;
    SaveManager::LoadGame(false, 0);
    if (change) change(*LevelSaveData::body);
    for (int i = 0; i < 600 && BattleManager::initCount == inits; ++i) {
      Frames(1);
      if (scenes.empty() || scenes.back() != eng::Scenes::ActiveName()) scenes.push_back(eng::Scenes::ActiveName());
      barSeen = barSeen || SceneLoader::IsChanging();
    }
    ASSERT_GT(BattleManager::initCount, inits) << "the stage did not start again";
  }

  std::vector<std::string> scenes;
  bool barSeen = false;
};

TEST_F(LevelSaveFlow, ASavedStageContinuedFromTheTitleComesBackAsItWas) {
  StartStage();
  CharacterEntity* player = Player();
  player->transform().SetPosition({12, -1, 0});
  player->entityData->battleDatas.hp = 37;
  player->AddBuff(1004, false, nullptr);
  std::vector<CharacterEntity*> monsters = Monsters();
  ASSERT_GE(monsters.size(), 2u);
  monsters[0]->entityData->battleDatas.hp = 5;
  monsters[0]->AddBuff(1010, false, nullptr);
  monsters[1]->transform().SetPosition({20, 2, 0});
  monsters[1]->isFrozen = true;
  monsters[1]->alertRange = 9;
  // The giant slime shares the slime's template: it must come back as row 8, not as the template's row.
  const auto slime = std::find_if(monsters.begin(), monsters.end(), [](CharacterEntity* c) {
    return c->sceneObject()->name.rfind("Enemy_Slime", 0) == 0;
  });
  ASSERT_NE(slime, monsters.end());
  (*slime)->eid = (*slime)->entityData->eid = 8;
  AssetManager::AddAsset(AssetType::gold, 321);
  AssetManager::AddAsset(AssetType::soul, 7);
  ASSERT_NE(Switch(1), nullptr);
  ASSERT_NE(Switch(2), nullptr);
  Switch(2)->OnSwitch(false);
  LevelSaveData::textureDic.Add("Map_1", NoiseTexture(50, 50));
  LevelSaveData::textureDic.Add("Map_2", NoiseTexture(30, 20));
  LevelSaveData::body->sizeDic.Add("Map_1", MyVector3(50, 50, 0));
  LevelSaveData::body->sizeDic.Add("Map_2", MyVector3(30, 20, 0));
  // A graph in a stage without generated rooms is not rebuilt.
  LevelManager::startLink = Room("Room_A", true);
  ChestEntity* chest = TreasuresManager::CreateChest(std::make_shared<TreasuresData>(6001, 3), {30, -3.5f, 0}, 0);
  ASSERT_NE(chest, nullptr);
  chest->Load(true);
  ASSERT_NE(TreasuresManager::CreateItem(std::make_shared<TreasuresData>(1001, 0), {2, -3.5f, 0}, false, false),
            nullptr);
  ASSERT_NE(TreasuresManager::CreateItem(std::make_shared<TreasuresData>(3001, 1), {4, -3.5f, 0}, false, true),
            nullptr);
  TreasuresEntity* broken =
      TreasuresManager::CreateItem(std::make_shared<TreasuresData>(0, 0), {5, -3.5f, 0}, false, false);
  ASSERT_NE(broken, nullptr);
  const int brokenUid = broken->uid;
  const std::size_t lying = Pickups().size();  // the stage's own treasures are down too

  std::vector<Expected> expected;
  for (CharacterEntity* c : eng::Scene::FindAll<CharacterEntity>()) {
    Expected e{c->entityData->eid, c->transform().position(), c->hp(), {}};
    for (const auto& b : c->GetBuffList()) e.buffs.push_back(b->id);
    expected.push_back(e);
  }
  const int gold = AssetManager::GetAsset(AssetType::gold);
  const int souls = AssetManager::GetAsset(AssetType::soul);
  const std::size_t fog = LevelSaveData::textureDic.size();  // the map's cells and the two above
  const eng::RgbaImage map1 = LevelSaveData::textureDic.Find("Map_1")->get()->image();
  const eng::RgbaImage map2 = LevelSaveData::textureDic.Find("Map_2")->get()->image();
  Save();
  ASSERT_TRUE(std::filesystem::exists(SaveManager::saveFilePath() / SaveManager::FileName(0)));

  ContinueFromTitle();
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "LoadingScene"), scenes.end());
  EXPECT_TRUE(barSeen);
  EXPECT_EQ(eng::Scenes::ActiveName(), "TestStage");
  EXPECT_FALSE(LevelSaveData::isLoad);

  // Every character in place with its HP and buffs, the scene's own ones gone (the set-up
  // switches them off for a moment; the registry holds them all).
  EXPECT_EQ(BattleManager::entityList.size(), expected.size());
  std::vector<CharacterEntity*> all;
  for (const auto& r : BattleManager::entityList)
    if (CharacterEntity* c = r.Get()) all.push_back(c);
  ASSERT_EQ(all.size(), expected.size());
  for (const Expected& e : expected) {
    auto it = std::find_if(all.begin(), all.end(), [&](CharacterEntity* c) {
      return c->entityData->eid == e.eid && (c->transform().position() - e.pos).Length() < 0.01f;
    });
    ASSERT_NE(it, all.end()) << "eid " << e.eid << " at " << e.pos.x << ", " << e.pos.y;
    EXPECT_FLOAT_EQ((*it)->hp(), e.hp) << "eid " << e.eid;
    if (e.eid != -1) {
      EXPECT_EQ((*it)->eid, e.eid) << "the character's own id follows its saved row";
    }
    std::vector<int> buffs;
    for (const auto& b : (*it)->GetBuffList()) buffs.push_back(b->id);
    EXPECT_EQ(buffs, e.buffs) << "eid " << e.eid;
  }
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(Player()->entityData->eid, -1);
  const auto frozen = std::find_if(all.begin(), all.end(), [](CharacterEntity* c) { return c->alertRange == 9; });
  ASSERT_NE(frozen, all.end());
  EXPECT_TRUE((*frozen)->isFrozen);

  // The wallet, no start drops on top.
  EXPECT_EQ(AssetManager::asset, LevelSaveData::body->assetDic);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::gold), gold);
  EXPECT_EQ(AssetManager::GetAsset(AssetType::soul), souls);

  // Only the switch that was on.
  EXPECT_FALSE(Switch(1)->isOn);
  EXPECT_TRUE(Switch(2)->isOn);
  EXPECT_TRUE(eng::Scene::FindByName("DoorSwitches")->transform.Find("Door_2/Open")->sceneObject()->IsActiveSelf());
  EXPECT_TRUE(eng::Scene::FindByName("DoorSwitches")->transform.Find("Door_1/Close")->sceneObject()->IsActiveSelf());

  // The fog bit for bit, and its PNG bytes dropped.
  ASSERT_EQ(LevelSaveData::textureDic.size(), fog);
  EXPECT_EQ(LevelSaveData::textureDic.Find("Map_1")->get()->image().pixels, map1.pixels);
  EXPECT_EQ(LevelSaveData::textureDic.Find("Map_2")->get()->image().pixels, map2.pixels);
  EXPECT_EQ(LevelSaveData::textureDic.Find("Map_2")->get()->width(), 30);
  EXPECT_EQ(LevelSaveData::textureDic.Find("Map_1")->get()->filter, eng::TextureFilter::Bilinear);
  EXPECT_EQ(LevelSaveData::body->textureSaveDic.size(), 0u);

  // The chest opened, the pickups but the one without a treasure id, the goods on sale.
  std::vector<ChestEntity*> chests = eng::Scene::FindAll<ChestEntity>();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_TRUE(chests[0]->isOpen);
  EXPECT_EQ(chests[0]->treasuresData->id, 6001);
  EXPECT_EQ(Pickups().size(), lying - 1);
  EXPECT_TRUE(log->HasOrdinary("存在错误宝物ID：" + std::to_string(brokenUid)));
  // The stage's own goods and the test's.
  std::vector<int> wares;
  wares.reserve(Npc_ShopMaster::treasuresList.size());
  for (const auto& r : Npc_ShopMaster::treasuresList) wares.push_back(r.Get()->treasuresData->id);
  std::sort(wares.begin(), wares.end());
  EXPECT_EQ(wares, (std::vector<int>{3001, 3003}));

  // The stage without generated rooms built none.
  EXPECT_EQ(LevelManager::startLink, nullptr);
  EXPECT_EQ(LevelManager::loadLevelCount, 0);
}

// Chests saved open, shut, opening and with a deadline: an opened chest whose treasure came out
// stays open; one saved between the interaction and its treasure's coming out (0.4 s) comes back
// shut, holding it; the one with a deadline is labelled again; each takes a fresh number.
TEST_F(LevelSaveFlow, ChestsComeBackOpenOnlyOnceTheirTreasureCameOut) {
  StartStage(false);
  LevelSaveData::body->gameTime = 100;
  const auto place = [](int lv, float x, float deadline) {
    return TreasuresManager::CreateChest(std::make_shared<TreasuresData>(6001, lv), {x, -3.5f, 0}, deadline);
  };
  ChestEntity* emptied = place(0, -2, 0);
  emptied->Open();
  Seconds(0.5f);
  ASSERT_TRUE(emptied->isEmptied());
  place(2, 4, 0);
  place(4, 24, 500);
  ChestEntity* opening = place(1, 30, 0);
  opening->Open();
  ASSERT_TRUE(opening->isOpen);
  ASSERT_FALSE(opening->isEmptied());
  const int lastUid = TreasuresSaveData::body->chestUidCount;
  Save();

  ContinueFromTitle();
  std::map<float, ChestEntity*> byX;
  for (ChestEntity* c : eng::Scene::FindAll<ChestEntity>()) byX[c->transform().position().x] = c;
  ASSERT_EQ(byX.size(), 4u);
  struct Expect {
    float x;
    bool open;
    int lv;
    float deadline;
  };
  for (const Expect& e :
       {Expect{-2, true, 0, 0}, Expect{4, false, 2, 0}, Expect{24, false, 4, 500}, Expect{30, false, 1, 0}}) {
    SCOPED_TRACE(e.x);
    ChestEntity* c = byX[e.x];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->isOpen, e.open);
    EXPECT_EQ(c->isEmptied(), e.open);
    EXPECT_EQ(c->treasuresData->lv, e.lv);
    EXPECT_EQ(c->timeChest, e.deadline);
    EXPECT_GT(c->uid, lastUid) << "a restored chest takes a fresh number";
  }
  // The emptied chest's treasure lies as a pickup; the one saved while opening still holds its own.
  std::vector<TreasuresEntity*> items = eng::Scene::FindAll<TreasuresEntity>();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->treasuresData->lv, 0);
  Seconds(1);
  EXPECT_EQ(eng::Scene::FindAll<TreasuresEntity>().size(), 1u);

  // The deadline's label is back over its chest, white: the clock stands at 100.
  eng::SceneObject* labels = eng::Scene::FindByName("ChestTimes");
  ASSERT_NE(labels, nullptr);
  std::vector<std::string> texts;
  for (const auto& l : labels->children())
    if (l->IsActiveSelf()) texts.push_back(l->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>()->text());
  EXPECT_EQ(texts, std::vector<std::string>{"8m 20s"});
}

// The stage's own treasures (its markers' three, one of them taken, and its shop goods) and a
// dropped one, all lying at rest: after a continue each is back once, the same treasure in the
// same place, and the markers and the shelf that put the stage's own down place nothing more.
TEST_F(LevelSaveFlow, TreasuresLyingInTheStageComeBackOnceEachWhereTheyLay) {
  StartStage();
  Seconds(0.5f);
  const std::vector<TreasuresEntity*> own = Pickups();
  ASSERT_EQ(own.size(), 4u);
  const auto shuriken =
      std::find_if(own.begin(), own.end(), [](TreasuresEntity* t) { return t->treasuresData->id == 2001; });
  ASSERT_NE(shuriken, own.end());
  TreasuresManager::RemoveTreasuresEntity((*shuriken)->uid);
  ASSERT_NE(TreasuresManager::CreateItem(TreasuresData::Create(4001, 1), {-7, -2, 0}, true, false), nullptr);
  Seconds(1.5f);

  struct Lying {
    int id, lv;
    std::vector<int> attrs;
    std::vector<float> values;
    bool goods;
    eng::Vec3 pos;
  };
  auto gather = [] {
    std::vector<Lying> out;
    for (TreasuresEntity* t : Pickups()) {
      Lying l{t->treasuresData->id, t->treasuresData->lv, {}, {}, t->isGoods, t->transform().position()};
      for (int a : t->treasuresData->attrIDList) {
        l.attrs.push_back(a);
        l.values.push_back(t->treasuresData->attr->GetAttr(a));
      }
      out.push_back(l);
    }
    std::sort(out.begin(), out.end(), [](const Lying& a, const Lying& b) { return a.id < b.id; });
    return out;
  };
  const std::vector<Lying> before = gather();
  ASSERT_EQ(before.size(), 4u);
  Save();
  ContinueFromTitle();
  Seconds(1);  // past the markers' half second

  const std::vector<Lying> after = gather();
  ASSERT_EQ(after.size(), before.size()) << "none doubled, none lost";
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].id);
    EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_EQ(after[i].lv, before[i].lv);
    EXPECT_EQ(after[i].attrs, before[i].attrs);
    EXPECT_EQ(after[i].values, before[i].values);
    EXPECT_EQ(after[i].goods, before[i].goods);
    EXPECT_LT((after[i].pos - before[i].pos).Length(), 0.01f);
  }
  ASSERT_EQ(Npc_ShopMaster::treasuresList.size(), 1u);
  EXPECT_EQ(Npc_ShopMaster::treasuresList[0].Get()->treasuresData->id, 3003);
}

// A player saved with HP below 0 is staggered and dies 1.5 s after the restore; one saved with
// exactly 0 is not staggered and is ended by the set-up's check after 1 s.
TEST_F(LevelSaveFlow, APlayerSavedWithoutHpDiesAfterTheRestore) {
  struct Case {
    float hp;
    bool staggered;
  };
  for (const Case& c : {Case{-5, true}, Case{0, false}}) {
    SCOPED_TRACE(c.hp);
    StartStage();
    Player()->entityData->battleDatas.hp = c.hp;
    Save();
    ContinueFromTitle();
    CharacterEntity* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isDeath);
    EXPECT_EQ(player->unbalanceTime > 1.4f, c.staggered);
    Seconds(1.6f);
    EXPECT_TRUE(Player() == nullptr || Player()->isDeath);
    TearDown();
    SetUp();
  }
}

// Restores in the stage itself, from a record the test writes: each broken part is logged and
// left out, the rest comes back.
TEST_F(LevelSaveFlow, RecordsThatCannotBeRebuiltAreLoggedAndTheRestIsRestored) {
  StartStage();
  LevelSaveData& level = *LevelSaveData::body;
  level.SaveData();
  const std::size_t mapCells = level.textureSaveDic.size();
  const std::size_t characters = level.characterList.size();
  auto unknown = std::make_shared<LevelSaveData::CharacterData>();
  unknown->entityData = std::make_shared<EntityData>();
  unknown->entityData->eid = 987654;
  level.characterList.push_back(unknown);
  level.characterList.push_back(nullptr);
  level.chestList.push_back(nullptr);
  level.treasuresList.push_back(nullptr);
  // A chest whose treasure has no row, one whose template the map no longer names, one that is fine.
  const auto chest = [&level](int id, int lv, float x) {
    auto d = std::make_shared<LevelSaveData::ChestData>();
    d->treasuresData = std::make_shared<TreasuresData>(id, lv);
    d->pos = MyVector3(x, -3.5f, 0);
    d->uid = 70 + lv;
    level.chestList.push_back(d);
  };
  chest(987654, 0, 2);
  chest(6001, 5, 4);
  chest(6001, 2, 6);
  ASSERT_TRUE(ObjectPool::nameDic.Remove("chest_3"));

  auto png = [](int w, int h) { return eng::EncodePng(NoiseTexture(w, h)->image()); };
  level.textureSaveDic.Add("NoSize", png(8, 8));
  level.textureSaveDic.Add("Garbage", {0x89, 'P', 'N', 'G', 1, 2, 3});
  level.sizeDic.Add("Garbage", MyVector3(8, 8, 0));
  level.textureSaveDic.Add("Resized", png(12, 6));
  level.sizeDic.Add("Resized", MyVector3(99999, 1e30f, 0));
  level.textureSaveDic.Add("Huge", png(FogPngCache::kMaxFogSide + 1, 1));
  level.sizeDic.Add("Huge", MyVector3(FogPngCache::kMaxFogSide + 1, 1, 0));
  level.textureSaveDic.Add("Fine", png(5, 4));
  level.sizeDic.Add("Fine", MyVector3(5.9f, 4.2f, 0));

  LevelSaveData::isLoad = true;
  level.LoadGame();
  EXPECT_FALSE(LevelSaveData::isLoad);
  EXPECT_TRUE(log->HasError("monster 987654 cannot be restored"));
  EXPECT_TRUE(log->HasError("a saved character has no data"));
  EXPECT_EQ(BattleManager::entityList.size(), characters);
  EXPECT_TRUE(log->HasError("the saved chest 70 holds treasure 987654, which has no Treasures row"));
  EXPECT_TRUE(log->HasError("找不到预制件："));
  ASSERT_EQ(eng::Scene::FindAll<ChestEntity>().size(), 1u);
  EXPECT_EQ(eng::Scene::FindAll<ChestEntity>()[0]->treasuresData->lv, 2);

  EXPECT_TRUE(log->HasError("\"NoSize\" has no size"));
  EXPECT_TRUE(log->HasError("\"Garbage\" does not decode"));
  EXPECT_TRUE(log->HasError("\"Huge\" does not decode"));
  EXPECT_TRUE(log->HasError("\"Resized\" is 12 x 6"));
  ASSERT_EQ(LevelSaveData::textureDic.size(), mapCells + 2);
  EXPECT_EQ(LevelSaveData::textureDic.Find("Resized")->get()->width(), 12);
  EXPECT_EQ(LevelSaveData::textureDic.Find("Resized")->get()->height(), 6);
  EXPECT_EQ(LevelSaveData::textureDic.Find("Fine")->get()->height(), 4);
}

// A slot whose switch list names a uid no switch of the stage has (a save of an older layout, a
// hand edit): continued from the title, that entry is logged and left out, the saved switch
// comes back on, and the stage plays on.
TEST_F(LevelSaveFlow, AnUnknownSavedSwitchUidIsLoggedAndTheStagePlaysOn) {
  StartStage();
  ASSERT_NE(Switch(1), nullptr);
  Switch(1)->OnSwitch(false);
  Save();
  ContinueFromTitle([](LevelSaveData& level) {
    auto unknown = std::make_shared<LevelSaveData::DoorSwitchData>();
    unknown->uid = 987654;
    unknown->isOn = true;
    level.doorSwitchList.push_back(unknown);
  });
  Frames(2);
  EXPECT_TRUE(log->HasError("no switch of the stage has the saved uid 987654"));
  ASSERT_NE(Switch(1), nullptr);
  EXPECT_TRUE(Switch(1)->isOn);
  EXPECT_FALSE(Switch(2)->isOn);
  Seconds(1);
  ASSERT_NE(Player(), nullptr);
  EXPECT_FALSE(Player()->isDeath);
  EXPECT_EQ(GameManager::gameState, GameState::Run);
}

// A frozen monster made in a stage whose template map has lost the ice and the frozen box: each
// missing template is logged, the monster stands frozen without them, wakes when freed, and the
// stage plays on.
TEST_F(LevelSaveFlow, AFrozenMonsterWithoutItsTemplatesIsLoggedAndThePlayGoesOn) {
  StartStage();
  ASSERT_TRUE(ObjectPool::nameDic.Remove("eft_frozen"));
  ASSERT_TRUE(ObjectPool::nameDic.Remove("frozenmonstereventbox"));
  eng::SceneObject* o = ObjectPool::Instantiate("Enemy_SlimeTraining");
  ASSERT_NE(o, nullptr);
  o->transform.SetPosition({-2, -3.5f, 0});
  auto* m = o->Get<CharacterEntity>();
  ASSERT_NE(m, nullptr);
  m->eid = 17;
  m->isFrozen = true;
  BattleManager::AddChar(m, false);
  EXPECT_TRUE(log->HasError("找不到预制件：eft_frozen"));
  EXPECT_TRUE(log->HasError("找不到预制件：frozenmonstereventbox"));
  EXPECT_TRUE(m->isFrozen);
  EXPECT_FALSE(m->obj_EFT_Frozen.IsAlive());
  EXPECT_FALSE(m->obj_event_FrozenBox.IsAlive());
  m->UnFrozen();
  Seconds(2);
  EXPECT_FALSE(m->isFrozen);
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(GameManager::gameState, GameState::Run);
}

TEST_F(LevelSaveFlow, UnchangedFogTexturesAreNotEncodedAgain) {
  StartStage();
  auto a = NoiseTexture(50, 50);
  auto b = NoiseTexture(50, 50);
  LevelSaveData::textureDic.Add("A", a);
  LevelSaveData::textureDic.Add("B", b);
  LevelSaveData& level = *LevelSaveData::body;
  // The stage's map has made its own cells too; they stand still, as the player does.
  const int all = static_cast<int>(LevelSaveData::textureDic.size());
  ASSERT_GT(all, 2);
  level.SaveData();
  EXPECT_EQ(FogPngCache::encodeCount, all);
  const std::vector<std::uint8_t> first = *level.textureSaveDic.Find("A");
  level.SaveData();
  EXPECT_EQ(FogPngCache::encodeCount, all);
  EXPECT_EQ(*level.textureSaveDic.Find("A"), first);
  b->SetPixel(3, 4, eng::Color{0, 0, 0, 0});  // drawn without Apply: still seen
  level.SaveData();
  EXPECT_EQ(FogPngCache::encodeCount, all + 1);
  EXPECT_EQ(eng::DecodePng(*level.textureSaveDic.Find("B"))->pixels, b->image().pixels);
  level.NextStage();
  EXPECT_EQ(LevelSaveData::textureDic.size(), 0u);
  EXPECT_EQ(FogPngCache::encodeCount, 0);
}

TEST_F(LevelSaveFlow, ADeadMonsterIsNotGatheredButADeadPlayerIs) {
  StartStage();
  std::vector<CharacterEntity*> monsters = Monsters();
  ASSERT_FALSE(monsters.empty());
  monsters[0]->entityData->battleDatas.hp = 0;
  monsters[0]->Death(nullptr);
  Player()->entityData->battleDatas.hp = 0;
  Player()->Death(nullptr);
  LevelSaveData& level = *LevelSaveData::body;
  level.SaveData();
  int players = 0;
  for (const auto& d : level.characterList) {
    EXPECT_NE(d->entityData, monsters[0]->entityData);
    players += d->entityData->eid == -1;
  }
  EXPECT_EQ(players, 1);
  EXPECT_EQ(level.characterList.size(), eng::Scene::FindAll<CharacterEntity>().size() - 1);
}

// The fog as the test stage's maps show it: each cell's texture bytes, by cell name.
std::map<std::string, std::vector<std::uint8_t>> FogOf(const UI_MiniMap& view) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  for (const auto& cell : view.maskList)
    if (cell.image && cell.image->texture()) out[cell.name] = cell.image->texture()->image().pixels;
  return out;
}

// Walked, saved and continued: both maps show the fog as it was, to the bit, on the very textures
// the stage keeps.
TEST_F(LevelSaveFlow, AWalkedStageContinuedShowsItsFogBitForBitInBothMaps) {
  StartStage();
  for (const eng::Vec3 at : {eng::Vec3{2, -3.5f, 0}, eng::Vec3{12, -0.5f, 0}, eng::Vec3{30, -3.5f, 0}}) {
    Player()->transform().SetPosition(at);
    Frames(3);
  }
  UI_MiniMap* corner = UI_MiniMap::instance();
  ASSERT_NE(corner, nullptr);
  const auto before = FogOf(*corner);
  ASSERT_FALSE(before.empty());
  const std::size_t sizes = LevelSaveData::body->sizeDic.size();
  Save();
  ContinueFromTitle();
  ASSERT_EQ(eng::Scenes::ActiveName(), "TestStage");
  for (int i = 0; i < 10 && (!UI_MiniMap::instance() || UI_MiniMap::instance()->maskList.empty()); ++i) Frames(1);
  corner = UI_MiniMap::instance();
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(FogOf(*corner), before);
  for (const auto& cell : corner->maskList)
    EXPECT_EQ(cell.image->texture(), *LevelSaveData::textureDic.Find(cell.name)) << cell.name;
  UI_Map* map = UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true);
  ASSERT_NE(map, nullptr);
  map->initMap(false);
  EXPECT_EQ(FogOf(*map->miniMap.Get()), before);
  EXPECT_EQ(LevelSaveData::body->sizeDic.size(), sizes);
}

// Fog bytes that cannot come back leave fresh fog in their cell, logged, and the map goes on.
TEST_F(LevelSaveFlow, FogBytesMissingUndecodableOrResizedLeaveFreshFogAndALog) {
  struct Case {
    const char* what;
    std::function<void(LevelSaveData&)> change;
    const char* logged;
    int width, height;  // of the cell's texture afterwards
    bool fresh;
  };
  const Case cases[] = {
      {"missing", [](LevelSaveData& l) { l.textureSaveDic.Remove("(0, 0)"); }, "\"(0, 0)\" has a size but no texture",
       50, 50, true},
      {"undecodable",
       [](LevelSaveData& l) {
         l.textureSaveDic.Set("(0, 0)", {0x89, 'P', 'N', 'G', 1, 2});
       },
       "\"(0, 0)\" does not decode", 50, 50, true},
      {"sized unlike its entry",
       [](LevelSaveData& l) {
         eng::Texture small(20, 10);
         for (int y = 0; y < 10; ++y)
           for (int x = 0; x < 20; ++x) small.SetPixel(x, y, {1, 1, 1, 0.5f});
         l.textureSaveDic.Set("(0, 0)", eng::EncodePng(small.image()));
       },
       "\"(0, 0)\" is 20 x 10, its record says 50 x 50", 20, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartStage();
    Player()->transform().SetPosition({2, -3.5f, 0});
    Frames(3);
    Save();
    ContinueFromTitle(c.change);
    for (int i = 0; i < 10 && (!UI_MiniMap::instance() || UI_MiniMap::instance()->maskList.empty()); ++i) Frames(1);
    ASSERT_NE(UI_MiniMap::instance(), nullptr);
    EXPECT_TRUE(log->HasError(c.logged));
    const eng::Texture& t = **LevelSaveData::textureDic.Find("(0, 0)");
    EXPECT_EQ(t.width(), c.width);
    EXPECT_EQ(t.height(), c.height);
    if (c.fresh) {
      const MyVector3* size = LevelSaveData::body->sizeDic.Find("(0, 0)");
      ASSERT_NE(size, nullptr);
      EXPECT_EQ(size->x, 50);
      // Fresh fog, already cleared again around the player (x 2 at texel 2, 15 rows up).
      EXPECT_EQ(t.GetPixel(49, 0).a, 1);
    }
    // Walking over the cell reads and writes only within it.
    Player()->transform().SetPosition({40, -3.5f, 0});
    Frames(3);
    EXPECT_EQ(UI_MiniMap::instance()->maskList.front().image->texture().get(), &t);
    TearDown();
    SetUp();
  }
}

TEST(LevelSaveRecord, GetExtractDataIsNullPastTheList) {
  LevelSaveData level;
  level.extractList.push_back(std::make_shared<LevelSaveData::ExtractData>());
  EXPECT_NE(level.GetExtractData(0), nullptr);
  EXPECT_EQ(level.GetExtractData(1), nullptr);
  EXPECT_EQ(level.GetExtractData(-1), nullptr);
}

// "Level_1" (a test scene of that name): a saved graph that had built a jump or bat room is
// dropped and "Level_1" generates afresh; other graphs are rebuilt room by room.
class Level1Flow : public LevelSaveFlow {
 protected:
  void SetUp() override {
    LevelSaveFlow::SetUp();
    auto roots = eng::Assets::Roots();
    roots.push_back(ASHBLADE_LEVEL_FIXTURES);
    eng::Assets::SetRoots(roots);
    ObjectPool::nameDic.Add("room_a", "Prefabs/Rooms/Room_A");
  }
  // Writes slot 0 as saved in "Level_1" over `start`.
  static void WriteSlot(const std::shared_ptr<LevelLinkData>& start) {
    SaveManager::RegisterTypes();
    auto save = std::make_shared<SaveManager>();
    save->levelSaveData->secenName = "Level_1";
    save->levelSaveData->startLink = start;
    std::filesystem::create_directories(SaveManager::saveFilePath());
    savetest::WriteFile(SaveManager::saveFilePath() / SaveManager::FileName(0),
                        SerializeHelper::SerializeToBinary(save));
  }
};

TEST_F(Level1Flow, AJumpOrBatRoomMakesLevel1GenerateAgain) {
  struct Case {
    const char* name;
    const char* second;
    bool secondBuilt;
    bool regenerates;
  };
  const Case cases[] = {
      {"a jump room", "Room_JUMP_2", true, true},
      {"a bat room", "BAT_Room", true, true},
      {"plain rooms", "Room_A", true, false},
      {"a jump room never built", "Room_JUMP_2", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto start = Room("Room_A", true);
    auto next = Room(c.second, c.secondBuilt);
    LevelLinkData::Link(start, LevelDirEnums::FRONT, next);
    next->locaPos = std::make_shared<MyVector3>(20, 0, 0);
    WriteSlot(start);
    ContinueFromTitle();
    if (c.regenerates) {
      // The restore ended at once; the fresh "Level_1" comes at the end of that frame.
      for (int i = 0; i < 10 && LevelManager::createCount == 0; ++i) Frames(1);
      EXPECT_TRUE(log->HasOrdinary("\"Level_1\" is generated again"));
      EXPECT_EQ(LevelManager::createCount, 1);
      EXPECT_EQ(LevelManager::loadLevelCount, 0);
    } else {
      EXPECT_FALSE(log->HasOrdinary("generated again"));
      EXPECT_EQ(LevelManager::loadLevelCount, 1);
      EXPECT_EQ(LevelManager::createCount, 0);
      // Every room reachable from the start is built again; one without a template is logged.
      eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
      ASSERT_NE(terrain, nullptr);
      const bool secondHasTemplate = std::string(c.second) == "Room_A";
      EXPECT_EQ(terrain->children().size(), secondHasTemplate ? 2u : 1u);
      EXPECT_EQ(log->HasError("cannot be built"), !secondHasTemplate);
      ASSERT_NE(LevelManager::startLink, nullptr);
      EXPECT_TRUE(LevelManager::startLink->isCreate);
      EXPECT_TRUE(LevelManager::startLink->front->isCreate);
    }
    EXPECT_EQ(eng::Scenes::ActiveName(), "Level_1");
    EXPECT_FALSE(LevelSaveData::isLoad);
    TearDown();
    SetUp();
  }
}

}  // namespace

TEST_F(Level1Flow, ASavedRoomWithoutItsSizeIsLeftOutAndTheRestIsBuilt) {
  auto start = Room("Room_A", true);
  auto next = Room("Room_A", true);
  start->tileData->size = nullptr;
  LevelLinkData::Link(start, LevelDirEnums::FRONT, next);
  WriteSlot(start);
  ContinueFromTitle();
  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->children().size(), 1u);
  EXPECT_FALSE(LevelManager::startLink->front->isCreate);
  EXPECT_EQ(eng::Scenes::ActiveName(), "Level_1");
}
