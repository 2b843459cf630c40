// The endless mode's layers and waves.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/ai_controller.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/config/configs.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/level_monster_data.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/run_time_save_data.hpp"
#include "game/levels/sca_bg_move.hpp"
#include "game/treasures/treasures_manager.hpp"
#include "game/windows/ui_endless_tip.hpp"

namespace {

// A substring test, so any saved scene name containing "ResetArea" counts. Both EndlessNextLayer
// and EndlessNextWave ask this before touching the run, which leaves their counters unchanged in
// such a scene.
bool InResetArea() { return LevelSaveData::body->nowScenenName.find("ResetArea") != std::string::npos; }

// The current layer: the first child of "Terrain".
eng::SceneObject* Layer() {
  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  if (!terrain) return nullptr;
  // A destroyed child can still be listed here, so the first live one is taken. EndlessNextLayer
  // moves each new layer to sibling index 0, which is what this lookup relies on.
  for (const auto& child : terrain->children())
    if (!child->IsDestroyed()) return child.get();
  return nullptr;
}

// Null covers both cases, no layer standing and no such path inside it; the callers log it.
eng::SceneObject* LayerChild(const char* path) {
  eng::SceneObject* layer = Layer();
  eng::Transform* t = layer ? layer->transform.Find(path) : nullptr;
  return t ? t->sceneObject() : nullptr;
}

void SetActive(const char* path, bool on) {
  if (eng::SceneObject* o = LayerChild(path))
    o->SetActive(on);
  else
    eng::LogError(std::string("BattleManager: the endless layer has no \"") + path + "\"");
}

void RefreshTip() {
  if (UI_EndlessTip* tip = UI_EndlessTip::instance()) tip->UpView();
}

CharacterEntity* Player() {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

// The delayed spawn of one wave monster at `point`; nothing once the point is gone (a new
// layer or scene came first).
void SpawnMonster(int id, const eng::Ref<eng::SceneObject>& pointRef) {
  eng::SceneObject* point = pointRef.Get();
  if (!point) return;
  auto row = Configs::enemyData.Item(id);
  if (!row) {
    eng::LogError("BattleManager: no EnemyData row " + std::to_string(id) + " for an endless wave");
    return;
  }
  const eng::Vec3 at = point->transform.position();
  // EndlessNextWave sends rows of attackType 2 to the "POSA" points, so those monsters appear
  // without this effect.
  if (point->name.find("POSA") == std::string::npos)
    if (eng::SceneObject* fx = ObjectPool::Instantiate("SEF_BOSS_Show", nullptr)) fx->transform.SetPosition(at);
  eng::SceneObject* obj = ObjectPool::Instantiate(row->template_, nullptr);
  if (!obj) return;  // the pool logged the missing template
  obj->transform.SetPosition(at);
  auto* c = obj->Get<CharacterEntity>();
  if (!c) {
    eng::LogError("BattleManager: template \"" + row->template_ + "\" has no CharacterEntity");
    // The instance came from the pool, so a rejected one goes back there instead of staying in the
    // scene unregistered.
    ObjectPool::Return(obj);
    return;
  }
  // The team and the row id must be set before AddChar, which picks the parent object from teamId
  // (1 puts the monster under "Team2") and runs the character's set-up.
  c->teamId = 1;
  c->alertRange = 99999;
  // Several rows share a template; the monster takes the row it was drawn for.
  c->eid = id;
  AudioManager::PlayEffect("黑魔法普攻", false, 1);
  c->isFrozen = false;
  BattleManager::AddChar(c, false);
  // Without a player controller this stores a null target.
  if (c->aiCtrl) c->aiCtrl->target = Player();
}

}  // namespace

std::array<int, 4> BattleManager::WaveRankCounts(int layerCount) {
  // Integer division makes the counts grow in steps. Layer 12 gives 12/4+2 = 5, 12/6+1 = 3, 12/8 =
  // 1 and 12/15 = 0, nine monsters in all. The caps are reached at layers 32, 42, 48 and 60.
  const int l = layerCount;
  return {std::min(l / 4 + 2, 10), std::min(l / 6 + 1, 8), std::min(l / 8, 6), std::min(l / 15, 4)};
}

std::vector<int> BattleManager::BossWaveIds(int layerCount, int nowWave) {
  // Only layers 10 and 20 change their monsters after the first wave; the other boss layers repeat
  // the same ids in each wave.
  const bool first = nowWave <= 1;
  switch (layerCount) {
    case 10: return {first ? 0 : 14};
    case 20: return first ? std::vector<int>{0, 14} : std::vector<int>{23};
    case 30: return {101};
    case 40: return {1021, 1022};
    case 50: return {103};
    default: return {104};
  }
}

void BattleManager::EndlessNextLayer(bool isLoad) {
  if (InResetArea()) return;
  RunTimeSaveData& run = *RunTimeSaveData::body;
  // The count moves before the template, the background and the music are chosen, so all of them
  // belong to the new layer. A loaded slot already holds its count.
  if (!isLoad) run.NextLayer();
  LevelSaveData::body->UpScene(eng::Scene::Active().name());

  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  if (!terrain) {
    eng::LogError("BattleManager: the endless stage has no \"Terrain\"");
    return;
  }
  // Returning a child moves it out of "Terrain": collect first.
  std::vector<eng::SceneObject*> old;
  for (const auto& child : terrain->children())
    if (!child->IsDestroyed()) old.push_back(child.get());
  for (eng::SceneObject* o : old) ObjectPool::Return(o);
  if (!isLoad)
    if (eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects"))
      if (eng::Transform* items = battle->transform.Find("Treasures")) {
        // Treasures left lying around are destroyed only when moving on; a loaded layer keeps its
        // own. They are collected first because destroying one at once would change the child list
        // being walked.
        std::vector<eng::SceneObject*> left;
        for (const auto& child : items->sceneObject()->children())
          if (!child->IsDestroyed()) left.push_back(child.get());
        for (eng::SceneObject* o : left) eng::DestroyNow(o);
      }

  std::string name = "Dungeon_Endless_2";
  // Layer 50 has a fixed template and needs no EndlessLevel row; every other layer takes its
  // template name from the row of its scene type index.
  if (run.layerCount != 50) {
    auto row = Configs::endlessLevel.Item(run.sceneTypeIndex());
    if (!row) {
      eng::LogError("BattleManager: no EndlessLevel row " + std::to_string(run.sceneTypeIndex()));
      return;
    }
    name = row->templateName;
  }
  eng::SceneObject* layer = ObjectPool::Instantiate(name, terrain);
  if (!layer) return;  // the pool logged the missing template
  layer->SetActive(true);
  // The first child of "Terrain" is the layer: put it in front of anything left there.
  layer->transform.SetSiblingIndex(0);

  // A countDown of -1 is the mark OpenEndlessLayer leaves on a cleared layer. A loaded slot with
  // that mark gets its exit and chest platform back, while a new layer starts with both hidden.
  const bool open = isLoad && run.countDown == -1;
  SetActive("Platform(Physics)Chest", open);
  SetActive("NextStage", open);

  const std::string bg = "Level_" + std::to_string(run.sceneTypeIndex());
  if (eng::SceneObject* bgs = eng::Scene::FindByName("BGS"))
    for (const auto& child : bgs->children()) {
      if (child->IsDestroyed()) continue;
      // Exactly the background named after the scene type index stays on: index 3 shows "Level_3"
      // and hides its siblings. The nested "BGS" object is switched along with its parent.
      const bool on = child->name == bg;
      child->SetActive(on);
      if (eng::Transform* inner = child->transform.Find("BGS")) inner->sceneObject()->SetActive(on);
    }
  // A background shown for the first time records where its layers start.
  if (SCA_BGMove* shown = SCA_BGMove::instance(); shown && !shown->isInit) shown->initPos();

  eng::Log("BattleManager: endless layer " + std::to_string(run.layerCount) + " (" + name + ")");
  RefreshTip();
  if (eng::SceneObject* player = PlayerObject()) {
    player->SetActive(false);
    player->SetActive(true);
  }
  if (run.isBoss()) AudioManager::PlayBGM(run.layerCount < 60 ? "Rock You" : "最终BOSS", false, 2);
  // This has to follow the swap of layers, because initCamera measures the rooms it finds under
  // "Terrain" at that moment.
  if (CameraController* camera = CameraController::instance()) camera->initCamera();
}

void BattleManager::EndlessNextWave() {
  if (InResetArea()) return;
  RunTimeSaveData& run = *RunTimeSaveData::body;
  // The wave is counted first: the tip, BossWaveIds and the log line below all read the new
  // nowWave.
  run.NextWave();
  RefreshTip();

  std::vector<int> ids;
  if (run.isBoss()) {
    ids = BossWaveIds(run.layerCount, run.nowWave);
  } else {
    const std::array<int, 4> counts = WaveRankCounts(run.layerCount);
    for (int rank = 0; rank < 4; ++rank)
      for (int n = 0; n < counts[static_cast<std::size_t>(rank)]; ++n)
        if (int id = Level_MonsterData::GetMonsterID(rank); id >= 0) ids.push_back(id);
  }

  std::string list;
  for (int id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
  eng::Log("BattleManager: endless layer " + std::to_string(run.layerCount) + " wave " + std::to_string(run.nowWave) +
           "/" + std::to_string(run.maxWave) + ": monsters " + list);
  eng::SceneObject* points = LayerChild("MonsterCreatePos");
  if (!points) {
    eng::LogError("BattleManager: the endless layer has no \"MonsterCreatePos\"");
    return;
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    auto row = Configs::enemyData.Item(ids[i]);
    // Monsters alternate between the two points of their kind. On the first wave of layer 20, ids
    // 0 and 14, monster 0 uses a point ending in "1" at 0 s and monster 14 one ending in "2" at
    // 0.25 s. An id without a row falls to "POS", and SpawnMonster logs it.
    const std::string pointName = std::string(row && row->attackType == 2 ? "POSA" : "POS") + (i % 2 ? "2" : "1");
    eng::Transform* point = points->transform.Find(pointName);
    if (!point) {
      eng::LogError("BattleManager: the endless layer has no spawn point \"" + pointName + "\"");
      continue;
    }
    const int id = ids[i];
    eng::Ref<eng::SceneObject> ref(point->sceneObject());
    // The id and the Ref are captured by value because the loop's variables are gone when the
    // action runs. The Ref then tells SpawnMonster whether the point still exists.
    GameManager::DelayAction(static_cast<float>(i) * 0.25f, [id, ref] { SpawnMonster(id, ref); });
  }
}

void BattleManager::OpenEndlessLayer() {
  RunTimeSaveData& run = *RunTimeSaveData::body;
  SetActive("NextStage", true);
  // Besides stopping the countdown, this value is what EndlessNextLayer tests when the slot is
  // loaded again.
  run.countDown = -1;
  SetActive("Platform(Physics)Chest", true);
  // The exit is already open here, so a layer without a chest position can still be left.
  eng::SceneObject* chestPos = LayerChild("ChestPos");
  if (!chestPos) {
    eng::LogError("BattleManager: the endless layer has no \"ChestPos\"");
    return;
  }
  const eng::Vec3 at = chestPos->transform.position();
  // Integer division gives five layers in a row the same stage: layers 10 to 14 draw for stage 1,
  // layer 50 for stage 9.
  TreasuresManager::CreateChest(TreasuresManager::GetRandomItem(run.layerCount / 5 - 1, -1), at, 0);
  if (eng::SceneObject* fx = ObjectPool::Instantiate("SEF_TreasuresShow_Rank0", nullptr)) fx->transform.SetPosition(at);
  AudioManager::PlayEffect("金色装备掉落", false, 1);
  if (run.isBoss()) AudioManager::StopBGM(2);
  eng::Log("BattleManager: endless layer " + std::to_string(run.layerCount) +
           " is cleared: the chest and the exit are open");
}
