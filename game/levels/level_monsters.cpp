// Turning a room's monster markers into monsters.
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/configs.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_monster_data.hpp"
#include "game/levels/sca_door.hpp"

// Null when either the root or the team below it is absent, so callers must test the result.
eng::Transform* LevelManager::MonsterTeam() {
  eng::SceneObject* battle = eng::Scene::FindByName("BattleObjects");
  return battle ? battle->transform.Find("Characters/Team2") : nullptr;
}

// Looks for the markers before the team, so a room without "Monsters" logs no error about a
// missing team.
void LevelManager::CreateMonsters(eng::SceneObject* room) {
  if (room && room->transform.Find("Monsters")) CreateMonsters(room, MonsterTeam());
}

void LevelManager::CreateMonsters(eng::SceneObject* room, eng::Transform* team) {
  eng::Transform* group = room ? room->transform.Find("Monsters") : nullptr;
  if (!group) return;
  if (!team) {
    eng::LogError("LevelManager: no \"BattleObjects/Characters/Team2\"; the monsters of \"" + room->name +
                  "\" are not placed");
    return;
  }
  std::vector<SCA_Door*> doors = room->GetAllInChildren<SCA_Door>(true);
  // The markers are gathered first, so the loop below does not walk the child list while it
  // creates monsters and switches markers off.
  std::vector<eng::SceneObject*> markers;
  for (const auto& child : group->sceneObject()->children())
    if (!child->IsDestroyed()) markers.push_back(child.get());
  for (eng::SceneObject* marker : markers) {
    const Level_MonsterData* data = marker->Get<Level_MonsterData>();
    if (!data) continue;
    // Drawn once and reused for the row, the log and the character's eid; a second call could draw
    // a different id.
    const int id = data->GetMonsterID();
    auto row = Configs::enemyData.Item(id);
    // A missing row and a failed instantiation take the same path: the marker stays active and
    // sets no door's target.
    eng::SceneObject* monster = row ? ObjectPool::Instantiate(row->template_, team->sceneObject()) : nullptr;
    if (!monster) {
      eng::LogError("LevelManager: monster " + std::to_string(id) + " of \"" + room->name + "|" + marker->name +
                    "\" cannot be made; the marker is skipped");
      continue;
    }
    // The monster's parent is the team, not the room, so its placement has to come from the
    // marker.
    Sundries::ApplayTransform(&monster->transform, &marker->transform);
    marker->SetActive(false);
    if (CharacterEntity* character = monster->Get<CharacterEntity>()) {
      // Several rows share a template (a goblin and its chief); the monster is the row drawn.
      character->eid = id;
      // Copied without a test: a marker left at its defaults hands over -1 for all three ranges.
      character->alertRange = data->alertRange;
      character->patroMin = data->patroMin;
      character->patroMax = data->patroMax;
      character->isFrozen = data->isFrozen;
    }
    // A door guarded by this marker opens when the monster made from it dies.
    for (SCA_Door* door : doors)
      if (door->guardMarker == marker->name) door->SetTarget(monster->Get<CharacterEntity>());
  }
  // Must follow the loop, since only then has each marker had its chance to give a door its
  // target.
  SCA_Door::ReleaseUnguarded(doors, "its guard was not made");
}
