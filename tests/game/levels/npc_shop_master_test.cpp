// The shop of the rest areas in "Level_0_ResetArea" as it ships: the keeper's stock by talent
// 109, his refusals and sales, the altar's price (its rows, talent 110, the multiplier's steps and
// their ends), its label following the wallet, a refresh that takes away only this scene's unsold
// goods, and a shop or altar standing in a scene that lacks what it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/casting_table_entity.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_tips_text.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"
#include "tests/support/talents.hpp"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

class RestAreaWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
    combat_test::LoadTemplateMap();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_0_ResetArea"));
    for (int i = 0; i < 120 && (!InteractPrompt::Player() || Goods().empty()); ++i) Frames(1);
    ASSERT_NE(InteractPrompt::Player(), nullptr);
    shop = Npc_ShopMaster::instance();
    altar = eng::Scene::FindFirst<CastingTableEntity>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(altar, nullptr);
  }

  /// The goods lying in the scene, in creation order.
  static std::vector<TreasuresEntity*> Goods() {
    std::vector<TreasuresEntity*> out;
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (t->isInit && t->isGoods) out.push_back(t);
    return out;
  }
  static void SetGold(int gold) {
    AssetManager::AddAsset(AssetType::gold, gold - AssetManager::GetAsset(AssetType::gold));
  }
  static int Gold() { return AssetManager::GetAsset(AssetType::gold); }
  static int Playing(const std::string& name) {
    int n = 0;
    if (AudioManager::efSource)
      for (const auto& r : *AudioManager::efSource)
        if (eng::SoundSource* s = r.Get(); s && s->IsPlaying() && s->clip() && s->clip()->name == name) ++n;
    return n;
  }
  /// The floating message's text while it shows, else "".
  static std::string Said() {
    UI_TipsText* tips = UI_TipsText::instance();
    return tips && tips->isShow && tips->textUI.Get() ? tips->textUI.Get()->text() : "";
  }
  std::string AltarLabel() const {
    eng::Transform* price = altar->transform().Find("Price");
    return price ? price->sceneObject()->Get<eng::UiLabel>()->text() : "(no Price)";
  }
  /// Puts a price table before the content's: `rows` level → cost.
  void PriceRows(const std::map<int, int>& rows) {
    const std::filesystem::path root = tempDir / "price-content";
    std::filesystem::create_directories(root / "Config" / "Treasures");
    std::string json = "{";
    for (const auto& [level, cost] : rows) {
      if (json.size() > 1) json += ",";
      json += "\"" + std::to_string(level) + "\":{\"level\":" + std::to_string(level) +
              ",\"cost\":" + std::to_string(cost) + "}";
    }
    std::ofstream(root / "Config" / "Treasures" / "TreasuresPrice.json", std::ios::binary | std::ios::trunc)
        << json << "}";
    auto roots = eng::Assets::Roots();
    roots.insert(roots.begin(), root);
    eng::Assets::SetRoots(roots);
    eng::Assets::ClearCache();
    Configs::Clear();
  }
  /// The stage's scene row as a stage of type `typeId` (stage `typeId` - 1).
  static void StageType(int typeId) {
    auto row = std::make_shared<CFGName::Scenes>(*LevelSaveData::body->sceneData);
    row->typeId = typeId;
    LevelSaveData::body->sceneData = row;
  }

  Npc_ShopMaster* shop = nullptr;
  CastingTableEntity* altar = nullptr;
};

TEST_F(RestAreaWorld, TheStockIsThreeGoodsPlusTalent109AtMostOnePerPosition) {
  eng::SceneObject* root = shop->goodsRoot.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->IsActiveSelf()) << "the goods positions are not drawn";
  ASSERT_EQ(root->transform.childCount(), 5);
  // The stage's set-up stocked it: three goods, on the first three positions in child order.
  std::vector<TreasuresEntity*> goods = Goods();
  ASSERT_EQ(goods.size(), 3u);
  ASSERT_EQ(Npc_ShopMaster::treasuresList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Npc_ShopMaster::treasuresList[static_cast<std::size_t>(i)].Get(), goods[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(goods[static_cast<std::size_t>(i)]->transform().position().x,
                    root->transform.GetChild(i)->position().x);
  }

  struct Case {
    float talent;
    std::size_t stock;
  };
  for (const Case c : {Case{2, 5}, Case{4, 5}, Case{0, 3}}) {
    testing_support::SetTalents({{Npc_ShopMaster::kStockTalent, c.talent}});
    shop->Refresh();
    EXPECT_EQ(Goods().size(), c.stock) << "talent 109 at " << c.talent;
    EXPECT_EQ(Npc_ShopMaster::treasuresList.size(), c.stock) << "talent 109 at " << c.talent;
  }
}

TEST_F(RestAreaWorld, RefusalsTakeTheFourTextsInTurnInRedAndMoveNoGold) {
  const auto goods = Goods().front()->treasuresData;
  ASSERT_GT(goods->price(), 0);
  SetGold(goods->price() - 1);
  const int order[] = {11005, 11006, 11007, 11008, 11005};
  for (int i = 0; i < 5; ++i) {
    // Asking only, or buying: both refuse alike.
    EXPECT_FALSE(shop->Buy(goods, i % 2 == 1)) << i;
    EXPECT_EQ(Said(), StringTools::SetColor(CFG_Text::GetText(order[i]), "FF0000")) << i;
  }
  EXPECT_EQ(Gold(), goods->price() - 1);
  EXPECT_EQ(Playing("商店购买音效"), 0);
}

TEST_F(RestAreaWorld, AskingMovesNoGoldAndBuyingPaysWithASoundAndThanks) {
  const auto goods = Goods().front()->treasuresData;
  SetGold(goods->price());
  EXPECT_TRUE(shop->Buy(goods, false));
  EXPECT_EQ(Gold(), goods->price());
  EXPECT_EQ(Playing("商店购买音效"), 0);
  EXPECT_EQ(Said(), "");

  EXPECT_TRUE(shop->Buy(goods, true));
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Playing("商店购买音效"), 1);
  const std::string thanks = Said();
  bool known = false;
  for (int id = 11001; id <= 11004; ++id) known = known || thanks == CFG_Text::GetText(id);
  EXPECT_TRUE(known) << thanks;
}

TEST_F(RestAreaWorld, TheRefreshPriceTakesItsRowsTheMultiplierAndTalent110) {
  // As shipped: stage 0 takes row "0" twice, a tenth of 60 each.
  EXPECT_EQ(LevelSaveData::body->stage(), 0);
  EXPECT_EQ(altar->GetCost(), 12);

  PriceRows({{0, 165}, {1, 200}, {5, 300}, {7, 990}});
  struct Case {
    int typeId;
    int refCount;
    float talent;
    int cost;
  };
  const Case cases[] = {
      {1, 1, 0, 33},             // stage 0: 16.5 + 16.5
      {2, 1, 0, 36},             // stage 1: 20 + 16.5, truncated
      {8, 1, 0, 46},             // stage 7 takes row "5", not "7": 30 + 16.5
      {1, 3, 0, 99},             // the multiplier
      {1, 3, 0.2f, 79},          // talent 110 takes a fifth of 99
      {1, kIntMax, 0, kIntMax},  // the product stops at the largest int
  };
  for (const Case& c : cases) {
    StageType(c.typeId);
    LevelSaveData::body->shopRefCount = c.refCount;
    testing_support::SetTalents({{CastingTableEntity::kCostTalent, c.talent}});
    EXPECT_EQ(altar->GetCost(), c.cost) << "type " << c.typeId << " x" << c.refCount << " talent " << c.talent;
  }
  EXPECT_FALSE(log->HasError("TreasuresPrice"));

  // Stage 2 has no row: logged once, it counts 0.
  StageType(3);
  LevelSaveData::body->shopRefCount = 1;
  EXPECT_EQ(altar->GetCost(), 16);
  EXPECT_EQ(altar->GetCost(), 16);
  EXPECT_EQ(log->Count("no TreasuresPrice row 2"), 1);
}

TEST_F(RestAreaWorld, TheMultiplierStepsByAQuarterAndStopsAtTheLargestInt) {
  std::vector<int> steps{1};
  while (steps.size() < 10) steps.push_back(CastingTableEntity::NextRefCount(steps.back()));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 5, 7, 10, 13, 17, 22, 28}));
  EXPECT_EQ(CastingTableEntity::NextRefCount(2000000000), kIntMax);
  EXPECT_EQ(CastingTableEntity::NextRefCount(kIntMax), kIntMax);
}

TEST_F(RestAreaWorld, TheAltarLabelTurnsRedTheMomentTheGoldFallsShort) {
  SetGold(12);
  EXPECT_EQ(AltarLabel(), "12");
  AssetManager::AddAsset(AssetType::gold, -1);  // a purchase elsewhere, no frame in between
  EXPECT_EQ(AltarLabel(), StringTools::SetColor("12", "FF0000"));
  SetGold(5000);
  EXPECT_EQ(AltarLabel(), "12");
  // The stage's multiplier changed without a wallet change: the next fixed step shows it.
  LevelSaveData::body->shopRefCount = 200;
  Frames(2);
  EXPECT_EQ(AltarLabel(), "2,400");
}

TEST_F(RestAreaWorld, ARefreshTakesAwayOnlyThisScenesUnsoldGoods) {
  std::vector<TreasuresEntity*> goods = Goods();
  ASSERT_EQ(goods.size(), 3u);
  // One is sold: the tips take it away by its number.
  const int sold = goods[0]->uid;
  TreasuresManager::RemoveTreasuresEntity(sold);
  // A treasure lying in the stage that happens to carry the sold good's number (numbers start
  // again each run), and a good of an earlier scene, gone with it.
  TreasuresEntity* stranger =
      TreasuresManager::CreateItem(TreasuresData::Create(1001, 0), {4.5f, 2.1f, 0}, false, false);
  ASSERT_NE(stranger, nullptr);
  stranger->uid = sold;
  TreasuresEntity* earlier = TreasuresManager::CreateItem(TreasuresData::Create(1001, 0), {5.5f, 2.1f, 0}, false, true);
  ASSERT_NE(earlier, nullptr);
  Npc_ShopMaster::treasuresList.emplace_back(earlier);
  eng::DestroyNow(earlier->sceneObject());
  const eng::Ref<TreasuresEntity> unsold1(goods[1]), unsold2(goods[2]), kept(stranger);

  shop->Refresh();
  EXPECT_FALSE(unsold1.IsAlive());
  EXPECT_FALSE(unsold2.IsAlive());
  EXPECT_TRUE(kept.IsAlive()) << "a treasure that only shares a number stays";
  const std::vector<TreasuresEntity*> fresh = Goods();
  EXPECT_EQ(fresh.size(), 3u);
  ASSERT_EQ(Npc_ShopMaster::treasuresList.size(), 3u);
  for (const auto& entry : Npc_ShopMaster::treasuresList) EXPECT_TRUE(entry.IsAlive());
}

TEST_F(RestAreaWorld, AShopWithoutGoodsPositionsLogsAndStocksNothing) {
  eng::SceneObject* bare = eng::SceneObject::Create("BareShop");
  Npc_ShopMaster* other = bare->Add<Npc_ShopMaster>();
  other->Refresh();
  EXPECT_TRUE(log->HasError("\"BareShop\" has no goodsRoot; the shop stocks nothing"));
  EXPECT_TRUE(Goods().empty());
  EXPECT_TRUE(Npc_ShopMaster::treasuresList.empty());
}

TEST_F(RestAreaWorld, AnAltarWithoutAShopKeeperNeverArmsNorTakesGold) {
  eng::DestroyNow(shop->sceneObject());
  CharacterEntity* player = InteractPrompt::Player();
  player->transform().SetPosition(altar->transform().position() + eng::Vec3{0.5f, -1, 0});
  SetGold(1000);
  Frames(30);
  EXPECT_FALSE(altar->isShow);
  EXPECT_EQ(GameInput::keyEventList.count(GameInput::interactKey()[0]), 0u);
  altar->Interact();  // even if it were asked
  EXPECT_EQ(Gold(), 1000);
  EXPECT_EQ(LevelSaveData::body->shopRefCount, 1);
  EXPECT_EQ(log->Count("stands in a scene without a shop keeper"), 1);
}

}  // namespace
