/*
 * Builds save slots in memory for tests and turns them into text or bytes. Small builders make one
 * treasure, buff, skill or room with mostly fixed values, and MakeSlotSample joins their results
 * into one object graph, where which pointers are shared matters as much as the values.
 * MakeContentSlot takes its skill rows from Configs instead, so those tables have to be filled
 * before it is called. Dump and Bytes register the save types themselves, so a caller needs no
 * setup for that.
 */
#pragma once
// Shared by the slot save tests: a slot with every class of the catalogue in it (kept in step
// with interop/Ashblade.cs), a slot over the content pack's rows, and its dump for comparing two
// slots whole.
#include <memory>
#include <string>

#include "engine/serial/nrbf_dump.hpp"
#include "engine/serial/nrbf_schema.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_save_data.hpp"

namespace slottest {

// Two calls with the same arguments give equal content in separate objects. One dash and one hit
// action are added, and MakeSlotSample relies on that when it takes element 0 of either list.
inline std::shared_ptr<TreasuresData> Treasure(int id, int lv) {
  auto t = std::make_shared<TreasuresData>(id, lv);
  t->inherentID = 4;
  t->attr = std::make_shared<TreasuresAttr>();
  t->attr->SetAttr(3, 0.25f);
  t->attrIDList = {3, 5};
  t->attrStateList = {0, 3};
  t->isDamnation = true;
  t->damnationIndex = 1;
  auto dash = std::make_shared<TreasuresDashData>();
  dash->lv = lv;
  dash->data.id = 11;
  dash->data.typeA = std::vector<int>{1, 2};
  dash->data.paraB = 1.5f;
  dash->data.ar_paraA = std::vector<float>{0.5f, 0.75f};
  dash->data.plusRate = 0.1f;
  t->dashList.Add(dash);
  auto hit = std::make_shared<HitActionData>();
  // The hit action points back at the treasure that lists it, which closes a cycle. A walk over
  // the graph has to recognise an object it has already met, or it would not end.
  hit->treasuresData = t;
  // Derived from the treasure's id, so hit actions of different treasures stay apart in a dump:
  // 2001 gives 2301 and 3005 gives 3305.
  hit->id = 300 + id;
  hit->lv = 2;
  hit->isNewLv = true;
  hit->cd = 1.25f;
  hit->count = 3;
  hit->maxCD = 4;
  t->hitActionDataList.Add(hit);
  return t;
}

// Only the id and the icon follow the argument: Buff(6) gets the icon "Buff_6".
inline std::shared_ptr<BattleBuff> Buff(int id) {
  auto b = std::make_shared<BattleBuff>();
  b->creatorUID = 2;
  b->creatorData.atk = 7;
  b->creatorData.name = "史莱姆";
  b->id = id;
  b->name = "中毒";
  b->icon = "Buff_" + std::to_string(id);
  b->datas = {"HP(-5%)", "ATK(10)"};
  b->duration = 3.5f;
  b->maxDuration = 5;
  b->details = "每秒失去生命";
  b->exCount = 1;
  b->buffType = BuffType::减益;
  b->pos = "Head";
  b->eft = "SEF_Poison";
  b->posV = std::vector<float>{0, 1, 0};
  b->isOver = true;
  b->overCount = 2;
  b->timeCount = 0.5f;
  b->isTimeCount = true;
  b->type = 1;
  b->buffSubType = 3;
  return b;
}

// The config row is built by hand instead of looked up, so no table has to be loaded. nowCD is set
// on the skill afterwards because it is not part of the row.
inline std::shared_ptr<SkillBase> MonsterSkill(int id) {
  auto row = std::make_shared<CFGName::MonsterSkills>();
  row->id = id;
  row->name = "火球";
  row->pct = 1.5f;
  row->bulletPos = std::vector<float>{0.5f, 1};
  row->conditions = std::vector<std::string>{"HP<50", ""};
  row->ai = "Near";
  auto s = std::make_shared<SkillBase>(row);
  s->nowCD = 2;
  return s;
}

// Like MonsterSkill, but over a TreasuresSkill row. The level goes to the skill and not to the
// row: PlayerSkill(2001, 3) makes a row with id 2001 and template "Skill_2001", and passes 3
// beside it.
inline std::shared_ptr<SkillBase> PlayerSkill(int id, int lv) {
  auto row = std::make_shared<CFGName::TreasuresSkill>();
  row->id = id;
  row->nameStr = "居合";
  row->template_ = "Skill_" + std::to_string(id);
  row->pos = std::vector<float>{1, 0};
  row->cd = 6;
  row->dmgUseWord = std::vector<int>{5};
  row->typeB = std::vector<int>{8, 13};
  row->paraA = 2.5f;
  row->upD = 0.5f;
  row->maxC = 9;
  row->checkA = 1;
  row->showD = 3;
  auto s = std::make_shared<SkillBase>(row, lv);
  s->effectRate = 0.5f;
  return s;
}

// Places a room on a grid with steps of 20 by 10, the size MakeSlotSample gives its first tile:
// Link(1, 1, other) gets locaPos (20, 10, 0). The tile is shared between rooms, while the two
// vectors are new for each. Neighbours are not set here; LevelLinkData::Link joins the rooms
// later.
inline std::shared_ptr<LevelLinkData> Link(int x, int y, const std::shared_ptr<LevelTileData>& tile) {
  auto l = std::make_shared<LevelLinkData>();
  l->tileData = tile;
  l->pos = POINT(x, y);
  l->locaPos = std::make_shared<MyVector3>(static_cast<float>(x) * 20, static_cast<float>(y) * 10, 0);
  l->diff = std::make_shared<MyVector3>(0.5f, 0, 0);
  l->isCreate = x == 0;
  return l;
}

/// A slot in which every class of the catalogue occurs, with Chinese strings, shared objects and
/// cycles, and the nulls the format allows.
inline std::shared_ptr<SaveManager> MakeSlotSample() {
  // The parts of the slot are dereferenced below without being created here, so a new SaveManager
  // has to come with them.
  auto s = std::make_shared<SaveManager>();

  // Run data and the player's character share one buff list.
  PlayerData& p = *s->playerData;
  p.np = 42.5f;
  p.npMax = 120;
  p.lv = 7;
  p.playerData.hpMax = 150;
  p.playerData.name = "忍者";
  p.bulletData = std::make_shared<BulletData>();
  p.bulletData->lv = 2;
  p.bulletData->id = 1001;
  p.bulletData->size = 1.5f;
  p.bulletData->isCharge = true;
  p.bulletData->shotSpd = 25;
  p.bulletData->bulletPos = MyVector3(0.5f, 0.9f, 0);
  // Keys, ids and levels match the treasures put into treasureDic below: 2001 at level 3 under key
  // 0, and 3005 at level 1 under key 2.
  p._skillDic.Add(0, PlayerSkill(2001, 3));
  p._skillDic.Add(2, PlayerSkill(3005, 1));
  p.reviveCount = 1;
  p.buffList->Add(Buff(6));

  // Equipped treasures; their hit actions are also the active list. A bag treasure is also the
  // fusion equipment.
  TreasuresSaveData& ts = *s->treasuresSaveData;
  auto weapon = Treasure(2001, 3);
  auto ninjutsu = Treasure(3005, 1);
  ts.treasureDic.Add(0, weapon);
  ts.treasureDic.Add(2, ninjutsu);
  ts.treasuresAttr->SetAttr(13, 0.1f);
  // These are the very objects the two treasures hold. Equal copies would have the same values but
  // lose the sharing that the dump shows.
  ts.hitActList = {weapon->hitActionDataList[0], ninjutsu->hitActionDataList[0]};
  ts.uidCount = 12;
  ts.chestUidCount = 4;

  FusionSaveData& f = *s->fusionSaveData;
  auto carried = Treasure(2002, 5);
  f.treasureBagDic[0] = {carried, Treasure(2003, 0)};
  f.treasureBagDic[4] = {};  // a bag once made stays, empty
  f.treasureEquipDic.Add(0, carried);

  LevelSaveData& l = *s->levelSaveData;
  l.relifeTreasures = nullptr;
  l.monsterCount = 6;
  l.shopRefCount = 2;
  l.gameTime = 321.5f;
  l.isCreateBoss = true;
  auto extract = std::make_shared<LevelSaveData::ExtractData>();
  // A third reference to this hit action, after the weapon's own list and hitActList. dashData
  // also points into the weapon, while attr is an object of its own.
  extract->hitAction = weapon->hitActionDataList[0];
  extract->attr = std::make_shared<TreasuresAttr>();
  extract->dashData = weapon->dashList[0];
  l.extractList.Add(extract);
  l.playerBattleData.atk = 33;
  l.playerBattleData.hp = 120;
  l.assetDic = std::make_shared<eng::Dictionary<int, int>>();
  l.assetDic->Add(0, 1234);
  l.assetDic->Add(1, 56);
  l.assetDic->Add(2, 0);
  l.secenName = "TestStage";
  l.demonBlod = 40;

  auto playerEntity = std::make_shared<EntityData>();
  playerEntity->eid = -1;
  playerEntity->uid = 0;
  playerEntity->battleDatas.hp = 99;
  // Assigning the pointer replaces the list the entity was made with, so Buff(6) is reached from
  // both sides through one list. The slime below keeps its own list.
  playerEntity->buffList = p.buffList;
  auto player = std::make_shared<LevelSaveData::CharacterData>();
  player->entityData = playerEntity;
  player->pos = MyVector3(-4.5f, -3, 0);
  player->scl = MyVector3(1, 1, 1);
  l.characterList.Add(player);
  auto slimeEntity = std::make_shared<EntityData>();
  slimeEntity->eid = 101;
  slimeEntity->uid = 1;
  slimeEntity->charData.name = "史莱姆";
  slimeEntity->battleDatas.hp = -3;
  slimeEntity->buffList->Add(Buff(3));
  slimeEntity->skillList.Add(MonsterSkill(501));
  slimeEntity->skillList.Add(std::make_shared<SkillBase>());  // a skill without a row: both null
  auto slime = std::make_shared<LevelSaveData::CharacterData>();
  slime->alertRange = 6;
  slime->patroMin = -2;
  slime->patroMax = 3;
  slime->isFrozen = true;
  slime->entityData = slimeEntity;
  slime->pos = MyVector3(2, -3.5f, 0);
  slime->scl = MyVector3(-1, 1, 1);
  l.characterList.Add(slime);

  auto chest = std::make_shared<LevelSaveData::ChestData>();
  chest->treasuresData = Treasure(4001, 2);
  chest->pos = MyVector3(8, -3, 0);
  chest->uid = 3;
  chest->timeChest = 12.5f;
  l.chestList.Add(chest);
  auto pickup = std::make_shared<LevelSaveData::TreasuresEntityData>();
  pickup->treasuresData = Treasure(5001, 1);
  pickup->pos = MyVector3(1, 2, 0);
  pickup->uid = 7;
  pickup->isGoods = true;
  l.treasuresList.Add(pickup);
  auto sw = std::make_shared<LevelSaveData::DoorSwitchData>();
  sw->uid = 2;
  sw->isOn = true;
  l.doorSwitchList.Add(sw);

  // Three rooms in an L over two tiles; neighbours point both ways.
  auto tile = std::make_shared<LevelTileData>();
  tile->name = "Room_开始";
  tile->size = std::make_shared<MyVector3>(20, 10, 0);
  auto node = std::make_shared<LevelNodeData>();
  node->type = LevelDirEnums::TOP;
  node->aPos = std::make_shared<MyVector3>(1, 10, 0);
  node->bPos = std::make_shared<MyVector3>(3, 10, 0);
  tile->top.Add(node);
  tile->front.Add(std::make_shared<LevelNodeData>());
  auto other = std::make_shared<LevelTileData>();
  other->name = "Room_B";
  auto a = Link(0, 0, tile);
  auto b = Link(1, 0, tile);
  auto c = Link(1, 1, other);
  LevelLinkData::Link(a, LevelDirEnums::FRONT, b);
  LevelLinkData::Link(b, LevelDirEnums::TOP, c);
  // Only the first room is stored in the slot. The other two are reached from it through the
  // neighbour links, (0, 0) to (1, 0) to (1, 1), so a lost link would lose the rooms behind it.
  l.startLink = a;
  l.portalList = {3, 4};
  l.sizeDic.Add("Map_1", MyVector3(50, 50, 0));
  // The bytes include a zero and values above 127, so they have to be handled by length and as
  // unsigned. The key is the same as in sizeDic.
  l.textureSaveDic.Add("Map_1", {0x89, 'P', 'N', 'G', 0, 255});

  s->flagSaveData->flags.Add("见过师父", 1);
  s->flagSaveData->flags.Add("", 0);
  s->userSaveData->_gameBalance = 2;
  s->userSaveData->unLockGameBalance = 3;
  s->talentTreeSaveData->talentDic.Add(101, 1);
  s->talentTreeSaveData->talentDic.Add(207, 2);
  s->talentTreeSaveData->talentLvDic.Add(0, 1);
  s->talentTreeSaveData->talentLvDic.Add(1, 2);
  RunTimeSaveData& r = *s->runTimeSaveData;
  r.nowWave = 1;
  r.maxWave = 2;
  r.countDown = -1;
  r.gameMode = RunTimeSaveData::GameMode::endlees;
  r.layerCount = 12;
  return s;
}

/// A slot as a run saves it, over rows and templates of the content pack: the player with a worn
/// weapon (a hit action, a skill), a buff and the shuriken, a slime with its skill and a buff, a
/// chest. Characters 0 and 1 are the player and the slime.
inline std::shared_ptr<SaveManager> MakeContentSlot() {
  auto s = std::make_shared<SaveManager>();
  PlayerData& p = *s->playerData;
  p.bulletData = std::make_shared<BulletData>(0, 0);
  p._skillDic.Add(0, std::make_shared<SkillBase>(Configs::treasuresSkill.Item(1001), 1));
  p.buffList->Add(std::make_shared<BattleBuff>(1004, nullptr, Datas()));

  auto weapon = std::make_shared<TreasuresData>(1001, 1);
  weapon->attr = std::make_shared<TreasuresAttr>();
  weapon->attrIDList = {3};
  weapon->attrStateList = {0};
  // The constructor takes the weapon, so the weapon has to exist first. The one hit action is then
  // added both to the weapon's list and to hitActList, which keeps it shared as in MakeSlotSample.
  auto hit = std::make_shared<HitActionData>(5003, 1, weapon);
  weapon->hitActionDataList.Add(hit);
  s->treasuresSaveData->treasureDic.Add(0, weapon);
  s->treasuresSaveData->hitActList.Add(hit);

  LevelSaveData& l = *s->levelSaveData;
  l.secenName = "TestStage";
  l.assetDic = std::make_shared<eng::Dictionary<int, int>>();
  l.assetDic->Add(0, 120);
  // Adds a character at half health and returns its entity for the caller to fill further: hpMax
  // 150 gives hp 75, and 40 gives 20. The order of the calls fixes the positions in characterList,
  // so a new call belongs after the existing two.
  auto character = [&l](int eid, float hpMax) {
    auto c = std::make_shared<LevelSaveData::CharacterData>();
    c->entityData = std::make_shared<EntityData>();
    c->entityData->eid = eid;
    c->entityData->battleDatas.hpMax = hpMax;
    c->entityData->battleDatas.hp = hpMax * 0.5f;
    c->entityData->battleDatas.spd = 5;
    c->scl = MyVector3(1, 1, 1);
    l.characterList.Add(c);
    return c->entityData;
  };
  character(-1, 150)->buffList = p.buffList;  // as the save hands them over
  auto slime = character(0, 40);
  slime->skillList.Add(std::make_shared<SkillBase>(Configs::monsterSkills.Item(101)));
  slime->buffList->Add(std::make_shared<BattleBuff>(1010, nullptr, Datas()));
  auto chest = std::make_shared<LevelSaveData::ChestData>();
  chest->treasuresData = std::make_shared<TreasuresData>(6001, 0);
  chest->pos = MyVector3(8, -3, 0);
  l.chestList.Add(chest);
  return s;
}

/// The dump text of a slot, for comparing two of them whole (sharing included).
inline std::string Dump(const std::shared_ptr<SaveManager>& save) {
  // The types are registered before the graph is built from them. A failed conversion comes back
  // as text starting with "ERROR " and the reason, so it shows in the compared strings.
  SaveManager::RegisterTypes();
  auto graph = eng::nrbf::ToGraph(save);
  return graph ? eng::nrbf::DumpGraph(graph.Value()) : "ERROR " + graph.Error();
}

// Gives the serialized form where Dump gives the readable one. The result is unwrapped at once, so
// the slot passed in has to be one that serializes.
inline std::vector<std::uint8_t> Bytes(const std::shared_ptr<SaveManager>& save) {
  SaveManager::RegisterTypes();
  return eng::nrbf::Serialize(save).Value();
}

}  // namespace slottest
