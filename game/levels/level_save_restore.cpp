// Rebuilding a saved stage from the level record (LevelSaveData::LoadGame and its steps).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/rigidbody_ctrl.hpp"
#include "game/config/configs.hpp"
#include "game/framework/asset_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/fog_png_cache.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/npc_shop_master.hpp"
#include "game/levels/sca_door_switch.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

constexpr float kDyingStaggerSec = 1.5f;

bool IsResetRoom(const LevelLinkData& link) {
  if (!link.tileData) return false;
  const std::string& name = link.tileData->name;
  return name.find("JUMP") != std::string::npos || name.find("BAT") != std::string::npos;
}

// The "Level_1" test: walks the built links from `start` (clearing each mark, neighbours front,
// back, top, down, then the room itself) and stops at the first jump or bat room. Iterative, so a
// long saved chain cannot exhaust the stack.
bool HasResetRoom(LevelLinkData* start) {
  struct Frame {
    LevelLinkData* link;
    int side;
  };
  std::vector<Frame> stack;
  auto enter = [&stack](LevelLinkData* link) {
    if (!link || !link->isCreate) return;
    link->isCreate = false;
    stack.push_back({link, 0});
  };
  enter(start);
  while (!stack.empty()) {
    const std::size_t top = stack.size() - 1;
    LevelLinkData* link = stack[top].link;
    if (stack[top].side < 4) {
      const LevelLinkData::Ref* sides[] = {&link->front, &link->back, &link->top, &link->down};
      enter(sides[stack[top].side++]->get().get());
      continue;
    }
    stack.pop_back();
    if (IsResetRoom(*link)) return true;
  }
  return false;
}

void ClearChildren(const char* objectName, bool isDel) {
  if (eng::SceneObject* o = eng::Scene::FindByName(objectName)) Sundries::ChildClear(&o->transform, isDel);
}

eng::Transform* BattleTreasures() {
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  return battleObjects ? battleObjects->transform.Find("Treasures") : nullptr;
}

// A character of the template `name` under the scene object `team`, placed as saved; null
// (logged) when it cannot be made.
CharacterEntity* Spawn(const std::string& name, const char* team, const LevelSaveData::CharacterData& d) {
  eng::SceneObject* parent = eng::Scene::FindByName(team);
  if (!parent) eng::LogError(std::string("LevelSaveData: the scene has no \"") + team + "\"");
  eng::SceneObject* o = ObjectPool::Instantiate(name, parent);
  if (!o) return nullptr;
  o->transform.SetLocalScale(d.scl.ToVector3());
  o->transform.SetPosition(d.pos.ToVector3());
  auto* c = o->Get<CharacterEntity>();
  if (!c) eng::LogError("LevelSaveData: the template \"" + name + "\" has no CharacterEntity");
  return c;
}

void RestoreFog(LevelSaveData& level) {
  LevelSaveData::textureDic.Clear();
  for (const auto& [name, png] : level.textureSaveDic) {
    const MyVector3* size = level.sizeDic.Find(name);
    if (!size) {
      eng::LogError("LevelSaveData: the saved map texture \"" + name + "\" has no size; it is left out");
      continue;
    }
    const auto cut = [](float v) { return std::isfinite(v) && std::fabs(v) < 1e9f ? static_cast<int>(v) : 0; };
    if (auto texture = FogPngCache::Decode(name, png, cut(size->x), cut(size->y)))
      LevelSaveData::textureDic.Add(name, std::move(texture));
  }
  level.textureSaveDic.Clear();
}

}  // namespace

void LevelSaveData::LoadGame() {
  // 1-2: the wallet and the stage graph.
  if (!assetDic) assetDic = std::make_shared<eng::Dictionary<int, int>>();
  AssetManager::asset = assetDic;
  LevelManager::startLink = sceneData && sceneData->maxCount >= 1 ? startLink : nullptr;

  // 3: a first stage that had built a jump or bat room starts over.
  if (nowScenenName == "Level_1" && HasResetRoom(startLink.get())) {
    LevelManager::startLink = nullptr;
    isLoad = false;
    eng::Log("LevelSaveData: the saved \"Level_1\" is generated again");
    eng::Scenes::Load("Level_1");
    return;
  }

  // 4-6: the rooms; the rooms' timed chest markers and the scene's own characters go.
  LevelManager::LoadLevel();
  for (TreasuresEntity* marker : eng::Scene::FindAll<TreasuresEntity>())
    if (marker->timeChest != 0) eng::DestroyNow(marker->sceneObject());
  // So do the fixed treasures of the markers: the saved pickups hold what is left of them.
  TreasuresEntity::CancelPendingSpawns();
  ClearChildren("Team2", true);
  ClearChildren("Team1", true);

  // 7-9: the characters, the map textures, the battle scene.
  CreateCharacters(characterList);
  RestoreFog(*this);
  BattleManager::initBattleScene(true);

  // 10-11: the stage's own chests make way for the saved ones.
  LevelManager::CreateTreasures();
  if (eng::Transform* placed = BattleTreasures()) Sundries::ChildClear(placed, false);
  CreateChests(chestList);
  CreateTreasures(treasuresList);

  // 12: the switches that were on.
  const std::vector<SCA_DoorSwitch*> switches = eng::Scene::FindAll<SCA_DoorSwitch>();
  for (SCA_DoorSwitch* sw : switches)
    for (const auto& d : doorSwitchList)
      if (d && d->isOn && d->uid == sw->uid) {
        sw->OnSwitch(true);
        break;
      }
  for (const auto& d : doorSwitchList)
    if (d && d->isOn &&
        std::none_of(switches.begin(), switches.end(), [&d](const SCA_DoorSwitch* sw) { return sw->uid == d->uid; }))
      eng::LogError("LevelSaveData: no switch of the stage has the saved uid " + std::to_string(d->uid) +
                    "; it is left out");
  isLoad = false;
}

void LevelSaveData::CreateCharacters(const eng::List<std::shared_ptr<CharacterData>>& list) {
  for (const auto& d : list) {
    if (!d || !d->entityData) {
      eng::LogError("LevelSaveData: a saved character has no data; it is left out");
      continue;
    }
    if (d->entityData->eid == -1) {
      CharacterEntity* c = Spawn("PlayerChar", "Team1", *d);
      if (!c) continue;
      c->entityData = d->entityData;
      if (c->hp() < 0) {
        // Saved dying: staggered without control, then dead.
        if (c->rigidbodyCtrl) c->rigidbodyCtrl->isCanCtrl = false;
        c->unbalanceTime = kDyingStaggerSec;
        eng::Ref<CharacterEntity> self(c);
        GameManager::DelayAction(kDyingStaggerSec, [self] {
          if (CharacterEntity* p = self.Get()) p->Death(nullptr);
        });
      }
      continue;
    }
    const int eid = d->entityData->eid;
    auto row = Configs::enemyData.Item(eid);
    if (!row) {
      eng::LogError("LevelSaveData: monster " + std::to_string(eid) + " cannot be restored: no EnemyData row");
      continue;
    }
    CharacterEntity* c = Spawn(row->template_, "Team2", *d);
    if (!c) {
      eng::LogError("LevelSaveData: monster " + std::to_string(eid) + " cannot be restored from \"" + row->template_ +
                    "\"");
      continue;
    }
    // The template may serve several rows; the saved row decides which monster this is.
    c->eid = eid;
    c->alertRange = d->alertRange;
    c->patroMin = d->patroMin;
    c->patroMax = d->patroMax;
    c->isFrozen = d->isFrozen;
    c->entityData = d->entityData;
  }
}

void LevelSaveData::CreateChests(const eng::List<std::shared_ptr<ChestData>>& list) {
  for (const auto& d : list) {
    if (!d) continue;
    // Its treasure could never be shown or taken.
    if (d->treasuresData && !d->treasuresData->data()) {
      eng::LogError("LevelSaveData: the saved chest " + std::to_string(d->uid) + " holds treasure " +
                    std::to_string(d->treasuresData->id) + ", which has no Treasures row; it is left out");
      continue;
    }
    if (ChestEntity* chest = TreasuresManager::CreateChest(d->treasuresData, d->pos.ToVector3(), d->timeChest))
      chest->Load(d->isOpen);
  }
}

void LevelSaveData::CreateTreasures(const eng::List<std::shared_ptr<TreasuresEntityData>>& list) {
  for (const auto& d : list) {
    if (!d) continue;
    if (!d->treasuresData || d->treasuresData->id == 0) {
      eng::Log("存在错误宝物ID：" + std::to_string(d->uid));
      continue;
    }
    TreasuresEntity* item = TreasuresManager::CreateItem(d->treasuresData, d->pos.ToVector3(), false, d->isGoods);
    if (item && d->isGoods) Npc_ShopMaster::treasuresList.emplace_back(item);
  }
}
