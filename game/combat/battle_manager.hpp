#pragma once
#include <array>
#include <vector>

#include "engine/core/handle.hpp"

class CharacterEntity;
namespace eng {
class SceneObject;
}

/// Sets every battle scene up, keeps the registry of the characters fighting in it, builds the
/// endless mode's layers and waves, and settles a run at game over. Main thread only.
class BattleManager {
 public:
  /// Every registered character of the current battle scene, in registration order; a
  /// character's `uid` is its registry number. Entries are `Ref`s: a destroyed character reads
  /// as null. `Remove` only clears its entry and the cleared entries are dropped later (at the
  /// next fixed step or registry change), so a removal during a walk never breaks the walk.
  /// Nothing may register (`AddChar`, `initEntity`) during a walk.
  static inline std::vector<eng::Ref<CharacterEntity>> entityList;
  /// The run has been set up by a first `init`; `GmmeOver` clears it for the next run.
  static inline bool isInit = false;

  /// A battle scene has started (the game manager's start-up): sets the run up on its first
  /// stage, then creates the stage (or the endless layer) or restores a loaded one.
  static void init();
  /// The stage stands: HUD, registry and camera; on a fresh stage (`isLoad` false) also the
  /// chests, the shop, the start talent and the auto-save 2 s later.
  static void initBattleScene(bool isLoad);
  /// Rebuilds the registry from every character in the scene, numbered 0, 1, 2 ... in scene
  /// order, and sets each up.
  static void initEntity(bool isLoad);
  /// Parents a spawned character under "BattleObjects/Characters/Team<teamId + 1>", registers it
  /// with one more than the highest uid (1 on an empty registry) and sets it up.
  static void AddChar(CharacterEntity* characterEntity, bool isLoad);
  /// Unregisters `entity` (destroying its object at once when `isDestroy`); in the endless mode
  /// the last enemy gone schedules the next wave or opens the layer's exit and chest.
  static void Remove(CharacterEntity* entity, bool isDestroy);
  /// The registered character with that uid, or null.
  static CharacterEntity* GetCharacterByUid(int uid);
  /// Builds the next endless layer (`isLoad`: the layer of a loaded slot, not counted again).
  /// Nothing happens in a "ResetArea" scene.
  static void EndlessNextLayer(bool isLoad);
  /// Counts the next wave and spawns its monsters 0.25 s apart. Nothing in a "ResetArea" scene.
  static void EndlessNextWave();
  /// Ends a run: keeps min(talent 104, gold) gold when the talent is bought and half the souls,
  /// clears the level record and marks the next `init` as a new run.
  static void GmmeOver();

  /// The endless layer's last wave is cleared: shows the exit and the chest platform, stops the
  /// countdown and puts a chest drawn for stage layerCount / 5 - 1 at "ChestPos".
  static void OpenEndlessLayer();

  /// Monsters of ranks 0 to 3 in an ordinary wave of layer `layerCount`.
  static std::array<int, 4> WaveRankCounts(int layerCount);
  /// The fixed monster ids of wave `nowWave` (1 = first) of boss layer `layerCount`.
  static std::vector<int> BossWaveIds(int layerCount, int nowWave);

  /// The player's scene object, or null.
  static eng::SceneObject* PlayerObject();
  /// Drops the cleared entries of `entityList`; never call it during a walk over the registry.
  static void Compact();

  static inline int initCount = 0;  // `init` calls, for tests
  /// Empties the registry and forgets the run set-up (ResetGameState).
  static void ResetForTests();

 private:
  /// Keeps one wind-up warning in the pool for every registered character.
  static void ReserveWarnings();
  // One compaction is queued at a time; it runs from the fixed step, outside every walk.
  static inline bool compactQueued_ = false;
};
