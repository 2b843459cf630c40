// The first rest area played from recorded input scripts that the game replays too, by keyboard
// and by touch. The save folder is prepared through the game's own save path: "Level_0_ResetArea"
// played fresh with its three story flags set and 2,000 gold in the wallet, saved by the stage's auto-save. A later
// start on that folder then takes "Load" on the title, buys a good (the gold falls by its price), restocks at the altar
// for the price its label showed, again and again until the gold runs short (text 50005), is refused at the counter in
// red (text 11005), and leaves by the exit for "Level_2".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "engine/ui/ui_label.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/string_tools.hpp"
#include "game/levels/casting_table_entity.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_tips_text.hpp"
#include "game/wiring/game_state_reset.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"

namespace {

constexpr int kPreparedGold = 2000;

// One good lying in the stage.
struct Good {
  int uid = 0;
  int id = 0;
  int price = 0;
  int type = 0;
};

// What the player sees in one frame.
struct Seen {
  std::string scene;
  int gold = -1;
  std::string said;        // the floating message while it shows
  std::string altarLabel;  // "" outside the rest area
  std::vector<Good> goods;
  int refCount = 0;
};

// The number a price label shows, without its colour and separators.
int LabelNumber(const std::string& label) {
  std::string digits;
  const std::size_t open = label.find('>');
  for (std::size_t i = open == std::string::npos ? 0 : open + 1; i < label.size() && label[i] != '<'; ++i)
    if (label[i] >= '0' && label[i] <= '9') digits += label[i];
  return digits.empty() ? -1 : std::stoi(digits);
}

const Good* Find(const std::vector<Good>& goods, int uid) {
  for (const Good& g : goods)
    if (g.uid == uid) return &g;
  return nullptr;
}

class RestAreaScriptTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::InputSystem::ResetForTests();
    eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
    combat_test::LoadTemplateMap();
  }
  void TearDown() override {
    GameWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }

  static std::vector<TreasuresEntity*> Goods() {
    std::vector<TreasuresEntity*> out;
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (t->isInit && t->isGoods) out.push_back(t);
    return out;
  }

  // Plays the rest area fresh, puts 2,000 gold in the wallet and lets the stage's auto-save
  // write the slot; then forgets the whole game as a new start would.
  void PrepareSlot() {
    // The slot has had its story here: the scripts are about the shop.
    for (const char* flag : {"FAST_SHOP", "Story_Priests", "Priests_ON"}) FlagSaveData::SetFlag(flag, 1);
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_0_ResetArea"));
    for (int i = 0; i < 120 && !InteractPrompt::Player(); ++i) Frames(1);
    ASSERT_NE(InteractPrompt::Player(), nullptr);
    AssetManager::AddAsset(AssetType::gold, kPreparedGold);
    for (int i = 0; i < 300 && log->Count("---SaveStart---") == 0; ++i) Frames(1);
    ASSERT_EQ(log->Count("---SaveStart---"), 1) << "the stage's auto-save never started";
    // The slot is written on its own thread; its hand-back comes at the next fixed step.
    SaveManager::WaitForWrites();
    Frames(2);
    ASSERT_EQ(log->Count("---SaveEnd---"), 1);
    for (TreasuresEntity* t : Goods()) preparedGoods.insert(t->treasuresData->id);
    ASSERT_EQ(Goods().size(), 3u);
    eng::Scene::ResetAll();
    ResetGameState();
    // The template map is read now, not by the first scene's start-up in the background, so the
    // title comes at the same frame on every run.
    combat_test::LoadTemplateMap();
    log->Clear();
  }

  static Seen Look() {
    Seen s;
    s.scene = eng::Scenes::ActiveName();
    if (AssetManager::asset->Find(0)) s.gold = AssetManager::GetAsset(AssetType::gold);
    if (UI_TipsText* tips = eng::Scene::FindFirst<UI_TipsText>(); tips && tips->isShow && tips->textUI.Get())
      s.said = tips->textUI.Get()->text();
    if (CastingTableEntity* altar = eng::Scene::FindFirst<CastingTableEntity>())
      if (eng::Transform* price = altar->transform().Find("Price"))
        s.altarLabel = price->sceneObject()->Get<eng::UiLabel>()->text();
    for (TreasuresEntity* t : Goods()) {
      const auto row = t->treasuresData->data();
      s.goods.push_back({t->uid, t->treasuresData->id, t->treasuresData->price(), row ? row->type : -1});
    }
    if (LevelSaveData::body) s.refCount = LevelSaveData::body->shopRefCount;
    return s;
  }

  // Starts the game again on the prepared folder and replays `script` for `frames` frames,
  // watching every frame; then checks the run.
  void Play(const std::string& script, int frames) {
    auto input = std::make_unique<eng::ScriptedInput>();
    ASSERT_TRUE(input->LoadFile(script)) << script;
    eng::InputSystem::SetBackend(std::move(input));
    ASSERT_TRUE(eng::Scenes::LoadNow("SelectLanguage"));
    std::vector<Seen> seen;
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      seen.push_back(Look());
    }

    // "Load" continues the slot in the rest area, as it was saved.
    std::size_t in = 0;
    while (in < seen.size() && seen[in].scene != "Level_0_ResetArea") ++in;
    ASSERT_LT(in, seen.size()) << "the slot was not continued";
    EXPECT_TRUE(std::any_of(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(in),
                            [](const Seen& s) { return s.scene == "LoadingScene"; }));
    EXPECT_EQ(seen[in].gold, kPreparedGold);
    std::set<int> restored;
    for (const Good& g : seen[in].goods) restored.insert(g.id);
    EXPECT_EQ(restored, preparedGoods);
    std::size_t drawn = in;
    while (drawn < seen.size() && seen[drawn].altarLabel.empty()) ++drawn;
    ASSERT_LT(drawn, seen.size());
    EXPECT_EQ(seen[drawn].altarLabel, "12") << "the first refresh of the stage";

    // Each change of the gold in the rest area is a purchase (one good gone, its price paid) or
    // a refresh (the shown price paid, all goods new, the multiplier a step on).
    std::vector<Good> bought;
    int refreshes = 0;
    std::size_t shortAt = 0, refusedAt = 0;
    for (std::size_t f = in + 1; f < seen.size() && seen[f].scene == "Level_0_ResetArea"; ++f) {
      const Seen& a = seen[f - 1];
      const Seen& b = seen[f];
      if (b.said == CFG_Text::GetText(CastingTableEntity::kShortText) && a.said != b.said) shortAt = f;
      if (b.said == StringTools::SetColor(CFG_Text::GetText(11005), "FF0000") && a.said != b.said) refusedAt = f;
      if (a.gold == b.gold) continue;
      if (b.refCount != a.refCount) {
        ++refreshes;
        EXPECT_EQ(a.gold - b.gold, LabelNumber(a.altarLabel)) << "@" << f;
        EXPECT_EQ(b.refCount, CastingTableEntity::NextRefCount(a.refCount)) << "@" << f;
        EXPECT_EQ(b.goods.size(), 3u) << "@" << f;
        for (const Good& g : b.goods) EXPECT_EQ(Find(a.goods, g.uid), nullptr) << "@" << f << " kept " << g.id;
      } else {
        ASSERT_EQ(b.goods.size() + 1, a.goods.size()) << "@" << f << ": gold moved without a purchase";
        for (const Good& g : a.goods)
          if (!Find(b.goods, g.uid)) {
            EXPECT_EQ(a.gold - b.gold, g.price) << "@" << f << " good " << g.id;
            bought.push_back(g);
          }
      }
    }
    EXPECT_EQ(bought.size(), 2u);
    EXPECT_GE(refreshes, 10);
    // The gold ran short of the refresh: text 50005, and nothing moved until the next purchase.
    ASSERT_GT(shortAt, 0u) << "the altar never said the gold was short";
    EXPECT_LT(seen[shortAt].gold, LabelNumber(seen[shortAt].altarLabel));
    // At the counter, a good dearer than the gold left: the first refusal text, in red.
    ASSERT_GT(refusedAt, shortAt) << "the keeper never refused";
    EXPECT_EQ(seen[refusedAt].gold, seen[refusedAt - 1].gold);
    for (const Good& g : bought) {
      const auto worn = TreasuresManager::GetTreasuresData(g.type);
      ASSERT_NE(worn, nullptr) << g.id;
      EXPECT_EQ(worn->id, g.id);
    }

    // The exit leads on to the second stage.
    EXPECT_EQ(seen.back().scene, "Level_2");
    EXPECT_TRUE(log->HasOrdinary("SceneLoader: \"Level_0_ResetArea\" -> \"Level_2\""));
    EXPECT_EQ(seen.back().gold, seen[refusedAt].gold);
  }

  std::set<int> preparedGoods;
};

TEST_F(RestAreaScriptTest, ByKeyboard) {
  PrepareSlot();
  Play("tests/fixtures/input/rest_area_shop.txt", 1950);
}

TEST_F(RestAreaScriptTest, ByTouch) {
  PrepareSlot();
  Play("tests/fixtures/input/rest_area_shop_touch.txt", 1950);
}

}  // namespace
