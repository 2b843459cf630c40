// The battle HUD in the test stage, read from its UI objects as the game runs, and the tables
// of its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/text_format.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/call_back_manager.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasures_attr.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/ui/ui_helper.hpp"
#include "game/ui/ui_state_slider.hpp"
#include "game/windows/battle_ui_manager.hpp"
#include "game/windows/hud_services.hpp"
#include "game/windows/ui_chest_times.hpp"
#include "game/windows/ui_ex_skill_list.hpp"
#include "game/windows/ui_gold_asset.hpp"
#include "game/windows/ui_guide.hpp"
#include "game/windows/ui_player_state.hpp"
#include "game/windows/ui_treasures_skill.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"
#include "tests/support/floating_numbers.hpp"

namespace {

using combat_test::TestStageWorld;
using testing_support::FloatingNumbers;

class HudTest : public TestStageWorld {
 protected:
  void SetUp() override {
    TestStageWorld::SetUp();
    Start({Player({-4.5f, kFloorY + 0.05f}), At("Enemy_SlimeTraining", {-1, kFloorY + 0.05f})});
    player = Char(0);
    slime = Char(1);
    ASSERT_TRUE(player && slime);
    panel = UI_PlayerState::instance();
    slots = UI_TreasuresSkill::instance();
    ASSERT_TRUE(panel && slots) << "the test stage's HUD";
  }
  static std::string Text(const eng::Ref<eng::UiLabel>& l) { return l.Get() ? l->text() : "<none>"; }
  static std::string BarText(const eng::Ref<UI_StateSlider>& b) { return b.Get() ? Text(b->text) : "<none>"; }

  CharacterEntity* player = nullptr;
  CharacterEntity* slime = nullptr;
  UI_PlayerState* panel = nullptr;
  UI_TreasuresSkill* slots = nullptr;
};

// Three hits on the slime in one step: the numbers show 0.05 s apart over its head, none on
// another; the player's hit drops the HP bar; the clock, NP bar, shuriken
// recharge and weapon cooldown ring follow the running game.
TEST_F(HudTest, AScriptedFightShowsItsValuesOnTheHud) {
  slime->entityData->battleDatas.hp = slime->entityData->battleDatas.hpMax = 100000;
  for (int i = 0; i < 3; ++i) {
    slime->invincibleTime = 0;
    ASSERT_TRUE(slime->HitDmg(10 + i, true, DamageType::Melee, player->transform().position(), player, 0));
  }
  // Appearances by fixed step (0.02 s): the first after 3 steps, the second after 5, the third after 8.
  std::vector<int> countByStep;
  for (int step = 0; step < 9; ++step) {
    Frames(1, eng::Clock::fixedDelta);
    countByStep.push_back(static_cast<int>(FloatingNumbers().size()));
  }
  EXPECT_EQ(countByStep, (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 3, 3}));
  const auto numbers = FloatingNumbers();
  ASSERT_EQ(numbers.size(), 3u);
  // Over the slime's head, and spread so that no two texts overlap (each at least a text's
  // height from the others).
  const float scale = static_cast<float>(eng::Screen::height()) / 720.0f;  // the stage canvas's scale
  eng::Vec2 feet;
  ASSERT_TRUE(UIHelper::SceneToScreen(slime->transform().position(), feet));
  const float top = feet.y + 50 * scale + 10;  // 50 units over the body, not over the feet
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_NEAR(numbers[i].screen.x, feet.x, 1);
    EXPECT_GT(numbers[i].screen.y, top) << "over the body";
    for (std::size_t j = i + 1; j < numbers.size(); ++j)
      EXPECT_GT(std::fabs(numbers[i].screen.y - numbers[j].screen.y), numbers[i].textHeight - 0.5f) << i << ", " << j;
  }
  // Drawn above the HUD's panels.
  const auto* plane = BattleUIManager::numberPlane->Get<eng::Canvas>();
  const auto* hud = BattleUIManager::hud->Get<eng::Canvas>();
  ASSERT_TRUE(plane && hud);
  EXPECT_GT(plane->EffectiveSortingOrder(), hud->EffectiveSortingOrder());
  // The damage texts are whole numbers in the damage colour.
  for (const auto& n : numbers) {
    EXPECT_FALSE(n.text.empty());
    EXPECT_EQ(n.text.find('.'), std::string::npos) << n.text;
    EXPECT_FLOAT_EQ(n.color.r, 1);
    EXPECT_FLOAT_EQ(n.color.g, 0);
  }
  // After 1.5 s they are back in the pool.
  Seconds(1.6f);
  EXPECT_TRUE(FloatingNumbers().empty());

  // The player takes a hit: the bar's label reads the new HP at once, the bar eases down.
  player->invincibleTime = 0;
  ASSERT_TRUE(player->HitDmg(20, true, DamageType::Melee, slime->transform().position(), slime, 0));
  Frames(3);
  const auto expectHp = [&] { return eng::FormatFixed(player->hp(), 0) + "/" + eng::FormatFixed(player->hpMax(), 0); };
  EXPECT_EQ(BarText(panel->hpBar), expectHp());
  EXPECT_FLOAT_EQ(panel->hpBar->lastNow > player->hp() ? 1 : 0, 1) << "still easing down";
  Seconds(1);
  EXPECT_NEAR(panel->hpBar->lastNow, player->hp(), 1);

  // NP gained reads on its bar.
  PlayerData::body->np = 37;
  Frames(2);
  EXPECT_EQ(BarText(panel->npBar), "37/" + eng::FormatFixed(PlayerData::body->npMax, 0));

  // The run clock stands still in a scene whose row has no stages (the test stage's own row)...
  LevelSaveData::body->gameTime = 74.9f;
  Frames(5, eng::Clock::fixedDelta);
  EXPECT_FLOAT_EQ(LevelSaveData::body->gameTime, 74.9f);
  // ...and runs in a stage of a run, the label following once a second.
  auto row = std::make_shared<CFGName::Scenes>(*LevelSaveData::body->sceneData);
  row->maxCount = 9;
  LevelSaveData::body->sceneData = row;
  panel->delayTime = 0;
  Frames(1, eng::Clock::fixedDelta);
  EXPECT_EQ(Text(panel->gameTime), "1m 15s");
  EXPECT_NEAR(LevelSaveData::body->gameTime, 74.92f, 1e-3f);
  Seconds(0.5f);
  EXPECT_EQ(Text(panel->gameTime), "1m 15s") << "rewritten once a second only";
  Seconds(0.6f);
  EXPECT_EQ(Text(panel->gameTime), "1m 16s");

  // The shuriken recharge: one MP below full fills the ring step by step and gives the point
  // back after the recharge time.
  auto& mp = player->entityData->battleDatas.mp;
  mp = player->mpMax() - 1;
  const float charge = player->bulletData->useChargeTime();
  ASSERT_GT(charge, 0);
  float last = -1;
  int steps = 0;
  while (player->mp() < player->mpMax() && steps < 1000) {
    Frames(1, eng::Clock::fixedDelta);
    ++steps;
    const float f = slots->shurikenLine->fillAmount();
    if (player->mp() < player->mpMax()) {
      EXPECT_GT(f, last) << "step " << steps;
      last = f;
    }
  }
  EXPECT_NEAR(static_cast<float>(steps) * eng::Clock::fixedDelta, charge, eng::Clock::fixedDelta * 1.5f);
  Frames(1, eng::Clock::fixedDelta);  // the count is written before the step's recharge
  EXPECT_FLOAT_EQ(slots->shurikenLine->fillAmount(), 1) << "full again";
  EXPECT_EQ(Text(slots->shurikenNumText),
            "<size=45>" + eng::FormatFixed(player->mp(), 0) + "</size>/" + eng::FormatFixed(player->mpMax(), 0));

  // The weapon skill's cooldown ring and seconds.
  auto& skills = PlayerData::skillDic();
  ASSERT_TRUE(skills.ContainsKey(0));
  SkillBase& skill = *skills[0];
  // Shown before the step counts the cooldown down.
  const float half = skill.cd() / 2;
  skill.nowCD = half;
  Frames(1, eng::Clock::fixedDelta);
  EXPECT_NEAR(slots->waeponImage->fillAmount(), 0.5f, 1e-4f);
  EXPECT_EQ(Text(slots->waeponCDText), eng::FormatFixed(half, 1));
  EXPECT_LT(skill.nowCD, half);
  EXPECT_TRUE(slots->waeponCDText->sceneObject()->IsActiveSelf());
  skill.nowCD = 0;
  Frames(1, eng::Clock::fixedDelta);
  EXPECT_FLOAT_EQ(slots->waeponImage->fillAmount(), 0);
  EXPECT_FALSE(slots->waeponCDText->sceneObject()->IsActiveSelf());
}

// A target that dies before its number shows gets none, and every number goes back.
// A stage set up again in the same scene (an endless layer) keeps the HUD it has.
TEST_F(HudTest, ASecondSetUpInTheSameSceneKeepsItsOneHud) {
  eng::SceneObject* hud = BattleUIManager::hud.Get();
  ASSERT_NE(hud, nullptr);
  BattleUIManager::init();
  EXPECT_EQ(BattleUIManager::hud.Get(), hud);
  EXPECT_EQ(eng::Scene::FindAll<UI_PlayerState>().size(), 1u);
}

TEST_F(HudTest, NumbersForATargetThatIsGoneAreNotLeftBehind) {
  BattleUIManager::CreateHitDmg(5, "ff0000ff", slime->sceneObject());
  BattleUIManager::ShowHealingTips(3, 50, "00FF1DFF", slime->sceneObject());
  ASSERT_EQ(FloatingNumbers().size(), 1u) << "a heal shows at once";
  eng::DestroyNow(slime->sceneObject());
  Seconds(2);
  EXPECT_TRUE(FloatingNumbers().empty());
  int idle = 0;
  for (const auto& o : ObjectPool::objectPool->children())
    if (testing_support::IsNumber(*o)) ++idle;
  EXPECT_EQ(idle, 1) << "the heal number went back to the pool";
}

// Ten thousand hits, five a frame on one target: the numbers in flight, the pool and the delayed
// actions stop growing once the flow is steady.
TEST_F(HudTest, TenThousandHitsLeaveTheHudFlat) {
  slime->entityData->battleDatas.hp = slime->entityData->battleDatas.hpMax = 1e9f;
  auto count = [] {
    std::size_t n = 0;
    auto add = [&n](auto&& self, const eng::SceneObject* o) -> void {
      ++n;
      for (const auto& c : o->children()) self(self, c.get());
    };
    for (const auto& root : {BattleUIManager::canvas, ObjectPool::objectPool})
      if (const eng::SceneObject* r = root.Get()) add(add, r);
    return n;
  };
  std::size_t peakAtHalf = 0, peak = 0, delayedAtHalf = 0, delayedPeak = 0;
  int hits = 0;
  for (int frame = 0; hits < 10000; ++frame) {
    for (int k = 0; k < 5; ++k, ++hits) {
      slime->invincibleTime = 0;
      slime->HitDmg(3, true, DamageType::Shuriken, player->transform().position(), player, 0);
    }
    Frames(1);
    peak = std::max(peak, count());
    delayedPeak = std::max(delayedPeak, GameManager::actionList().size());
    if (hits == 5000) {
      peakAtHalf = peak;
      delayedAtHalf = delayedPeak;
    }
  }
  EXPECT_LE(peak, peakAtHalf + 10) << "UI objects under the canvas and in the pool";
  EXPECT_LE(delayedPeak, delayedAtHalf + 10) << "waiting numbers";
  Seconds(2.5f);
  EXPECT_TRUE(FloatingNumbers().empty());
}

// The extra-skill rows, by the hit-action id each visible row shows, top to bottom.
std::vector<int> ExtraSkillRows() {
  std::vector<int> ids;
  UI_ExSkillList* list = UI_ExSkillList::instance();
  if (!list || !list->grid.Get()) return ids;
  for (const auto& row : list->grid->children()) {
    if (!row->IsActiveSelf()) continue;
    for (const auto& [entry, ui] : list->dataDic)
      if (ui.obj.Get() == row.get()) ids.push_back(entry->id);
  }
  return ids;
}

// Wearing gear refreshes the player's skill slots and both HUD lists in the same call, before
// any frame runs: the new ninjutsu's skill, icon and rank, and the extra skills' rows.
TEST_F(HudTest, WearingGearRefreshesTheSkillsAndTheHudListsAtOnce) {
  Frames(5);  // the stage's own gear settles first
  UI_ExSkillList* list = UI_ExSkillList::instance();
  ASSERT_TRUE(list && slots->ninjutsuImage.Get());
  ASSERT_TRUE(ExtraSkillRows().empty()) << "the stage wears no extra skills";

  auto ninjutsu = TreasuresData::Create(3002, 2);
  ASSERT_NE(ninjutsu->data(), nullptr);
  TreasuresManager::Add(ninjutsu, false);
  const auto* skill = PlayerData::skillDic().Find(1);
  ASSERT_TRUE(skill && *skill);
  EXPECT_EQ((*skill)->id(), ninjutsu->data()->skill) << "the skill slot follows the gear";
  eng::Transform* holder = slots->ninjutsuImage->sceneObject()->transform.parent();
  ASSERT_NE(holder, nullptr);
  auto icon = [holder](const char* path) {
    eng::Transform* t = holder->Find(path);
    auto* image = t ? t->sceneObject()->Get<eng::UiImage>() : nullptr;
    return image && image->sprite() ? image->sprite()->name : std::string("<none>");
  };
  EXPECT_NE(icon("Icon").find("Item_3002"), std::string::npos) << icon("Icon");
  EXPECT_NE(icon("Rank").find("Rank2"), std::string::npos) << icon("Rank");

  auto charm = std::make_shared<TreasuresData>(5101, 0);
  charm->attr = std::make_shared<TreasuresAttr>();
  for (int id : {5001, 5020}) charm->hitActionDataList.Add(std::make_shared<HitActionData>(id, 0, charm));
  TreasuresManager::Add(charm, false);
  std::vector<int> rows = ExtraSkillRows(), worn;
  for (const auto& e : TreasuresManager::hitActList())
    if (e->id >= UI_ExSkillList::kFirstExtra) worn.push_back(e->id);
  std::sort(rows.begin(), rows.end());
  std::sort(worn.begin(), worn.end());
  EXPECT_EQ(rows, worn);
  for (int id : {5001, 5020}) EXPECT_NE(std::find(rows.begin(), rows.end(), id), rows.end()) << id;
}

// Ready skills first, then by progress; seven rows take two columns; entries of 4000 and below
// get none; and a saved slot, continued, shows the same rows in the same order.
TEST_F(HudTest, TheExtraSkillListSortsItsRowsAndAContinuedSlotShowsTheSame) {
  Frames(5);  // the stage's own gear settles first (it rebuilds the list a frame after wearing)
  // A worn extra-skill treasure carrying the hit actions.
  auto charm = std::make_shared<TreasuresData>(5101, 0);
  charm->attr = std::make_shared<TreasuresAttr>();
  for (int id : {2003, 5001, 5017, 5020, 5025, 5030, 5033, 5040})
    charm->hitActionDataList.Add(std::make_shared<HitActionData>(id, 0, charm));
  TreasuresManager::treasureDic().Set(charm->data()->type, charm);
  TreasuresManager::UpExSkill();
  auto& worn = TreasuresManager::hitActList();
  auto entry = [&worn](int id) {
    for (const auto& e : worn)
      if (e->id == id) return e;
    return std::shared_ptr<HitActionData>{};
  };
  for (int id : {5001, 5017, 5020, 5025, 5030, 5033, 5040}) ASSERT_NE(entry(id), nullptr) << id;
  for (auto& e : worn) e->maxCD = 4;
  entry(5001)->cd = 2;     // half cooled
  entry(5020)->cd = 1;     // nearly ready
  entry(5030)->cd = 3;     // a quarter
  entry(5017)->count = 2;  // counts hits
  Frames(2);
  UI_ExSkillList* list = UI_ExSkillList::instance();
  ASSERT_NE(list, nullptr);
  const std::vector<int> rows = ExtraSkillRows();
  std::vector<int> mine;
  for (int id : rows)
    if (id >= 5001 && id <= 5040) mine.push_back(id);
  EXPECT_EQ(std::find(rows.begin(), rows.end(), 2003), rows.end()) << "2003 has no row";
  // The ready ones by id, high to low, then by progress: 5020 (3/4 cooled), 5001 (half), 5017
  // (2 of its 6 hits), 5030 (a quarter).
  EXPECT_EQ(mine, (std::vector<int>{5040, 5033, 5025, 5020, 5001, 5017, 5030}));
  for (const auto& [e, ui] : list->dataDic) {
    if (e->id == 5017) {
      EXPECT_EQ(ui.textUI->text(), "2/6");
    }
  }
  const auto* gridRect = list->grid->Get<eng::UiRect>();
  ASSERT_NE(gridRect, nullptr);
  EXPECT_FLOAT_EQ(gridRect->size().x, 180) << "two columns";
  // The sort is the worn list itself.
  std::vector<int> order;
  for (const auto& e : worn) order.push_back(e->id);

  bool saved = false;
  SaveManager::SaveGame(0, [&saved] { saved = true; });
  SaveManager::WaitForWrites();
  CallBackManager::FixedUpdate();
  ASSERT_TRUE(saved);
  std::reverse(worn.begin(), worn.end());  // whatever the list held after the save
  // Continue: the saved stage's scene starts again and rebuilds itself, HUD and all, from the slot.
  std::string continued;
  SaveManager::sceneChange = [&continued](const std::string& scene, const std::function<void()>& then) {
    continued = scene;
    eng::Scenes::LoadNow(scene);
    then();
  };
  SaveManager::LoadGame(false, 0);
  CallBackManager::FixedUpdate();
  SaveManager::sceneChange = nullptr;
  EXPECT_EQ(continued, "TestStage");
  Frames(3);
  std::vector<int> loaded;
  for (const auto& e : TreasuresManager::hitActList()) loaded.push_back(e->id);
  EXPECT_EQ(loaded, order) << "the slot keeps the sorted order";
  EXPECT_EQ(ExtraSkillRows(), rows);
}

TEST(HudRules, DemonBloodEasesAndSnaps) {
  struct Case {
    float shown, target, dt, expected;
  };
  const Case cases[] = {
      {0, 40, 1 / 60.0f, 40 * 10 / 60.0f},  // a tenth of a second's share of the way
      {39.6f, 40, 1 / 60.0f, 40},           // within 0.5 after the step: snaps
      {40, 40.1f, 1 / 60.0f, 40},           // 0.1 or less: unchanged
      {40, 10, 0.2f, 10},                   // a long frame goes all the way
      {50, 0, 1 / 60.0f, 50 - 50 * 10 / 60.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(UI_PlayerState::EaseDemonBlood(c.shown, c.target, c.dt), c.expected, 1e-4f)
        << c.shown << " -> " << c.target;
}

TEST(HudRules, ExtraSkillLayoutAndSortKeys) {
  struct Case {
    int used;
    float gridWidth;
    int rows;
    float backWidth;
  };
  const Case cases[] = {{0, 90, 0, 107},  {1, 90, 1, 107},  {6, 90, 6, 107},
                        {7, 180, 4, 195}, {8, 180, 4, 195}, {12, 180, 6, 195}};
  for (const Case& c : cases) {
    const auto l = UI_ExSkillList::LayoutFor(c.used);
    EXPECT_EQ(l.gridWidth, c.gridWidth) << c.used;
    EXPECT_EQ(l.rows, c.rows) << c.used;
    EXPECT_EQ(l.backWidth, c.backWidth) << c.used;
  }
  // Ready first; then nearer to ready; then higher level, then higher id.
  EXPECT_EQ(UI_ExSkillList::SortKey(5001, 0, 0), 10000 + 5001);
  EXPECT_GT(UI_ExSkillList::SortKey(5001, 0, 0), UI_ExSkillList::SortKey(5040, 5, 0.5f));
  EXPECT_GT(UI_ExSkillList::SortKey(5001, 0, 0.2f), UI_ExSkillList::SortKey(5001, 0, 0.6f));
  EXPECT_GT(UI_ExSkillList::SortKey(5001, 2, 0.5f), UI_ExSkillList::SortKey(5040, 1, 0.5f));
  EXPECT_GT(UI_ExSkillList::SortKey(5040, 1, 0.5f), UI_ExSkillList::SortKey(5001, 1, 0.5f));
}

TEST(HudRules, GoldRunUpSteps) {
  struct Case {
    float dt;
    int total, pending, step;
  };
  const Case cases[] = {
      {1 / 60.0f, 5, 5, 5},         // at least 10, but never more than is pending
      {1 / 60.0f, 1000, 1000, 16},  // about a second for the burst
      {1 / 60.0f, 1000, 8, 8},     {1 / 60.0f, 80, 80, 10}, {0.5f, 1000, 1000, 500},
  };
  for (const Case& c : cases) EXPECT_EQ(UI_GoldAsset::GainStep(c.dt, c.total, c.pending), c.step) << c.total;
  // A 1000 burst at 60 frames a second counts out in about a second.
  int pending = 1000, frames = 0;
  while (pending > 0) {
    pending -= UI_GoldAsset::GainStep(1 / 60.0f, 1000, pending);
    ++frames;
  }
  EXPECT_EQ(frames, 63);
}

// The enemy bar: a hit names the monster and fills the bar at once; more hits on it leave the
// bar easing; a hit on another monster starts over, full, and eases to that one's health; the
// target gone from the stage (a dead monster fading out), the bar hides until the next hit.
TEST_F(TestStageWorld, TheEnemyBarFollowsTheLastMonsterHit) {
  Start({Player({-4.5f, kFloorY + 0.05f}), At("Enemy_SlimeTraining", {-1, kFloorY + 0.05f}),
         At("Enemy_SlimeTraining", {3, kFloorY + 0.05f})});
  CharacterEntity* player = Char(0);
  CharacterEntity* a = Char(1);
  CharacterEntity* b = Char(2);
  ASSERT_TRUE(player && a && b);
  UI_TargetHP* hud = UI_TargetHP::instance();
  ASSERT_NE(hud, nullptr);
  UI_StateSlider* bar = hud->hpBar.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->sceneObject()->IsActiveSelf());
  const auto hit = [player](CharacterEntity* t, float dmg) {
    t->invincibleTime = 0;
    ASSERT_TRUE(t->HitDmg(dmg, true, DamageType::Melee, player->transform().position(), player, 0));
  };
  const auto name = [bar] {
    return bar->sceneObject()->transform.Find("Name")->sceneObject()->Get<eng::UiLabel>()->text();
  };
  a->entityData->battleDatas.hp = a->entityData->battleDatas.hpMax = 200;
  b->entityData->battleDatas.hp = b->entityData->battleDatas.hpMax = 120;

  hit(a, 30);
  EXPECT_TRUE(bar->sceneObject()->IsActiveSelf());
  EXPECT_EQ(name(), a->charName());
  EXPECT_EQ(bar->lastNow, 200) << "a new target shows full at once";
  Frames(3);
  EXPECT_LT(bar->lastNow, 200);
  EXPECT_GT(bar->lastNow, a->hp());
  const float easing = bar->lastNow;
  hit(a, 30);
  EXPECT_EQ(bar->lastNow, easing) << "the same target again: the bar goes on easing";
  Frames(90);
  EXPECT_NEAR(bar->lastNow, a->hp(), 1);

  hit(b, 30);
  EXPECT_EQ(name(), b->charName());
  EXPECT_EQ(bar->lastNow, 120);
  EXPECT_EQ(bar->lastMax, 120);
  Frames(90);
  EXPECT_NEAR(bar->lastNow, b->hp(), 1);

  b->sceneObject()->SetActive(false);
  Frames(1);
  EXPECT_FALSE(bar->sceneObject()->IsActiveSelf());
  hit(a, 10);
  EXPECT_TRUE(bar->sceneObject()->IsActiveSelf());
  EXPECT_EQ(name(), a->charName());
}

// The deadline labels: over each chest with a deadline, 1.5 units up, its time, red once the run
// clock is past it; none over a chest without one; a label goes back to the pool with its chest.
TEST_F(TestStageWorld, AChestsDeadlineLabelShowsItsTimeInRedOncePassed) {
  Start({Player({-4.5f, kFloorY + 0.05f})});
  LevelSaveData::body->gameTime = 100;
  auto treasure = [] { return std::make_shared<TreasuresData>(6001, 0); };
  ChestEntity* sealed = TreasuresManager::CreateChest(treasure(), {0, kFloorY + 0.5f, 0}, 90);
  TreasuresManager::CreateChest(treasure(), {3, kFloorY + 0.5f, 0}, 150);
  TreasuresManager::CreateChest(treasure(), {6, kFloorY + 0.5f, 0}, 0);
  auto* times = eng::Scene::FindFirst<UI_ChestTimes>();
  ASSERT_NE(times, nullptr);
  times->ShowLabels();
  Frames(1);
  const auto labels = [times] {
    std::vector<std::pair<std::string, eng::Vec3>> out;
    for (const auto& l : times->sceneObject()->children())
      if (l->IsActiveSelf())
        out.emplace_back(l->transform.Find("Text")->sceneObject()->Get<eng::UiLabel>()->text(),
                         l->transform.position());
    return out;
  };
  const auto shown = labels();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, "<color=#FF0000>1m 30s</color>");
  EXPECT_EQ(shown[1].first, "2m 30s");
  eng::Vec2 over;
  ASSERT_TRUE(UIHelper::SceneToScreen(sealed->transform().position() + eng::Vec3{0, UI_ChestTimes::kRise, 0}, over));
  EXPECT_NEAR(shown[0].second.x, over.x, 1);
  EXPECT_NEAR(shown[0].second.y, over.y, 1);

  // Not refreshed: past its deadline the second label stays white until the stage loads again.
  LevelSaveData::body->gameTime = 200;
  ObjectPool::Return(sealed->sceneObject());
  Frames(2);
  ASSERT_EQ(labels().size(), 1u);
  EXPECT_EQ(labels()[0].first, "2m 30s");
}

TEST(HudRules, GuideTextChains) {
  struct Case {
    int stage;
    std::vector<int> chain;  // from the first id to the last before the fade
  };
  const Case cases[] = {
      {0, {200001, 200002, 200003}}, {7, {200001, 200002, 200003}}, {8, {200004, 200005}},  {9, {200119}},
      {9, {200006, 200007}},         {10, {200006, 200007}},        {12, {200004, 200005}},
  };
  for (const Case& c : cases) {
    std::vector<int> chain{c.chain.front()};
    for (int id = UI_Guide::NextText(c.chain.front(), c.stage); id != 0 && chain.size() < 10;
         id = UI_Guide::NextText(id, c.stage))
      chain.push_back(id);
    EXPECT_EQ(chain, c.chain) << "stage " << c.stage;
  }
}

}  // namespace
