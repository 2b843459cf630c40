/*
 * Chooses an enemy table id for a spawn marker, or for a rank alone. Both overloads scan the same
 * cached row list, test each row against the scene type of the live level record, collect the
 * fitting ids and draw one. They differ in what happens when nothing fits.
 */
#include "game/levels/level_monster_data.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/configs.hpp"
#include "game/levels/level_save_data.hpp"

namespace {

// Without a level record or scene row the type is 0, so only rows that list 0 pass the scene test.
int SceneType() {
  const LevelSaveData* level = LevelSaveData::body.get();
  return level && level->sceneData ? level->sceneData->typeId : 0;
}

// A row with no list at all matches no scene.
bool Lists(const CFGName::IntArray& types, int type) {
  return types && std::find(types->begin(), types->end(), type) != types->end();
}

// The rows of ids 0 to the row count - 1 (null where none builds), read once per reading of
// the table: every marker of every attempt looks through them all.
const std::vector<std::shared_ptr<const CFGName::EnemyData>>& EnemyRows() {
  static std::vector<std::shared_ptr<const CFGName::EnemyData>> rows;
  static bool read = false;
  // The static initialiser registers the callback a single time, on the first call; the comma
  // expression merely gives the static its value.
  static const bool registered = (config_detail::RegisterReset([] {
                                    rows.clear();
                                    read = false;
                                  }),
                                  true);
  (void)registered;
  const int count = Configs::enemyData.Count();
  // The size test also rebuilds the list when the row count changes without a reset.
  if (!read || static_cast<int>(rows.size()) != count) {
    rows.clear();
    for (int id = 0; id < count; ++id) rows.push_back(Configs::enemyData.Item(id));
    // A table that cannot be read yet is looked at again next time.
    read = count > 0;
  }
  return rows;
}

// The list must not be empty; both callers check that first.
int Draw(const std::vector<int>& from) {
  return from[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

int Level_MonsterData::GetMonsterID() const {
  if (eid != -1) return eid;
  const int sceneType = SceneType();
  std::vector<int> fitting;
  const auto& rows = EnemyRows();
  for (int id = 0; id < static_cast<int>(rows.size()); ++id) {
    const auto& row = rows[static_cast<std::size_t>(id)];
    if (row && row->attackType == static_cast<int>(type) && row->rank == rank && row->isRandom &&
        Lists(row->secneType, sceneType))
      fitting.push_back(id);
  }
  if (!fitting.empty()) return Draw(fitting);
  const eng::SceneObject* marker = sceneObject();
  const eng::SceneObject* group = marker ? marker->parent() : nullptr;
  const eng::SceneObject* room = group ? group->parent() : nullptr;
  eng::LogError((room ? room->name : std::string()) + "|" + (marker ? marker->name : std::string()) +
                "没有合适的匹配怪物");
  // This id is not looked up here; CreateMonsters does that and skips the marker if no row comes
  // back.
  return 4;
}

int Level_MonsterData::GetMonsterID(int rank) {
  const int sceneType = SceneType();
  std::vector<int> fitting, anyScene;
  const auto& rows = EnemyRows();
  for (int id = 0; id < static_cast<int>(rows.size()); ++id) {
    const auto& row = rows[static_cast<std::size_t>(id)];
    if (!row || !row->isRandom || row->rank != rank) continue;
    // Collected before the scene test, so this list contains every fitting id too. If ids 3, 7 and
    // 9 have the rank and only 7 lists the scene, the draw is from 7 alone; if none lists it, from
    // all three.
    anyScene.push_back(id);
    const bool listsAny = row->secneType && !row->secneType->empty();
    if ((id == 13 && listsAny) || Lists(row->secneType, sceneType)) fitting.push_back(id);
  }
  const std::vector<int>& from = fitting.empty() ? anyScene : fitting;
  if (from.empty()) {
    eng::LogError("Level_MonsterData: no random monster of rank " + std::to_string(rank));
    return -1;
  }
  return Draw(from);
}
