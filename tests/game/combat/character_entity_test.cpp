/*
 * Checks a character from its creation through its timed states: team, drawing order, material,
 * starting stats, sounds, unbalance, invincibility and the frozen start. The tests put a situation
 * into static records such as LevelSaveData::body, UserSaveData::body and PlayerData::body, or
 * into a CharSpec, and then make the character, because creation is what reads them. Where time
 * matters, Fixed(n) advances the game by n steps of 0.02 s, so a duration is checked as a number
 * of steps. Several loops call ResetServices or ClearStage so that one case does not carry over
 * into the next.
 */
#include <cstdint>
#include <cstring>

#include "engine/anim/clip_player.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/render/material.hpp"
#include "game/framework/system_seting_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/skills/skill_base.hpp"
#include "tests/game/combat/damage_fixture.hpp"
#include "tests/support/talents.hpp"

namespace {

using damage_test::CharSpec;
using damage_test::DamageWorld;

// Adds a sound file writer to the damage fixture, so the sound tests load a real clip by its path
// instead of depending on shipped audio.
class CharacterSetupTest : public DamageWorld {
 protected:
  /// A mono 16-bit WAVE file of `seconds` of silence at 8 kHz.
  void WriteWav(const std::string& path, float seconds) {
    // One second gives 8000 frames of 2 bytes each, so 16000 bytes of samples. The cast drops a
    // fraction of a frame.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 8000);
    const std::uint32_t data = frames * 2;
    std::string bytes = "RIFF";
    // WAVE numbers are little-endian. Shifting out the low byte first gives that order whatever
    // the host's own is: 8000 (0x1F40) becomes 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
      for (int i = 0; i < 2; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk with
    // its header and 8 of the data header make 36, plus the samples.
    u32(36 + data);
    bytes += "WAVEfmt ";
    // The format chunk is 16 bytes long, and its fields must keep this order: PCM, one channel,
    // 8000 samples a second, 16000 bytes a second, 2 bytes a frame, 16 bits a sample. The byte
    // rate and frame size must be changed along with the sample rate or width.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    bytes += "data";
    u32(data);
    // Zero is the middle level of signed 16-bit samples, hence silence. The length must match the
    // size written just above.
    bytes.append(data, '\0');
    Write(path, bytes);
  }
};

// ---------------------------------------------------------------------------------------------
// Set-up

struct PlacementCase {
  // The name of the parent object, from which creation derives teamId: the number in it less one,
  // so "Team3" gives 2.
  const char* team = "";
  float x = 0;
  bool player = false;
  bool fly = false;
  int teamId = 0;
  // Expected sortingOrder. A player has 900 and another character the integer part of |x / 2|,
  // held to 1000: x 2500 would give 1250 but is drawn at 1000. Flying adds 8000, so a flying
  // player gets 8900 and a flier at x -7.9 gets 3 + 8000 = 8003.
  int order = 0;
};

TEST_F(CharacterSetupTest, TeamFromTheParentAndDrawingOrderFromThePosition) {
  const PlacementCase cases[] = {
      {.team = "Team1", .x = 0, .player = true, .teamId = 0, .order = 900},
      // The player is 900 wherever it stands.
      {.team = "Team1", .x = 2500, .player = true, .fly = true, .teamId = 0, .order = 8900},
      {.team = "Team2", .x = 2500, .teamId = 1, .order = 1000},
      {.team = "Team2", .x = -7.9f, .teamId = 1, .order = 3},  // |integer part of -3.95|
      {.team = "Team3", .x = -7.9f, .fly = true, .teamId = 2, .order = 8003},
      {.team = "Team2", .x = 1.9f, .teamId = 1, .order = 0},
  };
  for (const auto& c : cases) {
    CharSpec s;
    s.team = c.team;
    s.pos = {c.x, 0, 0};
    s.player = c.player;
    s.isFly = c.fly;
    CharacterEntity* ch = Make(s);
    EXPECT_EQ(ch->teamId, c.teamId) << c.team << " x " << c.x;
    auto* view = ch->stateCtrl->animator.front()->sceneObject()->Get<eng::SpriteView>();
    EXPECT_EQ(view->sortingOrder, c.order) << c.team << " x " << c.x << " fly " << c.fly;
    EXPECT_EQ(ch->sceneObject()->tag, "CharEntity");
    EXPECT_EQ(ch->sceneObject()->layer, c.player ? 13 : 10);
    // A flier's body is pinned in place by the physics settings, while a walker's stays free.
    EXPECT_EQ(ch->selfRigidbody->freezePosition, c.fly);
    ClearStage();
  }
}

TEST_F(CharacterSetupTest, ABadTeamParentIsLoggedAndPlayGoesOn) {
  // "Enemies" carries no number to read a team from. Creation logs the error, falls back to team 0
  // and still finishes, which the full HP below shows.
  CharacterEntity* c = MakeWith([&](CharSpec& s) { s.team = "Enemies"; });
  EXPECT_TRUE(log->HasError("\"Team\" and a number"));
  EXPECT_EQ(c->teamId, 0);
  EXPECT_EQ(c->hp(), c->hpMax());
}

TEST_F(CharacterSetupTest, CreationMeasuresTheBoxAndThinsTheCapsules) {
  CharacterEntity* c = MakeWith([&](CharSpec& s) {
    s.facingLeft = true;
    s.capsule = true;
  });
  EXPECT_FLOAT_EQ(c->selfSize.x, 1.1f);  // |scale x| even when facing left
  EXPECT_FLOAT_EQ(c->selfSize.y, 2.2f);
  // The facing stays in the sign of defaultSize.x, while selfSize above is a measured extent and
  // must stay positive.
  EXPECT_EQ(c->defaultSize, (eng::Vec3{-1, 1, 1}));
  auto* capsule = c->sceneObject()->Get<eng::CapsuleCollider>();
  // Creation narrows the capsule to a width of 0.02 but leaves its height alone.
  EXPECT_FLOAT_EQ(capsule->size.x, 0.02f);
  EXPECT_FLOAT_EQ(capsule->size.y, 1.6f);
  EXPECT_EQ(c->selfColliders.size(), 2u);  // the object's own, not the sensors'
  // OnColliders goes through the character's own colliders, so the foot sensor, which sits on
  // another object, must stay enabled while they are off.
  c->OnColliders(false);
  EXPECT_FALSE(capsule->IsEnabled());
  EXPECT_TRUE(c->rigidbodyCtrl->footSensor->sceneObject()->Get<eng::BoxCollider>()->IsEnabled());
  c->OnColliders(true);
  EXPECT_TRUE(capsule->IsEnabled());
}

// A scene, the character made in it and the name of the material it must get. The level 6 variant
// is expected for monster 1 there, but not for monster 101 or the player.
struct MaterialCase {
  const char* scene = "";
  bool player = false;
  int eid = 1;
  const char* material = "";
};

TEST_F(CharacterSetupTest, EveryCharacterGetsItsOwnMaterialCopy) {
  const MaterialCase cases[] = {
      {.scene = "Level_6_2", .material = "LumivexMat_Level_6"},
      {.scene = "Level_6_2", .eid = 101, .material = "LumivexMat"},
      {.scene = "Level_6_2", .player = true, .eid = -1, .material = "LumivexMat"},
      {.scene = "Level_1", .material = "LumivexMat"},
  };
  // Addresses of the materials met so far. The loop does not clear the stage between cases, so the
  // earlier characters keep their materials alive. Were those freed, a new material could land on
  // an old address and fail the comparison although it is a separate copy.
  std::vector<eng::Material*> seen;
  for (const auto& c : cases) {
    // Set before Make, because the material is chosen from the scene name during creation.
    LevelSaveData::body->nowScenenName = c.scene;
    CharSpec s;
    s.player = c.player;
    s.team = c.player ? "Team1" : "Team2";
    s.eid = c.eid;
    CharacterEntity* ch = Make(s);
    eng::Material* m = ch->spriteRenderer->material.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, c.material) << c.scene << " eid " << c.eid;
    // The loaded asset has this keyword on, so finding it off here and still on in the asset after
    // the loop shows that creation changed a copy.
    EXPECT_FALSE(m->IsKeywordEnabled("OUTBASE_ON"));
    for (auto* other : seen) EXPECT_NE(other, m);
    seen.push_back(m);
  }
  // The loaded asset itself is never changed.
  EXPECT_TRUE(eng::Assets::Load<eng::Material>("Mat/LumivexMat")->IsKeywordEnabled("OUTBASE_ON"));
}

// ---------------------------------------------------------------------------------------------
// Starting stats

// The set-up each case changes (monster 1 on stage 3 of "Level_1"), then what it must give.
struct MonsterStatCase {
  const char* name = "";
  int eid = 1;
  int plusLv = 0;
  int stageLv = 3;
  int difficulty = 0;
  bool endless = false;
  int layer = 0;
  const char* scene = "Level_1";
  float hpMax = 0, atk = 0, mgc = 0, spd = 0, mpMax = 0;
  // The difficulty held in the user record after creation, which may differ from the one set:
  // layer 40 raises 0 to 2, and an empty scene name puts 2 back to 0.
  int difficultyAfter = 0;
};

// The expected values multiply out from the level's base. Difficulty 2 on level 3: HP 130 x 2 =
// 260, atk 13 x 1.5 = 19.5. Endless layer 40 on level 30: HP 400 x 1.1 x 2 = 880, atk 40 x 1.1 x
// 1.5 x 0.75 = 49.5, mgc 5 x 1.1 = 5.5. Layer 10 reads level 9 although plusLv is 5, so plusLv
// does not count there: HP 190, atk 19 x 0.75 = 14.25.
TEST_F(CharacterSetupTest, MonsterStatsFromTheLevelRowTheMonsterRowAndTheDifficulty) {
  // Level k of the fixture: hpMax 100 + 10k, atk 10 + k, mgc 5. Monster 1: hp and atk factors 1,
  // spd 2.5, mpMax 50. Difficulty 2: hp rate 2, atk rate 1.5.
  const MonsterStatCase cases[] = {
      {.name = "plusLv 2 on stage 3 reads level 5",
       .plusLv = 2,
       .hpMax = 150,
       .atk = 15,
       .mgc = 5,
       .spd = 2.5f,
       .mpMax = 50},
      {.name = "difficulty rates",
       .difficulty = 2,
       .hpMax = 260,
       .atk = 19.5f,
       .mgc = 5,
       .spd = 2.5f,
       .mpMax = 50,
       .difficultyAfter = 2},
      {.name = "endless layer 40: level 30, +10 %, atk x 0.75, difficulty 2 from the layer",
       .endless = true,
       .layer = 40,
       .hpMax = 880,
       .atk = 49.5f,
       .mgc = 5.5f,
       .spd = 2.5f,
       .mpMax = 50,
       .difficultyAfter = 2},
      {.name = "endless layer 10: level 9, atk x 0.75",
       .plusLv = 5,
       .endless = true,
       .layer = 10,
       .hpMax = 190,
       .atk = 14.25f,
       .mgc = 5,
       .spd = 2.5f,
       .mpMax = 50},
      {.name = "empty scene name: level 1, difficulty 0",
       .plusLv = 2,
       .difficulty = 2,
       .scene = "",
       .hpMax = 110,
       .atk = 11,
       .mgc = 5,
       .spd = 2.5f,
       .mpMax = 50},
      {.name = "monster 101: hp factor 2", .eid = 101, .stageLv = 0, .hpMax = 200, .atk = 10, .mgc = 5, .spd = 1},
  };
  for (const auto& c : cases) {
    ResetServices();
    LevelSaveData::body->nowScenenName = c.scene;
    auto scene = std::make_shared<CFGName::Scenes>();
    scene->lv = c.stageLv;
    LevelSaveData::body->sceneData = scene;
    LevelSaveData::body->isEndless = c.endless;
    RunTimeSaveData::body->layerCount = c.layer;
    // With an argument gameBalance sets the difficulty, without one it reads it. It must be set
    // before the monster is made, since the rates go into the stats at creation.
    UserSaveData::body->gameBalance(c.difficulty);
    CharacterEntity* m = MakeWith([&](CharSpec& s) {
      s.eid = c.eid;
      s.plusLv = c.plusLv;
    });
    // charData holds the character's base stats. battleDatas, checked further down, is the block
    // that changes in play and must start from them.
    const Datas& base = m->entityData->charData;
    EXPECT_FLOAT_EQ(base.hpMax, c.hpMax) << c.name;
    EXPECT_FLOAT_EQ(base.atk, c.atk) << c.name;
    EXPECT_FLOAT_EQ(base.mgc, c.mgc) << c.name;
    EXPECT_FLOAT_EQ(base.spd, c.spd) << c.name;
    EXPECT_FLOAT_EQ(base.mpMax, c.mpMax) << c.name;
    const Datas& battle = m->entityData->battleDatas;
    EXPECT_FLOAT_EQ(battle.hp, c.hpMax) << c.name;  // full HP
    EXPECT_EQ(battle.mp, 0) << c.name;              // a monster starts without mana
    EXPECT_EQ(battle.atkDMG, 1) << c.name;
    EXPECT_EQ(battle.mgcDMG, 1) << c.name;
    EXPECT_EQ(m->entityData->eid, c.eid) << c.name;
    EXPECT_EQ(UserSaveData::body->gameBalance(), c.difficultyAfter) << c.name;
    ClearStage();
  }
}

TEST_F(CharacterSetupTest, MonsterSkillsAndTheStrongAttackWarning) {
  CharacterEntity* m = MakeMonster();
  ASSERT_EQ(m->entityData->skillList.size(), 2u);
  EXPECT_EQ(m->entityData->skillList[0]->id(), 101);
  EXPECT_EQ(m->entityData->skillList[1]->id(), 102);
  EXPECT_EQ(m->charName(), "史莱姆");
  // The strong-attack warning is made of numbers joined by "|", so no such error may exist yet.
  // This has to be checked before the brute below is made, as that one does log it.
  EXPECT_FALSE(log->HasError("|"));

  // Monster 7 hits 30 times harder: at difficulty 2 on level 1 its atk is 11 x 1.5 x 30.
  UserSaveData::body->gameBalance(2);
  CharacterEntity* brute = MakeWith([&](CharSpec& s) {
    s.eid = 7;
    s.plusLv = 1;
  });
  EXPECT_FLOAT_EQ(brute->atk(), 495);
  EXPECT_TRUE(log->HasError("2|1|1"));
  EXPECT_TRUE(brute->entityData->skillList.empty());
}

TEST_F(CharacterSetupTest, PlayerStatsFromTheRunDataOrTheLastStage) {
  Datas run;
  run.atk = 20;
  run.hpMax = 300;
  run.mpMax = 5;
  run.spd = 4;
  PlayerData::body->playerData = run;
  // Talent 107 raises the speed by a quarter: 4 x 1.25 = 5 for the fresh player below.
  testing_support::SetTalents({{107, 0.25f}});
  CharacterEntity* fresh = MakePlayer();
  EXPECT_EQ(fresh->entityData->eid, -1);
  EXPECT_FLOAT_EQ(fresh->entityData->charData.spd, 5);
  EXPECT_EQ(fresh->hp(), 300);
  EXPECT_EQ(fresh->mp(), 5);  // the player starts with a full shuriken stock
  EXPECT_EQ(fresh->entityData->battleDatas.atkDMG, 1);
  EXPECT_EQ(fresh->charName(), "Player");
  ClearStage();

  // Stats carried from the last stage keep their HP and buffs; the run data gives them up.
  Datas carried = run;
  carried.atk = 33;
  carried.hp = 120;
  // Filling this record makes the next player take its stats from here instead of from the run
  // data, so atk is 33 and not 20.
  LevelSaveData::body->playerBattleData = carried;
  auto buff = std::make_shared<BattleBuff>();
  buff->id = 9;
  PlayerData::body->buffList = std::make_shared<eng::List<std::shared_ptr<BattleBuff>>>();
  PlayerData::body->buffList->Add(buff);
  CharacterEntity* carriedOver = MakePlayer();
  EXPECT_EQ(carriedOver->hp(), 120);
  EXPECT_EQ(carriedOver->atk(), 33);
  EXPECT_FLOAT_EQ(carriedOver->entityData->charData.spd, 4);  // no talent on a carried block
  ASSERT_EQ(carriedOver->GetBuffList().size(), 1u);
  // Comparing the pointers shows that the same buff object is handed over, not a copy of it.
  EXPECT_EQ(carriedOver->GetBuffList()[0], buff);
  // Creation empties both sources, the buff list and the carried stats, so the next player made
  // cannot take them a second time.
  EXPECT_EQ(PlayerData::body->buffList, nullptr);
  EXPECT_EQ(LevelSaveData::body->playerBattleData.atk, 0);
  EXPECT_EQ(LevelSaveData::body->playerBattleData.hp, 0);
}

TEST_F(CharacterSetupTest, ARestoredPlayerWithoutHpDiesASecondAfterTheStage) {
  for (float hp : {0.0f, 40.0f}) {
    ResetServices();
    CharacterEntity* p = MakeWith([&](CharSpec& s) {
      s.team = "Team1";
      s.player = true;
      s.restore = true;
    });
    // HP is changed after creation, so the outcome depends on the value found later, when the
    // delay has run out.
    p->entityData->battleDatas.hp = hp;
    p->entityData->battleDatas.hpMax = 100;
    // 45 steps are 0.9 s, just before the second is up. The 10 steps that follow bring it to 1.1
    // s, where the player with 0 HP must be dead and the one with 40 alive.
    Fixed(45);
    EXPECT_FALSE(p->isDeath) << hp;
    Fixed(10);
    EXPECT_EQ(p->isDeath, hp == 0) << hp;
    ClearStage();
  }
}

// ---------------------------------------------------------------------------------------------
// Accessors

TEST_F(CharacterSetupTest, AccessorsStayFiniteAtZeroMaximums) {
  CharacterEntity* m = MakeMonster();
  // With zero maximums a plain division would be 0 / 0, which is NaN, and NaN would fail the
  // comparisons with 0 below.
  SetHp(m, 0, 0);
  m->entityData->battleDatas.mpMax = 0;
  EXPECT_EQ(m->hpPct(), 0);
  EXPECT_EQ(m->mpPct(), 0);
  SetHp(m, 30, 120);
  EXPECT_FLOAT_EQ(m->hpPct(), 0.25f);
  // A negative speed, such as strong slowing could leave, reads as 0 and does not turn the
  // movement round.
  m->entityData->battleDatas.spd = -3;
  EXPECT_EQ(m->speed(), 0);
  CharacterEntity* ally = MakeWith([&](CharSpec& s) { s.team = "Team1"; });
  EXPECT_TRUE(m->isEnemy(*ally));
  EXPECT_FALSE(m->isEnemy(*MakeMonster()));
}

// ---------------------------------------------------------------------------------------------
// Sounds

TEST_F(CharacterSetupTest, SoundsByNameAreFoundInTheFallbackFoldersAndPlayOnceAtFullFactor) {
  WriteWav("Audio/Effects/Battle/斩击.wav", 1);
  CharacterEntity* m = MakeMonster();
  // The name is given without a folder, and the file lies in the Battle folder. This call asks for
  // a loop at half volume, yet the checks below expect no loop and the full effect volume: playing
  // by name ignores both arguments.
  m->PlayEffect("斩击", true, 0.5f);
  ASSERT_EQ(m->efSource.size(), 1u);
  eng::SoundSource* s = m->efSource[0].Get();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FALSE(s->loop());
  EXPECT_FLOAT_EQ(s->volume(), SystemSetingSaveData::body().gameSeting.eftVoice);
  EXPECT_EQ(s->spatialBlend, 1);
  // An unknown name leaves an ordinary log line, not an error, and adds no source.
  m->PlayEffect("没有这个");
  EXPECT_TRUE(log->HasOrdinary("找不到音效:没有这个"));
  EXPECT_EQ(m->efSource.size(), 1u);
}

TEST_F(CharacterSetupTest, BusySourcesAddAnotherAndABossHearsFarther) {
  WriteWav("Audio/Effects/叫声.wav", 1);
  auto clip = eng::Assets::Load<eng::SoundClip>("Audio/Effects/叫声");
  ASSERT_NE(clip, nullptr);
  CharacterEntity* m = MakeMonster();
  CharacterEntity* boss = MakeMonster({}, 101);
  CharacterEntity* player = MakePlayer();
  // No time passes between the calls, so each earlier source is still busy with the one-second
  // clip and each call has to add a new one.
  for (int i = 0; i < 4; ++i) m->PlayEffect(clip, false, 1);
  EXPECT_EQ(m->efSource.size(), 4u);
  m->efSource[2]->Stop();
  // Given a clip instead of a name, PlayEffect does honour the loop flag and the volume factor.
  m->PlayEffect(clip, true, 0.5f);  // the first free source is taken again
  EXPECT_EQ(m->efSource.size(), 4u);
  EXPECT_TRUE(m->efSource[2]->loop());
  EXPECT_FLOAT_EQ(m->efSource[2]->volume(), SystemSetingSaveData::body().gameSeting.eftVoice * 0.5f);
  boss->PlayEffect(clip, false, 1);
  player->PlayEffect(clip, false, 1);
  EXPECT_EQ(m->efSource[0]->minDistance, 5);
  EXPECT_EQ(m->efSource[0]->maxDistance, 30);
  // Monster 101 counts as a boss, and both of its distances are double the usual 5 and 30.
  EXPECT_EQ(boss->efSource[0]->minDistance, 10);
  EXPECT_EQ(boss->efSource[0]->maxDistance, 60);
  EXPECT_EQ(player->efSource[0]->maxDistance, 30);
  // The typed null pointer selects the overload that takes a clip rather than a name.
  m->PlayEffect(std::shared_ptr<eng::SoundClip>(), false, 1);  // no clip, nothing
  EXPECT_EQ(m->efSource.size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// Unbalance, invincibility, frozen start

TEST_F(CharacterSetupTest, UnbalanceLastsLongerWithAShieldAndHitsShortenIt) {
  struct UnbalanceCase {
    bool shield = false;
    int hits = 0;
    int steps = 0;  // fixed steps of 0.02 s until control returns
  };
  // Unbalance lasts 2 s, or 100 steps, and a shield makes it 3 s. A counted hit takes off 0.2 s,
  // so two hits leave 80 steps. If the damage-over-time hits counted too, four hits would leave
  // 60.
  const UnbalanceCase cases[] = {{.steps = 100}, {.shield = true, .steps = 150}, {.hits = 2, .steps = 80}};
  for (const auto& c : cases) {
    ResetServices();
    CharacterEntity* m = MakeWith([&](CharSpec& s) { s.isShield = c.shield; });
    CharacterEntity* player = MakePlayer({-3, 0, 0});
    // Enough HP that the hits of 1 damage cannot kill the monster and end the state that way.
    SetHp(m, 1000, 1000);
    m->UnBalance();
    EXPECT_EQ(m->state(), "Unbalance");
    EXPECT_FALSE(m->rigidbodyCtrl->isCanCtrl);
    const auto numbers = Numbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers[0].text, "失衡");
    EXPECT_TRUE(Shows(numbers[0].color, "FF0000"));
    for (int i = 0; i < c.hits; ++i) {
      // Cleared before the hits so that leftover invincibility cannot turn them away and spoil the
      // count.
      m->invincibleTime = 0;
      m->HitDmg(1, false, DamageType::Non, {}, player, 0);
      m->HitDmg(1, false, DamageType::Non, {}, player, 0, true);  // damage over time does not count
      EXPECT_EQ(m->state(), "Unbalance");
    }
    int steps = 0;
    // The limit of 1000 steps turns a state that does not end into a failed check instead of a
    // hang.
    while (m->isUnbalance() && steps < 1000) {
      Fixed(1);
      ++steps;
      if (m->isUnbalance()) {
        EXPECT_FALSE(m->rigidbodyCtrl->isCanCtrl);
      }
    }
    EXPECT_NEAR(steps, c.steps, 1) << "shield " << c.shield << " hits " << c.hits;
    // Control is looked at one step after the state ends, so the test does not demand that both
    // change within the same step.
    Fixed(1);
    EXPECT_TRUE(m->rigidbodyCtrl->isCanCtrl);
    EXPECT_NE(m->state(), "Unbalance");
    ClearStage();
  }
}

TEST_F(CharacterSetupTest, TheUnbalanceTalentCountsHits) {
  // The talent's value is the number of hits needed: two only raise the counter, and the third
  // unbalances the monster and sets the counter back to 0.
  testing_support::SetTalents({{204, 3}});
  CharacterEntity* m = MakeMonster();
  m->UnBlanceHitCount();
  m->UnBlanceHitCount();
  EXPECT_FALSE(m->isUnbalance());
  EXPECT_EQ(m->unbalanceHitCount, 2);
  m->UnBlanceHitCount();
  EXPECT_TRUE(m->isUnbalance());
  EXPECT_EQ(m->unbalanceHitCount, 0);
}

TEST_F(CharacterSetupTest, ThePlayersInvincibilityShowsAnOutline) {
  CharacterEntity* p = MakePlayer();
  CharacterEntity* m = MakeMonster();
  // 0.05 s lasts through the first step, which leaves 0.03, and is used up within the next three.
  // The monster gets the same time to show that the outline belongs to the player.
  p->invincibleTime = 0.05f;
  m->invincibleTime = 0.05f;
  Fixed(1);
  EXPECT_TRUE(p->spriteRenderer->material->IsKeywordEnabled("OUTBASE_ON"));
  EXPECT_FALSE(m->spriteRenderer->material->IsKeywordEnabled("OUTBASE_ON"));
  Fixed(3);
  EXPECT_LE(p->invincibleTime, 0);
  EXPECT_FALSE(p->spriteRenderer->material->IsKeywordEnabled("OUTBASE_ON"));
  EXPECT_FALSE(p->lastInvincible);
}

TEST_F(CharacterSetupTest, FixedStepCountsDownBuffsAndEndsARun) {
  CharacterEntity* m = MakeMonster();
  auto timed = AddBuff(m, 1, {"ATK(1)"}, 0.05f);
  auto charged = AddBuff(m, 2, {"ATK(1)"}, 0.01f, 1);
  auto forever = AddBuff(m, 3, {"ATK(1)"}, -999);
  // isRun counts down by one a step. The speed survives the first step and is zeroed on the
  // second, when the count reaches 0.
  m->isRun = 2;
  m->moveSpeed = 4;
  m->attackKeyDownTime = 0.1f;
  Fixed(1);
  EXPECT_EQ(m->moveSpeed, 4);
  EXPECT_FLOAT_EQ(m->attackKeyDownTime, 0.08f);
  Fixed(1);
  EXPECT_EQ(m->moveSpeed, 0);
  EXPECT_EQ(m->isRun, 0);
  // Four steps in total make 0.08 s, past the 0.05 s of the timed buff. The charged one has
  // outlived its 0.01 s because it still holds a charge, and -999 marks a buff without an end,
  // whose duration is not even counted down.
  Fixed(2);
  ASSERT_EQ(m->GetBuffList().size(), 2u);  // the timed buff ran out, charges and permanence stay
  EXPECT_EQ(m->GetBuffList()[0], charged);
  EXPECT_EQ(m->GetBuffList()[1], forever);
  EXPECT_EQ(forever->duration, -999);
}

TEST_F(CharacterSetupTest, AFrozenMonsterWaitsInIceAndWakesAfterSevenShakes) {
  CharacterEntity* m = MakeWith([&](CharSpec& s) { s.isFrozen = true; });
  CharacterEntity* player = MakePlayer({-5, 0, 0});
  ASSERT_TRUE(m->obj_EFT_Frozen.IsAlive());
  EXPECT_EQ(m->obj_EFT_Frozen->parent(), m->sceneObject());
  EXPECT_EQ(m->obj_EFT_Frozen->transform.localPosition, (eng::Vec3{}));
  ASSERT_TRUE(m->obj_event_FrozenBox.IsAlive());
  EXPECT_EQ(m->obj_event_FrozenBox->self.Get(), m);
  EXPECT_EQ(m->stateCtrl->animator.front()->speed, 0);
  // At 0.01 s this buff would be gone after the first step if upkeep ran, so its survival over
  // five steps shows that the freeze stops it.
  auto buff = AddBuff(m, 1, {"ATK(1)"}, 0.01f);
  Fixed(5);
  EXPECT_EQ(m->GetBuffList().size(), 1u);  // no buff upkeep while frozen
  EXPECT_FALSE(m->HitDmg(10, true, DamageType::Melee, {}, player, 0));

  // UnFrozen begins the thaw and does not finish it: isFrozen stays set through the shakes below,
  // and the animation speed is 1 again once they are over.
  m->UnFrozen();
  EXPECT_EQ(m->state(), "Run");
  EXPECT_EQ(CameraController::instance()->shakeV, 2);
  EXPECT_EQ(m->aiCtrl->target.Get(), player);
  EXPECT_FALSE(m->obj_event_FrozenBox->sceneObject()->IsActiveSelf());  // back in the pool
  int shakes = 0;
  for (int i = 0; i < 80 && m->isFrozen; ++i) {
    // Reset before the step, so a value of 2 afterwards can only come from a shake in that step.
    // The shake made by UnFrozen itself, checked above, is therefore not among the seven.
    CameraController::instance()->shakeV = 0;
    Fixed(1);
    if (CameraController::instance()->shakeV == 2) ++shakes;
  }
  EXPECT_EQ(shakes, 7);
  EXPECT_FALSE(m->isFrozen);
  EXPECT_EQ(m->stateCtrl->animator.front()->speed, 1);
  EXPECT_FALSE(m->obj_EFT_Frozen->IsActiveSelf());
}

TEST_F(CharacterSetupTest, AFrozenBossHasNoIceAndWakesAfterHalfASecond) {
  CharacterEntity* boss = MakeWith([&](CharSpec& s) {
    s.eid = 101;
    s.isFrozen = true;
  });
  EXPECT_FALSE(boss->obj_EFT_Frozen.IsAlive());
  auto* view = boss->stateCtrl->animator.front()->sceneObject()->Get<eng::SpriteView>();
  // Darkened by hand first, so that finding white at the end proves the thaw restored the colour.
  view->color = {0.2f, 0.2f, 0.2f, 1};
  boss->UnFrozen();
  EXPECT_EQ(CountActive("SEF_BOSS_Show"), 1);
  // 20 steps are 0.4 s and still within the half second. Eight more make 0.56 s, when the boss
  // must be awake.
  Fixed(20);
  EXPECT_TRUE(boss->isFrozen);
  Fixed(8);
  EXPECT_FALSE(boss->isFrozen);
  EXPECT_EQ(view->color, eng::Color::White());
  EXPECT_EQ(boss->stateCtrl->animator.front()->speed, 1);
}

}  // namespace
