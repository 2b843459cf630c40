// The people of "Level_1_ResetArea" played from recorded input scripts that the game replays too,
// by keyboard and by touch. The save folder is prepared through the game's own save path: the
// rest area played fresh with the three story flags set, a worn weapon, 500 souls and two
// treasures lying on the floor, saved by the stage's auto-save. A later start on that folder takes
// "Load" on the title, extracts an attribute of the first treasure (the game paused meanwhile),
// lists it in the pause window, is healed by the priest and injects it into the weapon, learns a
// talent at the mage by holding accept, pays the soul merchant 50 souls and extracts from the
// second treasure. After the run by keys the window is closed (which saves the slot), the game
// starts again on the folder and "Load" brings the extract, the injected weapon, the talent and
// the souls back; with mono, .NET's formatter reads the slot too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/quit_request.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null/null_audio_backend.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "engine/platform/paths.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/cfg_text.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/levels/entity_npc.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/interact_prompt.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/save/save_manager.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_item_extract_tips.hpp"
#include "game/windows/ui_player_state.hpp"
#include "game/wiring/game_quit.hpp"
#include "game/wiring/game_state_reset.hpp"
#include "tests/engine/serial/mono_peer.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/game_world.hpp"

namespace {

constexpr const char* kScene = "Level_1_ResetArea";
constexpr int kPreparedSouls = 500;
constexpr int kWeapon = 1001, kWeaponRank = 3, kWeaponAttr = 5;
// The treasures lying: an extra-skill treasure with one attribute line below its skill box.
constexpr int kFirst = 5101, kFirstAttr = 9, kSecond = 5102, kSecondAttr = 11;
constexpr float kFirstX = 5.5f, kSecondX = 53.5f;
// Two more by the left wall, where a walk left always ends, whatever the frame times of a
// windowed replay: the screenshots extract one and meet the cap with the other.
constexpr int kByWall = 5103, kByWallToo = 5104;
constexpr float kWallX = 1.6f;

// What the player sees in one frame.
struct Seen {
  std::string scene;
  int souls = -1;
  int extracts = -1;
  std::vector<int> lying;  // ids of the non-goods treasures lying in the stage
  std::string window;      // the last window opened, "" with none
  float timeScale = 1;
  float hp = 0, hpMax = 0;
  std::vector<int> weaponAttrs;  // the worn weapon's attribute ids
  float injected = 0;            // its value of the first treasure's attribute
  int talents = 0;               // levels learned over both trees
  int listedExtracts = 0;        // rows the pause window's extract list shows
  float bottle = -1;             // the HUD bottle's fill
  std::vector<std::string> floating;
};

std::shared_ptr<TreasuresData> Treasure(int id, int lv, int attr, float v, int hit) {
  auto t = std::make_shared<TreasuresData>(id, lv);
  t->attr = std::make_shared<TreasuresAttr>();
  t->attr->SetAttr(attr, v);
  t->attrIDList.Add(attr);
  t->attrStateList.Add(2);
  t->damnationIndex = -1;  // rolled without a curse
  if (hit) t->hitActionDataList.Add(std::make_shared<HitActionData>(hit, lv, t));
  return t;
}

int Talents() {
  int n = 0;
  if (TalentTreeSaveData::body)
    for (const auto& [type, lv] : TalentTreeSaveData::body->talentLvDic) n += lv;
  return n;
}

class RestAreaPeopleTest : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::InputSystem::ResetForTests();
    eng::Audio::SetBackend(std::make_unique<eng::NullAudioBackend>());
    combat_test::LoadTemplateMap();
  }
  void TearDown() override {
    eng::QuitRequest::Reset();
    GameWorld::TearDown();
    eng::InputSystem::ResetForTests();
  }

  // Forgets the whole game as a new start would.
  void Restart() {
    eng::Scene::ResetAll();
    ResetGameState();
    // The template map is read now, not by the first scene's start-up in the background, so the
    // title comes at the same frame on every run.
    combat_test::LoadTemplateMap();
    log->Clear();
  }

  // Plays the rest area fresh with the story flags set, wears the weapon, fills the souls, lays
  // the two treasures and lets the stage's auto-save write the slot; then starts over.
  void PrepareSlot(const std::vector<std::shared_ptr<LevelSaveData::ExtractData>>& extracts = {}) {
    for (const char* flag : {"FAST_SHOP", "Story_Priests", "Priests_ON"}) FlagSaveData::SetFlag(flag, 1);
    ASSERT_TRUE(eng::Scenes::LoadNow(kScene));
    for (int i = 0; i < 120 && !InteractPrompt::Player(); ++i) Frames(1);
    CharacterEntity* player = InteractPrompt::Player();
    ASSERT_NE(player, nullptr);
    TreasuresManager::Add(Treasure(kWeapon, kWeaponRank, kWeaponAttr, 0.1f, 0), false);
    AssetManager::AddAsset(AssetType::soul, kPreparedSouls - AssetManager::GetAsset(AssetType::soul));
    player->entityData->battleDatas.hp = player->hpMax() / 2;  // so the priest's heal shows
    const float floor = player->transform().position().y;
    ASSERT_NE(
        TreasuresManager::CreateItem(Treasure(kFirst, 2, kFirstAttr, 0.2f, 5004), {kFirstX, floor, 0}, false, false),
        nullptr);
    ASSERT_NE(
        TreasuresManager::CreateItem(Treasure(kSecond, 2, kSecondAttr, 0.2f, 5003), {kSecondX, floor, 0}, false, false),
        nullptr);
    for (int id : {kByWall, kByWallToo})
      ASSERT_NE(TreasuresManager::CreateItem(Treasure(id, 2, kFirstAttr, 0.2f, 0), {kWallX, floor, 0}, false, false),
                nullptr);
    for (const auto& e : extracts) LevelSaveData::body->extractList.Add(e);
    for (int i = 0; i < 300 && log->Count("---SaveStart---") == 0; ++i) Frames(1);
    ASSERT_EQ(log->Count("---SaveStart---"), 1) << "the stage's auto-save never started";
    // The slot is written on its own thread; its hand-back comes at the next fixed step.
    SaveManager::WaitForWrites();
    Frames(2);
    ASSERT_EQ(log->Count("---SaveEnd---"), 1);
    // The smoke run replays the scripts in the game itself on a copy of this folder.
    if (const char* out = std::getenv("ASHBLADE_REST_PEOPLE_SLOT_OUT"); out && extracts.empty()) {
      std::filesystem::create_directories(out);
      std::filesystem::copy(
          SaveManager::saveFilePath(), out,
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    Restart();
  }

  static Seen Look() {
    Seen s;
    s.scene = eng::Scenes::ActiveName();
    if (AssetManager::asset->Find(0)) s.souls = AssetManager::GetAsset(AssetType::soul);
    if (LevelSaveData::body) s.extracts = LevelSaveData::body->extractList.Count();
    for (TreasuresEntity* t : eng::Scene::FindAll<TreasuresEntity>())
      if (t->isInit && !t->isGoods && t->treasuresData) s.lying.push_back(t->treasuresData->id);
    std::sort(s.lying.begin(), s.lying.end());
    if (UIManager::windowCount > 0 && !UIManager::windows.Empty()) s.window = UIManager::windows.Last()->name;
    s.timeScale = eng::Clock::timeScale;
    if (CharacterEntity* p = InteractPrompt::Player()) {
      s.hp = p->hp();
      s.hpMax = p->hpMax();
    }
    if (const auto weapon = TreasuresManager::GetTreasuresData(0); weapon && weapon->attr) {
      for (int id : weapon->attrIDList) s.weaponAttrs.push_back(id);
      s.injected = weapon->attr->GetAttr(kFirstAttr);
    }
    s.talents = Talents();
    for (UI_ItemExtractTips* tips : eng::Scene::FindAll<UI_ItemExtractTips>()) {
      if (!tips->sceneObject()->IsActiveInTree() || !tips->grid.Get()) continue;
      eng::Transform& grid = tips->grid->sceneObject()->transform;
      for (int i = 0; i < grid.childCount(); ++i) s.listedExtracts += grid.GetChild(i)->sceneObject()->IsActiveSelf();
    }
    if (UI_PlayerState* hud = eng::Scene::FindFirst<UI_PlayerState>(); hud && hud->PriestsBottleImg.Get())
      s.bottle = hud->PriestsBottleImg->fillAmount();
    for (const auto& ref : UIManager::floatList)
      if (eng::SceneObject* tip = ref.Get())
        if (eng::Transform* text = tip->transform.Find("Text"))
          s.floating.push_back(text->sceneObject()->Get<eng::UiLabel>()->text());
    return s;
  }

  // Starts the game on the prepared folder and replays `script` for `frames` frames, watching
  // every frame.
  std::vector<Seen> Replay(const std::string& script, int frames) {
    auto input = std::make_unique<eng::ScriptedInput>();
    EXPECT_TRUE(input->LoadFile(script)) << script;
    eng::InputSystem::SetBackend(std::move(input));
    EXPECT_TRUE(eng::Scenes::LoadNow("SelectLanguage"));
    std::vector<Seen> seen;
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      seen.push_back(Look());
    }
    return seen;
  }

  // The first frame from `from` on where `what` holds, or the end.
  template <class F>
  static std::size_t First(const std::vector<Seen>& seen, std::size_t from, F what) {
    while (from < seen.size() && !what(seen[from])) ++from;
    return from;
  }

  void Play(const std::string& script, int frames) {
    const std::vector<Seen> seen = Replay(script, frames);
    // "Load" continues the slot in the rest area as it was saved.
    const std::size_t in = First(seen, 0, [](const Seen& s) { return s.scene == kScene; });
    ASSERT_LT(in, seen.size()) << "the slot was not continued";
    const Seen& start = seen[in];
    EXPECT_EQ(start.souls, kPreparedSouls);
    EXPECT_EQ(start.extracts, 0);
    EXPECT_EQ(start.lying, (std::vector<int>{kFirst, kSecond, kByWall, kByWallToo}));
    EXPECT_EQ(start.weaponAttrs, std::vector<int>{kWeaponAttr});
    EXPECT_LT(start.hp, start.hpMax);

    // C at the first treasure: extraction, the game standing still while it is open.
    const std::size_t opened = First(seen, in, [](const Seen& s) { return s.window == "UI_ItemExtract"; });
    ASSERT_LT(opened, seen.size()) << "the extract key opened nothing";
    EXPECT_EQ(seen[opened].timeScale, 0);
    // Stored: the pickup gone, "Extracted" floating, the bottle full, the game running again.
    const std::size_t stored = First(seen, opened, [](const Seen& s) { return s.extracts == 1; });
    ASSERT_LT(stored, seen.size()) << "nothing was extracted";
    EXPECT_EQ(seen[stored].lying, (std::vector<int>{kSecond, kByWall, kByWallToo}));
    EXPECT_EQ(seen[stored].timeScale, 1);
    EXPECT_EQ(seen[stored].souls, kPreparedSouls);
    const std::string extracted = CFG_Text::GetText(50001);
    const std::size_t told = First(seen, stored, [&](const Seen& s) {
      return std::find(s.floating.begin(), s.floating.end(), extracted) != s.floating.end();
    });
    ASSERT_LT(told, seen.size());
    EXPECT_EQ(seen[told].bottle, 1);
    // Escape: the pause window lists the extract.
    const std::size_t paused = First(seen, stored, [](const Seen& s) { return s.listedExtracts > 0; });
    ASSERT_LT(paused, seen.size()) << "the pause window never listed the extract";
    EXPECT_EQ(seen[paused].listedExtracts, 1);

    // F at the priest: healed, then injection; the attribute goes into the weapon at its rank.
    const std::size_t priest =
        First(seen, paused, [](const Seen& s) { return s.window == "UI_ItemExtract_Injection"; });
    ASSERT_LT(priest, seen.size()) << "the priest opened no injection";
    EXPECT_EQ(seen[priest].hp, seen[priest].hpMax);
    EXPECT_EQ(seen[priest].timeScale, 1) << "injection does not pause";
    const std::size_t injected = First(seen, priest, [](const Seen& s) { return s.extracts == 0; });
    ASSERT_LT(injected, seen.size()) << "nothing was injected";
    EXPECT_EQ(seen[injected].weaponAttrs, std::vector<int>{kFirstAttr}) << "it took the weapon's only line";
    const auto weapon = std::make_shared<TreasuresData>(kWeapon, kWeaponRank);
    weapon->attrIDList.Add(kFirstAttr);
    weapon->damnationIndex = -1;
    int state = 0;
    EXPECT_FLOAT_EQ(seen[injected].injected, TreasuresData::GetAttr(kFirstAttr, 0, *weapon, state))
        << "the value at the weapon's rank, not the stored one";
    EXPECT_NE(seen[injected].injected, 0.2f);

    // F at the mage: the tree; accept held a second learns a level for its cost; K closes.
    const std::size_t tree = First(seen, injected, [](const Seen& s) { return s.window == "UI_TalentTree"; });
    ASSERT_LT(tree, seen.size()) << "the mage opened no tree";
    const std::size_t learned = First(seen, tree, [](const Seen& s) { return s.talents == 1; });
    ASSERT_LT(learned, seen.size()) << "no talent was learned";
    const int cost = seen[tree].souls - seen[learned].souls;
    EXPECT_GT(cost, 0);
    const std::size_t closed = First(seen, learned, [](const Seen& s) { return s.window.empty(); });
    ASSERT_LT(closed, seen.size());
    EXPECT_EQ(seen[closed].talents, 1);

    // F at the soul merchant: 50 souls for a treasure or a buff.
    const std::size_t paid = First(seen, closed, [&](const Seen& s) { return s.souls != seen[closed].souls; });
    ASSERT_LT(paid, seen.size()) << "the merchant took nothing";
    EXPECT_EQ(seen[closed].souls - seen[paid].souls, EntityNpc::kSoulPrice);

    // The second treasure by keys alone: C, down, J and J.
    const std::size_t second = First(seen, paid, [](const Seen& s) { return s.extracts == 1; });
    ASSERT_LT(second, seen.size()) << "the second treasure was not extracted";
    EXPECT_TRUE(std::find(seen[second].lying.begin(), seen[second].lying.end(), kSecond) == seen[second].lying.end());
    EXPECT_EQ(seen.back().scene, kScene);
    EXPECT_EQ(seen.back().extracts, 1);
    after = seen.back();
  }

  // Closes the window, which saves the slot first, and starts again on the folder: "Load"
  // brings the extract, the injected weapon, the talent and the souls back.
  void QuitAndContinue() {
    EXPECT_FALSE(GameQuit::OnWindowClose()) << "the slot is saved before the game ends";
    for (int i = 0; i < 30 && !eng::QuitRequest::IsRequested(); ++i) {
      Frames(1);
      SaveManager::WaitForWrites();
    }
    ASSERT_TRUE(eng::QuitRequest::IsRequested());
    eng::QuitRequest::Reset();
    Restart();
    const std::vector<Seen> seen = Replay("tests/fixtures/input/rest_area_people_continue.txt", 420);
    const std::size_t in = First(seen, 0, [](const Seen& s) { return s.scene == kScene && s.souls >= 0; });
    ASSERT_LT(in, seen.size()) << "the slot was not continued";
    const Seen& back = seen[in];
    EXPECT_EQ(back.souls, after.souls);
    EXPECT_EQ(back.extracts, 1);
    ASSERT_NE(LevelSaveData::body->GetExtractData(0), nullptr);
    ASSERT_NE(LevelSaveData::body->GetExtractData(0)->attr, nullptr);
    EXPECT_GT(LevelSaveData::body->GetExtractData(0)->attr->GetAttr(kSecondAttr), 0);
    EXPECT_EQ(back.weaponAttrs, std::vector<int>{kFirstAttr});
    EXPECT_FLOAT_EQ(back.injected, after.injected);
    EXPECT_EQ(back.talents, 1);
    EXPECT_EQ(back.lying, after.lying);

    // .NET's own formatter reads the slot.
    std::string whyNot;
    const std::string peer = sample::MonoPeer(whyNot);
    if (peer.empty()) {
      std::cout << "no .NET peer: " << whyNot << "\n";
      return;
    }
    const auto slot = SaveManager::saveFilePath() / SaveManager::FileName(0);
    std::string said;
    EXPECT_EQ(
        sample::RunPeer(
            peer, "reread '" + eng::Paths::ToUtf8(slot) + "' '" + eng::Paths::ToUtf8(tempDir / "dotnet.sav") + "'",
            said),
        0)
        << said;
    EXPECT_EQ(said, "SaveManager\n");
  }

  Seen after;
};

TEST_F(RestAreaPeopleTest, ByKeyboardThenContinued) {
  PrepareSlot();
  Play("tests/fixtures/input/rest_area_people.txt", 1560);
  QuitAndContinue();
}

TEST_F(RestAreaPeopleTest, ByTouch) {
  PrepareSlot();
  Play("tests/fixtures/input/rest_area_people_touch.txt", 1600);
}

// A slot whose extracts hold nothing or a part with no row: the load logs each, the empty one
// stays (listed empty in the pause window), the unknown one is left out, and the rest of the slot
// comes back as saved.
TEST_F(RestAreaPeopleTest, ASavedExtractHoldingNothingOrAnUnknownPartIsLoggedAndTheRestKept) {
  auto empty = std::make_shared<LevelSaveData::ExtractData>();
  auto unknown = std::make_shared<LevelSaveData::ExtractData>();
  unknown->hitAction = std::make_shared<HitActionData>(99999, 0, std::weak_ptr<TreasuresData>());
  auto good = std::make_shared<LevelSaveData::ExtractData>();
  good->attr = std::make_shared<TreasuresAttr>();
  good->attr->SetAttr(kSecondAttr, 0.2f);
  PrepareSlot({empty, unknown, good});
  const std::vector<Seen> seen = Replay("tests/fixtures/input/rest_area_people_pause.txt", 520);
  EXPECT_TRUE(log->HasError("levelSaveData.extractList[0] holds nothing"));
  EXPECT_TRUE(log->HasError("levelSaveData.extractList[1]"));
  const std::size_t in = First(seen, 0, [](const Seen& s) { return s.scene == kScene && s.souls >= 0; });
  ASSERT_LT(in, seen.size()) << "the slot was not continued";
  EXPECT_EQ(seen[in].extracts, 2);
  ASSERT_EQ(LevelSaveData::body->extractList.Count(), 2);
  EXPECT_EQ(LevelSaveData::body->GetExtractData(1)->attr->GetAttr(kSecondAttr), 0.2f);
  EXPECT_EQ(seen[in].souls, kPreparedSouls);
  EXPECT_EQ(seen[in].weaponAttrs, std::vector<int>{kWeaponAttr});
  EXPECT_EQ(seen[in].lying, (std::vector<int>{kFirst, kSecond, kByWall, kByWallToo}));
  // Escape: the pause window lists both, the empty one as an empty row; play goes on after.
  EXPECT_EQ(seen[First(seen, in, [](const Seen& s) { return s.listedExtracts > 0; })].listedExtracts, 2);
  EXPECT_EQ(seen.back().window, "");
  EXPECT_EQ(seen.back().timeScale, 1);
}

}  // namespace
