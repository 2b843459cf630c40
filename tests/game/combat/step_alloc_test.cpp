// A warm fixed step of the test stage allocates nothing, counted by the allocation hook over 300
// steps. The player stands among 50 monsters whose AI fights and throws at it, nobody dies; on
// top, in turn: every monster made to walk back and forth, 30 shuriken flying, four lasting
// buffs on every monster, 300 gold pickups kept in flight, ten player skills running at once.
// And the endless stage in the largest ordinary wave (layer 61), whose ghosts' curses burst on
// every trigger of the crowd they cross, alone and with 300 pickups; a rest area with its shop;
// and the stage map opened and closed in the first stage.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_controller.hpp"
#include "game/config/configs.hpp"
#include "game/devtools/test_stage_drops.hpp"
#include "game/devtools/test_stage_scenarios.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"
#include "game/skills/skill_cast.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/windows/ui_map.hpp"
#include "support/alloc_count.hpp"
#include "tests/game/combat/test_stage_fixture.hpp"

namespace combat_test {
namespace {

constexpr int kMonsters = 50;
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step
constexpr float kRoomLeft = -11, kRoomRight = 11;
constexpr float kTough = 1e9f;

struct StageCase {
  const char* name;
  bool walking = false;  // every monster is made to walk one way for a second, then the other
  int shots = 0;         // the player's shuriken flying through the room
  bool buffed = false;   // four lasting buffs on every monster
  int pickups = 0;       // gold coins kept in flight
  int skills = 0;        // player skills running at once, each cast again when it ends
  // Warm: every monster has cast, swung and been hit, and the crowd closing in has reached the
  // most touching pairs it comes to (the lists and Box2D's allocator have room for them).
  int warmSteps = 2400;
};

class StepAllocWorld : public TestStageWorld {
 protected:
  void StartStage(const StageCase& c) {
    stillMonsters = false;
    std::vector<TestStageSpawn> spawns{Player({-4.5f, -3.9f, 0})};
    const char* kinds[] = {"Enemy_Slime", "Enemy_Archer", "Enemy_Bat"};
    for (int i = 0; i < kMonsters; ++i) {
      // Clear of the pillar, on the floor, on the ledge past x = 6, bats in the air.
      const float x = -7.0f + 17.5f * static_cast<float>(i) / (kMonsters - 1);
      const int kind = i % 3;
      const float y = kind == 2 ? 2.0f + static_cast<float>(i % 4) * 0.8f : (x > 6.2f ? -0.9f : -3.9f);
      spawns.push_back(At(kinds[kind], {x, y, 0}));
    }
    Start(spawns);
    ASSERT_EQ(BattleManager::entityList.size(), static_cast<std::size_t>(kMonsters + 1));
    QuietDevTools();
    EachStep([] {
      for (auto& ref : BattleManager::entityList)
        if (CharacterEntity* m = ref.Get()) {
          m->entityData->battleDatas.hpMax = kTough;
          m->entityData->battleDatas.hp = kTough;
        }
    });
    if (c.walking)
      EachStep([] {
        const bool left = static_cast<int>(eng::Clock::time) % 2 == 0;
        for (auto& ref : BattleManager::entityList)
          if (CharacterEntity* m = ref.Get(); m && !m->isPlayer()) m->Move(left ? 90 : 270, 0, 0, false, false, false);
      });
    if (c.shots) {
      CharacterEntity* player = Char(0);
      for (int i = 0; i < c.shots; ++i) {
        eng::SceneObject* o = ObjectPool::Instantiate("Shuriken_Basic");
        auto* b = o ? o->Get<ActionBullet>() : nullptr;
        ASSERT_NE(b, nullptr);
        // Rows of shots at the heights monsters stand and fly at, in both directions, that pierce
        // and pass walls; one that leaves the room comes back in at the other side.
        o->transform.SetPosition(
            {kRoomLeft + 22.0f * static_cast<float>(i) / static_cast<float>(c.shots), -3.6f + (i % 9) * 0.9f, 0});
        b->init(player, 1, 1, 0, true);
        b->isJustMaxOnly = true;
        b->isTouchWallStop = false;
        b->maxL = 1e9f;
        if (i % 2) b->dir = 180;
        shots_.push_back(b);
      }
      EachStep([this] {
        for (ActionBullet* b : shots_) {
          eng::Vec3 p = b->transform().position();
          if (p.x > kRoomRight) p.x = kRoomLeft;
          if (p.x < kRoomLeft) p.x = kRoomRight;
          b->transform().SetPosition(p);
        }
      });
    }
    if (c.buffed)
      for (auto& ref : BattleManager::entityList)
        if (CharacterEntity* m = ref.Get(); m && !m->isPlayer())
          for (int id : {2101, 1004, 102001, 400014})
            m->AddBuff(id, true, nullptr, [](BattleBuff& b) { b.duration = -999; });
    if (c.pickups) {
      AssetManager::init(true);
      paidBefore_ = AssetManager::GetAsset(AssetType::gold);
      thrown_ = 0;
    }
    skills_.clear();
    runners_.clear();
    if (c.skills) {
      // The first skills of the treasure skill table, one of each.
      const JsonData rows = Configs::treasuresSkill.jsonData();
      std::vector<int> ids;
      ids.reserve(static_cast<std::size_t>(rows.Count()));
      for (int i = 0; i < rows.Count(); ++i) ids.push_back(Configs::treasuresSkill.Item(rows.KeyAt(i).Value())->id);
      std::sort(ids.begin(), ids.end());
      for (int i = 0; i < c.skills && i < static_cast<int>(ids.size()); ++i)
        skills_.push_back(
            std::make_shared<SkillBase>(Configs::treasuresSkill.Item(ids[static_cast<std::size_t>(i)]), 1));
      ASSERT_EQ(static_cast<int>(skills_.size()), c.skills);
      runners_.resize(skills_.size());
      // Dashes and warps may carry the player off; it comes back before it leaves the room. (Only
      // `this` is captured: a larger capture would allocate each time the step's list runs it.)
      home_ = Char(0)->transform().position();
      EachStep([this] {
        CharacterEntity* player = Char(0);
        const eng::Vec3 p = player->transform().position();
        if (p.x < kRoomLeft + 1 || p.x > kRoomRight - 1) player->transform().SetPosition(home_);
      });
    }
  }
  /// Casts again every skill whose run has ended.
  void KeepSkills() {
    for (std::size_t i = 0; i < skills_.size(); ++i) {
      const ActionSequence* s = runners_[i].Get();
      if (s && !s->isEnd && s->sceneObject()->IsActiveSelf()) continue;
      ActionSequence* cast = SkillCast::PlayerCastSkill(*Char(0), skills_[i], true);
      ASSERT_NE(cast, nullptr);
      runners_[i] = eng::Ref<ActionSequence>(cast);
    }
  }
  /// The stage's developer tools log by design (the player's state and hits, each wallet
  /// change): they are not part of the game's step.
  static void QuietDevTools() {
    if (auto* trace = eng::Scene::FindFirst<PlayerStateTrace>()) trace->SetEnabled(false);
    if (auto* drops = eng::Scene::FindFirst<TestStageDrops>())
      AssetManager::RemoveEvent(AssetListener::Bind<&TestStageDrops::OnWallet>(drops));
  }
  /// Throws 1-gold coins over the room's floor until `count` are out: each one paid has left.
  void KeepPickups(int count) {
    const int inFlight = thrown_ - (AssetManager::GetAsset(AssetType::gold) - paidBefore_);
    for (int i = inFlight; i < count; ++i, ++thrown_)
      AssetManager::CreateCoin(1, {-7.0f + static_cast<float>(thrown_ % 120) * 0.1f, -3.5f, 0}, false, 10);
  }
  void Step(const StageCase& c) {
    if (c.pickups) KeepPickups(c.pickups);
    if (c.skills) KeepSkills();
    Frames(1, kStep);
  }

  std::vector<ActionBullet*> shots_;
  std::vector<std::shared_ptr<SkillBase>> skills_;
  std::vector<eng::Ref<ActionSequence>> runners_;
  eng::Vec3 home_;
  int thrown_ = 0;
  int paidBefore_ = 0;
};

TEST_F(StepAllocWorld, WarmStepsAllocateNothing) {
  ASSERT_TRUE(alloc_count::Counting());
  const StageCase cases[] = {
      {.name = "fighting"},
      // Walking, the monsters meet the test stage's doors too and take longer to cast the most at once.
      {.name = "walking", .walking = true, .warmSteps = 3600},
      {.name = "shots flying", .shots = 30},
      {.name = "200 shots flying", .shots = 200},
      // Buffed, the crowd takes longer to reach the most casts running at once (one more from the pool).
      {.name = "buffed", .buffed = true, .warmSteps = 3600},
      {.name = "300 pickups", .pickups = 300},
      {.name = "10 skills", .skills = 10},
  };
  bool first = true;
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) Restart();
    first = false;
    shots_.clear();
    StartStage(c);
    if (HasFatalFailure()) return;
    for (int i = 0; i < c.warmSteps; ++i) Step(c);  // every list and pool at its working size

    long long worst = 0;
    int allocatingSteps = 0;
    for (int i = 0; i < kSteps; ++i) {
      const alloc_count::Scope step;
      Step(c);
      const long long n = step.Taken();
      allocatingSteps += n > 0;
      worst = std::max(worst, n);
    }
    EXPECT_EQ(allocatingSteps, 0) << "steps that allocated, at most " << worst << " allocations in one";
    for (auto& ref : BattleManager::entityList) EXPECT_NE(ref.Get(), nullptr) << "a character went away";
  }
}

class EndlessAllocWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Random::Seed(1);
    LoadTemplateMap();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_EndlessLoop"));
  }
  /// Throws 1-gold coins over 12 units around the player until `count` are out: each one paid
  /// has left.
  void KeepPickups(int count, const CharacterEntity& player) {
    const eng::Vec3 row = player.transform().position() + eng::Vec3{-6.0f, 0.5f, 0};
    const int inFlight = thrown_ - (AssetManager::GetAsset(AssetType::gold) - paidBefore_);
    for (int i = inFlight; i < count; ++i, ++thrown_)
      AssetManager::CreateCoin(1, row + eng::Vec3{static_cast<float>(thrown_ % 120) * 0.1f, 0, 0}, false, 10);
  }
  int thrown_ = 0;
  int paidBefore_ = 0;
};

TEST_F(EndlessAllocWorld, WarmWaveStepsAllocateNothing) {
  ASSERT_TRUE(alloc_count::Counting());
  struct WaveCase {
    const char* name;
    int pickups;  // gold coins kept in flight around the player
  };
  const WaveCase cases[] = {{"the wave", 0}, {"the wave and 300 pickups", 300}};
  bool first = true;
  for (const WaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    Frames(10, kStep);  // the start-up builds layer 1
    PlayerController* pc = PlayerController::instance();
    CharacterEntity* player = pc ? pc->entity.Get() : nullptr;
    ASSERT_TRUE(player && player->entityData);
    // The wave fights a player no one plays: it must outlast the count.
    EntityData& e = *player->entityData;
    e.charData.hpMax = e.charData.hp = e.battleDatas.hpMax = e.battleDatas.hp = kTough;
    if (c.pickups) {
      AssetManager::init(true);
      paidBefore_ = AssetManager::GetAsset(AssetType::gold);
      thrown_ = 0;
    }
    RunTimeSaveData::body->layerCount = 60;
    BattleManager::EndlessNextLayer(false);
    BattleManager::EndlessNextWave();
    const auto step = [&] {
      if (c.pickups) KeepPickups(c.pickups, *player);
      Frames(1, kStep);
    };
    for (int i = 0; i < 1000; ++i) step();  // 28 spawns 0.25 s apart, they land, and every kind has cast and hit
    int monsters = 0;
    for (const auto& r : BattleManager::entityList) monsters += r.IsAlive() ? 1 : 0;
    ASSERT_EQ(monsters, 29) << "the player and the 28 monsters of a layer-61 wave";

    long long worst = 0;
    int allocatingSteps = 0;
    for (int i = 0; i < kSteps; ++i) {
      const alloc_count::Scope scope;
      step();
      const long long n = scope.Taken();
      allocatingSteps += n > 0;
      worst = std::max(worst, n);
    }
    EXPECT_EQ(allocatingSteps, 0) << "steps that allocated, at most " << worst << " allocations in one";
  }
}

class RestAreaAllocWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Random::Seed(1);
    LoadTemplateMap();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_0_ResetArea"));
  }
};

TEST_F(RestAreaAllocWorld, WarmFramesWithTheShopAllocateNothing) {
  ASSERT_TRUE(alloc_count::Counting());
  for (int i = 0; i < 900 && (!PlayerController::instance() || BattleManager::entityList.empty()); ++i)
    Frames(1, kStep);
  ASSERT_FALSE(BattleManager::entityList.empty()) << "the rest area set up its player";
  ASSERT_NE(eng::Scene::FindByName("ShopMaster"), nullptr);
  Frames(600, kStep);  // the shop's goods, the exit and the HUD shown and settled

  int allocatingFrames = 0;
  long long worst = 0;
  for (int i = 0; i < kSteps; ++i) {
    const alloc_count::Scope frame;
    Frames(1, kStep);
    const long long n = frame.Taken();
    allocatingFrames += n > 0;
    worst = std::max(worst, n);
  }
  EXPECT_EQ(allocatingFrames, 0) << "frames that allocated, at most " << worst << " allocations in one";
}

class WindowAllocWorld : public testing_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    eng::Random::Seed(1);
    LoadTemplateMap();
    ASSERT_TRUE(eng::Scenes::LoadNow("Level_1"));
  }
  /// The stage map opens, shows, closes and is gone.
  void Cycle() {
    if (UI_Map* map = UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true)) map->initMap(false);
    Frames(kWindowFrames);
    UIManager::CloseLastWindow(true);
    Frames(kWindowFrames);
  }
  static constexpr int kWindowFrames = 40;  // the window's show animation and then some, each way
};

TEST_F(WindowAllocWorld, WarmMapWindowCyclesAllocateNothing) {
  ASSERT_TRUE(alloc_count::Counting());
  for (int i = 0; i < 900 && (!PlayerController::instance() || BattleManager::entityList.empty()); ++i) Frames(1);
  ASSERT_FALSE(BattleManager::entityList.empty()) << "the stage set up its player";
  Frames(120);
  // The window's pool and lists at their working size, and every character the screens show in
  // these seconds met once (the glyph atlas rasterises each at its first use).
  for (int i = 0; i < 15; ++i) Cycle();
  ASSERT_EQ(UIManager::windowCount, 0) << "the map closed";

  long long taken = 0;
  for (int i = 0; i < 5; ++i) {
    const alloc_count::Scope cycle;
    Cycle();
    taken += cycle.Taken();
  }
  EXPECT_EQ(taken, 0) << "allocations in five warm cycles";
  EXPECT_EQ(UIManager::windowCount, 0) << "the map closed";
}

}  // namespace
}  // namespace combat_test
