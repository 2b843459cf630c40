// Turning the rooms' chest markers into chests, one of them perhaps the story paper.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/config/configs.hpp"
#include "game/framework/sundries.hpp"
#include "game/levels/flag_save_data.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/levels/user_save_data.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace {

constexpr int kStoryChances = 11;  // in 100, for each chest while the page is unread

// The story page of this scene type and difficulty has not been read yet. A missing row is
// logged once and counts as read: no paper.
bool StoryOpen(std::vector<int>& missing) {
  const int id = LevelManager::StoryRowId();
  auto row = Configs::story.Item(id);
  if (!row) {
    if (std::find(missing.begin(), missing.end(), id) == missing.end()) {
      missing.push_back(id);
      eng::LogError("LevelManager: no Story row " + std::to_string(id) + "; the stage places no story paper");
    }
    return false;
  }
  return !FlagSaveData::GetFlag(row->flagName);
}

// The markers of a room's "Treasures" group, in child order.
std::vector<TreasuresEntity*> Markers(const eng::Transform& group) {
  // Only direct children count. The order matters to CreateTreasures, which picks a marker by its
  // index.
  std::vector<TreasuresEntity*> markers;
  for (const auto& child : group.sceneObject()->children())
    if (!child->IsDestroyed())
      if (auto* marker = child->Get<TreasuresEntity>()) markers.push_back(marker);
  return markers;
}

}  // namespace

// Type 2 at difficulty 1 gives row 121. Rows stay distinct only while difficulty is below 10.
// LevelSaveData::body must exist, whereas a missing user record or scene row counts as 0.
int LevelManager::StoryRowId() {
  const LevelSaveData& level = *LevelSaveData::body;
  const int typeId = level.sceneData ? level.sceneData->typeId : 0;
  const int difficulty = UserSaveData::body ? UserSaveData::body->gameBalance() : 0;
  return 100 + 10 * typeId + difficulty;
}

// Clears what was placed before, then rolls each room's markers, so a second call replaces the
// first call's chests. LoadGame calls it too, clears the result and puts the saved chests there;
// the markers stay switched off.
void LevelManager::CreateTreasures() {
  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  if (!terrain) return;
  eng::SceneObject* battleObjects = eng::Scene::FindByName("BattleObjects");
  if (eng::Transform* placed = battleObjects ? battleObjects->transform.Find("Treasures") : nullptr)
    Sundries::ChildClear(placed, false);
  bool storyOpen = StoryOpen(missingStoryRows);
  const int stage = LevelSaveData::body->stage();
  // The rooms are gathered first, so the loop does not walk the terrain's own child list while
  // objects are being created.
  std::vector<eng::SceneObject*> rooms;
  for (const auto& room : terrain->children())
    if (!room->IsDestroyed()) rooms.push_back(room.get());
  for (eng::SceneObject* room : rooms) {
    eng::Transform* group = room->transform.Find("Treasures");
    if (!group) continue;
    const std::vector<TreasuresEntity*> markers = Markers(*group);
    if (markers.empty()) continue;
    // One marker per room gets a chance to spawn.
    const int b = treasureRolls.Int(0, static_cast<int>(markers.size()));
    for (std::size_t i = 0; i < markers.size(); ++i) {
      TreasuresEntity* marker = markers[i];
      const float r = treasureRolls.Float(0, 1);
      // A rate above 1 spawns regardless of the pick. With rates 0.4, 0.4 and 2 and b = 1, the
      // first marker stays empty, the second spawns if r is at most 0.4, and the third spawns in
      // any case.
      const bool spawns = (static_cast<int>(i) == b && r <= marker->randomRate) || marker->randomRate > 1;
      if (spawns) {
        const eng::Vec3 at = marker->transform().position();
        // At stage 4 a pLv of 2 passes 6, and a pLv of 0 passes -1. The item is drawn before the
        // paper is decided, and is dropped if the paper takes its place.
        auto treasure = TreasuresManager::GetRandomItem(stage, marker->pLv != 0 ? stage + marker->pLv : -1);
        if (storyOpen && treasureRolls.Int(0, 100) < kStoryChances) {
          TreasuresManager::CreateItem(std::make_shared<TreasuresData>(TreasuresData::bookID, 1), at, true, false);
          // Limits the stage to one paper per call; later chests skip the roll altogether.
          storyOpen = false;
        } else {
          TreasuresManager::CreateChest(treasure, at, 0);
        }
      }
      // Switched off whether or not it spawned anything.
      marker->sceneObject()->SetActive(false);
    }
  }
}
