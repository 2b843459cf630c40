// The slot save's classes as the MS-NRBF schema knows them: every saved field in its saved
// order under its .NET name, each class in the game's library.
#include "game/combat/battle_buff.hpp"
#include "game/combat/bullet_data.hpp"
#include "game/combat/entity_data.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/char_tables.hpp"
#include "game/config/datas.hpp"
#include "game/config/treasure_tables.hpp"
#include "game/framework/my_vector3.hpp"
#include "game/framework/save_library.hpp"
#include "game/framework/saved_values.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_graph.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/save/save_manager.hpp"
#include "game/skills/skill_base.hpp"
#include "game/treasures/composite_data_base.hpp"
#include "game/treasures/fusion_save_data.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_save_data.hpp"

namespace {

using namespace eng::nrbf;

// The twelve slot fields that CFGName.TreasuresSkill and CompositeDataBase+DataBody have in
// common. Row is deduced from the builder, so one body serves both, and a row that lacks one of
// these members fails to compile. The fields are appended wherever the caller stands in its own
// chain, so the place of the call is part of the saved order.
template <class Row>
void SlotBlockMembers(ClassBuilder<Row>& b) {
  // The order goes by kind first and by letter second: slot A's values stand 1st, 5th and 9th in
  // the block. Regrouping them slot by slot would change the saved order.
  b.Member("typeA", &Row::typeA).Member("typeB", &Row::typeB).Member("typeC", &Row::typeC).Member("typeD", &Row::typeD);
  b.Member("paraA", &Row::paraA).Member("paraB", &Row::paraB).Member("paraC", &Row::paraC).Member("paraD", &Row::paraD);
  b.Member("upA", &Row::upA).Member("upB", &Row::upB).Member("upC", &Row::upC).Member("upD", &Row::upD);
}

// The second shared block of twelve, laid out like the first: maxA is 1st, checkA 5th, showA 9th.
// It is separate from SlotBlockMembers because DataBody has two fields of its own between the
// blocks, while TreasuresSkill has none there.
template <class Row>
void MaxCheckShowMembers(ClassBuilder<Row>& b) {
  b.Member("maxA", &Row::maxA).Member("maxB", &Row::maxB).Member("maxC", &Row::maxC).Member("maxD", &Row::maxD);
  b.Member("checkA", &Row::checkA).Member("checkB", &Row::checkB).Member("checkC", &Row::checkC);
  b.Member("checkD", &Row::checkD);
  b.Member("showA", &Row::showA).Member("showB", &Row::showB).Member("showC", &Row::showC).Member("showD", &Row::showD);
}

// Enters the two configuration rows first and then SkillBase, which has a field named for each
// kind of row.
void RegisterSkills() {
  using MS = CFGName::MonsterSkills;
  // The class string is a .NET full name: a dot follows the namespace here, and a plus sign stands
  // before a nested class further down. The stream identifies classes and fields by these strings,
  // so their spelling must stay as it is, aiReamke included. A C++ member can be renamed as long
  // as its string is kept.
  RegisterClass<MS>("CFGName.MonsterSkills", kGameLibrary)
      .Member("id", &MS::id)
      .Member("name", &MS::name)
      .Member("pct", &MS::pct)
      .Member("fileName", &MS::fileName)
      .Member("power", &MS::power)
      .Member("bulletID", &MS::bulletID)
      .Member("speed", &MS::speed)
      .Member("mpCost", &MS::mpCost)
      .Member("cd", &MS::cd)
      .Member("bulletPos", &MS::bulletPos)
      .Member("describe", &MS::describe)
      .Member("useCache", &MS::useCache)
      .Member("useLock", &MS::useLock)
      .Member("ai", &MS::ai)
      .Member("aiPars", &MS::aiPars)
      .Member("conditions", &MS::conditions)
      .Member("condPar", &MS::condPar)
      .Member("aiReamke", &MS::aiReamke);
  using TS = CFGName::TreasuresSkill;
  // The builder is held in a variable because the two block helpers take it by reference and go on
  // with the same chain.
  auto ts = RegisterClass<TS>("CFGName.TreasuresSkill", kGameLibrary);
  // template is a reserved word in C++, so that member is called template_ while its saved name
  // has no underscore.
  ts.Member("id", &TS::id)
      .Member("nameID", &TS::nameID)
      .Member("nameStr", &TS::nameStr)
      .Member("icon", &TS::icon)
      .Member("animeName", &TS::animeName)
      .Member("template", &TS::template_)
      .Member("pos", &TS::pos)
      .Member("cd", &TS::cd)
      .Member("cost", &TS::cost)
      .Member("isInvert", &TS::isInvert)
      .Member("describeId", &TS::describeId)
      .Member("describeStr", &TS::describeStr)
      .Member("dmgUseWord", &TS::dmgUseWord);
  // Thirteen fields come before this call, so typeA is the 14th field of the class and maxA the
  // 26th, out of 37. Swapping the two calls would exchange those places.
  SlotBlockMembers(ts);
  MaxCheckShowMembers(ts);
  // GetPara and pct, which the skill steps call on a SkillBase, are methods and have no entry
  // here.
  RegisterClass<SkillBase>("SkillBase", kGameLibrary)
      .Member("nowCD", &SkillBase::nowCD)
      .Member("lv", &SkillBase::lv)
      .Member("monsterSkill", &SkillBase::monsterSkill)
      .Member("treasuresSkill", &SkillBase::treasuresSkill)
      .Member("effectRate", &SkillBase::effectRate);
}

// BattleBuff goes in ahead of EntityData and PlayerData, which both have a buffList.
void RegisterCharacters() {
  // An enum has a type name of its own in the stream, so it needs an entry apart from the class
  // that uses it. BuffType is a free type in C++ but nested in BattleBuff on the .NET side, and
  // the string follows the .NET nesting.
  RegisterEnum<BuffType>("BattleBuff+BuffType", kGameLibrary);
  // duration and datas are the two fields that ActionAddBuff::AddBuff and ActionBullet::MarkTarget
  // overwrite on a buff they have just given. Both are in the chain, so a saved buff carries the
  // replaced values.
  RegisterClass<BattleBuff>("BattleBuff", kGameLibrary)
      .Member("creatorUID", &BattleBuff::creatorUID)
      .Member("creatorData", &BattleBuff::creatorData)
      .Member("id", &BattleBuff::id)
      .Member("name", &BattleBuff::name)
      .Member("icon", &BattleBuff::icon)
      .Member("datas", &BattleBuff::datas)
      .Member("duration", &BattleBuff::duration)
      .Member("maxDuration", &BattleBuff::maxDuration)
      .Member("details", &BattleBuff::details)
      .Member("exCount", &BattleBuff::exCount)
      .Member("buffType", &BattleBuff::buffType)
      .Member("pos", &BattleBuff::pos)
      .Member("eft", &BattleBuff::eft)
      .Member("posV", &BattleBuff::posV)
      .Member("rotV", &BattleBuff::rotV)
      .Member("pct", &BattleBuff::pct)
      .Member("isOver", &BattleBuff::isOver)
      .Member("overCount", &BattleBuff::overCount)
      .Member("timeCount", &BattleBuff::timeCount)
      .Member("isTimeCount", &BattleBuff::isTimeCount)
      .Member("type", &BattleBuff::type)
      .Member("buffSubType", &BattleBuff::buffSubType);
  // A field name has to be unique only within its class, so lv, uid or buffList may recur
  // elsewhere without a clash.
  RegisterClass<EntityData>("EntityData", kGameLibrary)
      .Member("charData", &EntityData::charData)
      .Member("battleDatas", &EntityData::battleDatas)
      .Member("eid", &EntityData::eid)
      .Member("uid", &EntityData::uid)
      .Member("buffList", &EntityData::buffList)
      .Member("skillList", &EntityData::skillList);
  // size is the value ActionBarrage::init copies into a shot's bombSize, reached through
  // PlayerData::body.
  RegisterClass<BulletData>("BulletData", kGameLibrary)
      .Member("lv", &BulletData::lv)
      .Member("id", &BulletData::id)
      .Member("size", &BulletData::size)
      .Member("isCharge", &BulletData::isCharge)
      .Member("shotSpd", &BulletData::shotSpd)
      .Member("bulletPos", &BulletData::bulletPos);
  // The static PlayerData::body belongs to no single object and so has no entry. The leading
  // underscore of _skillDic is part of the saved name.
  RegisterClass<PlayerData>("PlayerData", kGameLibrary)
      .Member("np", &PlayerData::np)
      .Member("npMax", &PlayerData::npMax)
      .Member("lv", &PlayerData::lv)
      .Member("playerData", &PlayerData::playerData)
      .Member("bulletData", &PlayerData::bulletData)
      .Member("_skillDic", &PlayerData::_skillDic)
      .Member("reviveCount", &PlayerData::reviveCount)
      .Member("buffList", &PlayerData::buffList);
}

void RegisterTreasures() {
  using Body = CompositeDataBase::DataBody;
  // Kept in a variable for the block helpers, as with TreasuresSkill.
  auto body = RegisterClass<Body>("CompositeDataBase+DataBody", kGameLibrary);
  // The capital D matters: this class saves describeID, while TreasuresSkill saves describeId.
  body.Member("id", &Body::id).Member("describeID", &Body::describeID);
  SlotBlockMembers(body);
  // These two split the shared blocks. After 2 + 12 fields they are the 15th and 16th, the max,
  // check and show block takes 17 to 28, and plusRate closes the class as the 29th.
  body.Member("ar_paraA", &Body::ar_paraA).Member("ar_paraB", &Body::ar_paraB);
  MaxCheckShowMembers(body);
  body.Member("plusRate", &Body::plusRate);
  RegisterClass<TreasuresDashData>("TreasuresDashData", kGameLibrary)
      .Member("data", &TreasuresDashData::data)
      .Member("lv", &TreasuresDashData::lv);
  RegisterClass<TreasuresAttr>("TreasuresAttr", kGameLibrary).Member("attrDic", &TreasuresAttr::attrDic);
  // ActionBullet reads its mark and kunai effects from records of this class. It does so through
  // GetPara and pct, which are methods and therefore not listed.
  RegisterClass<HitActionData>("HitActionData", kGameLibrary)
      .Member("treasuresData", &HitActionData::treasuresData)
      .Member("id", &HitActionData::id)
      .Member("lv", &HitActionData::lv)
      .Member("isNewLv", &HitActionData::isNewLv)
      .Member("cd", &HitActionData::cd)
      .Member("count", &HitActionData::count)
      .Member("maxCD", &HitActionData::maxCD);
  // Entered after the attribute, dash and hit classes that its attr, dashList and
  // hitActionDataList fields are named after.
  RegisterClass<TreasuresData>("TreasuresData", kGameLibrary)
      .Member("id", &TreasuresData::id)
      .Member("lv", &TreasuresData::lv)
      .Member("inherentID", &TreasuresData::inherentID)
      .Member("attr", &TreasuresData::attr)
      .Member("attrIDList", &TreasuresData::attrIDList)
      .Member("attrStateList", &TreasuresData::attrStateList)
      .Member("dashList", &TreasuresData::dashList)
      .Member("hitActionDataList", &TreasuresData::hitActionDataList)
      .Member("isDamnation", &TreasuresData::isDamnation)
      .Member("damnationIndex", &TreasuresData::damnationIndex)
      .Member("isReLifeItem", &TreasuresData::isReLifeItem);
}

void RegisterLevel() {
  // The enum and the three classes after it are free types with a Level prefix in C++, but are
  // nested in LevelManager in the save. The prefix must not slip into the strings.
  RegisterEnum<LevelDirEnums>("LevelManager+DirEnums", kGameLibrary);
  RegisterClass<LevelNodeData>("LevelManager+NodeData", kGameLibrary)
      .Member("type", &LevelNodeData::type)
      .Member("aPos", &LevelNodeData::aPos)
      .Member("bPos", &LevelNodeData::bPos);
  // The four sides run front, top, down, back, here and in LinkData alike; opposite sides are not
  // neighbours in the order.
  RegisterClass<LevelTileData>("LevelManager+TileData", kGameLibrary)
      .Member("name", &LevelTileData::name)
      .Member("size", &LevelTileData::size)
      .Member("front", &LevelTileData::front)
      .Member("top", &LevelTileData::top)
      .Member("down", &LevelTileData::down)
      .Member("back", &LevelTileData::back);
  // pos and locaPos are two separate fields, and locaPos is the saved spelling.
  RegisterClass<LevelLinkData>("LevelManager+LinkData", kGameLibrary)
      .Member("tileData", &LevelLinkData::tileData)
      .Member("pos", &LevelLinkData::pos)
      .Member("front", &LevelLinkData::front)
      .Member("top", &LevelLinkData::top)
      .Member("down", &LevelLinkData::down)
      .Member("back", &LevelLinkData::back)
      .Member("locaPos", &LevelLinkData::locaPos)
      .Member("diff", &LevelLinkData::diff)
      .Member("isCreate", &LevelLinkData::isCreate);

  using L = LevelSaveData;
  // From here on the C++ nesting matches the .NET one, so L::ExtractData is
  // LevelSaveData+ExtractData and so on.
  RegisterClass<L::ExtractData>("LevelSaveData+ExtractData", kGameLibrary)
      .Member("hitAction", &L::ExtractData::hitAction)
      .Member("attr", &L::ExtractData::attr)
      .Member("dashData", &L::ExtractData::dashData);
  RegisterClass<L::CharacterData>("LevelSaveData+CharacterData", kGameLibrary)
      .Member("alertRange", &L::CharacterData::alertRange)
      .Member("patroMin", &L::CharacterData::patroMin)
      .Member("patroMax", &L::CharacterData::patroMax)
      .Member("isFrozen", &L::CharacterData::isFrozen)
      .Member("entityData", &L::CharacterData::entityData)
      .Member("pos", &L::CharacterData::pos)
      .Member("scl", &L::CharacterData::scl);
  // ChestData and TreasuresEntityData begin with the same three fields, yet each spells out its
  // whole chain, because an entry takes nothing over from another.
  RegisterClass<L::ChestData>("LevelSaveData+ChestData", kGameLibrary)
      .Member("treasuresData", &L::ChestData::treasuresData)
      .Member("pos", &L::ChestData::pos)
      .Member("uid", &L::ChestData::uid)
      .Member("isOpen", &L::ChestData::isOpen)
      .Member("timeChest", &L::ChestData::timeChest);
  RegisterClass<L::TreasuresEntityData>("LevelSaveData+TreasuresEntityData", kGameLibrary)
      .Member("treasuresData", &L::TreasuresEntityData::treasuresData)
      .Member("pos", &L::TreasuresEntityData::pos)
      .Member("uid", &L::TreasuresEntityData::uid)
      .Member("isGoods", &L::TreasuresEntityData::isGoods);
  RegisterClass<L::DoorSwitchData>("LevelSaveData+DoorSwitchData", kGameLibrary)
      .Member("uid", &L::DoorSwitchData::uid)
      .Member("isOn", &L::DoorSwitchData::isOn);
  // Eighteen fields in one chain. secenName and demonBlod are spelled as they are saved, so
  // correcting the strings would break the match with existing saves.
  RegisterClass<L>("LevelSaveData", kGameLibrary)
      .Member("relifeTreasures", &L::relifeTreasures)
      .Member("monsterCount", &L::monsterCount)
      .Member("shopRefCount", &L::shopRefCount)
      .Member("gameTime", &L::gameTime)
      .Member("isCreateBoss", &L::isCreateBoss)
      .Member("extractList", &L::extractList)
      .Member("playerBattleData", &L::playerBattleData)
      .Member("assetDic", &L::assetDic)
      .Member("secenName", &L::secenName)
      .Member("demonBlod", &L::demonBlod)
      .Member("characterList", &L::characterList)
      .Member("chestList", &L::chestList)
      .Member("treasuresList", &L::treasuresList)
      .Member("doorSwitchList", &L::doorSwitchList)
      .Member("startLink", &L::startLink)
      .Member("portalList", &L::portalList)
      .Member("sizeDic", &L::sizeDic)
      .Member("textureSaveDic", &L::textureSaveDic);
}

// Enters the remaining bodies of the save and, last, the SaveManager that holds them.
void RegisterBodies() {
  RegisterClass<TreasuresSaveData>("TreasuresSaveData", kGameLibrary)
      .Member("treasureDic", &TreasuresSaveData::treasureDic)
      .Member("treasuresAttr", &TreasuresSaveData::treasuresAttr)
      .Member("hitActList", &TreasuresSaveData::hitActList)
      .Member("uidCount", &TreasuresSaveData::uidCount)
      .Member("chestUidCount", &TreasuresSaveData::chestUidCount);
  RegisterClass<FlagSaveData>("FlagSaveData", kGameLibrary).Member("flags", &FlagSaveData::flags);
  RegisterClass<UserSaveData>("UserSaveData", kGameLibrary)
      .Member("_gameBalance", &UserSaveData::_gameBalance)
      .Member("unLockGameBalance", &UserSaveData::unLockGameBalance);
  RegisterClass<FusionSaveData>("FusionSaveData", kGameLibrary)
      .Member("treasureEquipDic", &FusionSaveData::treasureEquipDic)
      .Member("treasureBagDic", &FusionSaveData::treasureBagDic);
  RegisterClass<TalentTreeSaveData>("TalentTreeSaveData", kGameLibrary)
      .Member("talentDic", &TalentTreeSaveData::talentDic)
      .Member("talentLvDic", &TalentTreeSaveData::talentLvDic);
  using R = RunTimeSaveData;
  RegisterEnum<R::GameMode>("RunTimeSaveData+GameMode", kGameLibrary);
  RegisterClass<R>("RunTimeSaveData", kGameLibrary)
      .Member("nowWave", &R::nowWave)
      .Member("maxWave", &R::maxWave)
      .Member("countDown", &R::countDown)
      .Member("gameMode", &R::gameMode)
      .Member("layerCount", &R::layerCount);
  // The root of the slot save, with eight fields, one for each body. A new body needs its own
  // class entry as well as a line here, at the place its field has in the saved order.
  RegisterClass<SaveManager>("SaveManager", kGameLibrary)
      .Member("playerData", &SaveManager::playerData)
      .Member("treasuresSaveData", &SaveManager::treasuresSaveData)
      .Member("levelSaveData", &SaveManager::levelSaveData)
      .Member("flagSaveData", &SaveManager::flagSaveData)
      .Member("userSaveData", &SaveManager::userSaveData)
      .Member("fusionSaveData", &SaveManager::fusionSaveData)
      .Member("talentTreeSaveData", &SaveManager::talentTreeSaveData)
      .Member("runTimeSaveData", &SaveManager::runTimeSaveData);
}

}  // namespace

// Nothing above is registered until this runs. It may be called any number of times; calls after
// the first successful one do no work.
void SaveManager::RegisterTypes() {
  // A static local is initialised by the first caller while other threads wait for it. If one of
  // the steps throws, done stays uninitialised and the next call starts again from the first step.
  static const bool done = [] {
    // The shared values go in before the game's own classes, and the list ends with
    // RegisterBodies, so the root is entered after the parts it holds.
    RegisterSavedValues();
    RegisterSkills();
    RegisterCharacters();
    RegisterTreasures();
    RegisterLevel();
    RegisterBodies();
    return true;
  }();
  (void)done;
}
