#pragma once
#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map.hpp"
#include "game/levels/level_graph.hpp"

/// The stage generator's static side. Thin until the level generator is built: measuring a
/// room's painted tile map, which the camera bounds need; every stage is one without generated
/// rooms, so creating it sets the battle scene up at once; a saved stage graph is rebuilt room by
/// room from its tile rooms' templates.
class LevelManager {
 public:
  using LinkData = LevelLinkData;
  using TileData = LevelTileData;
  using NodeData = LevelNodeData;
  using DirEnums = LevelDirEnums;
  /// The root of the current stage graph; the level record copies it at a save and sets it back
  /// before a restore.
  static inline std::shared_ptr<LinkData> startLink;

  /// Grows the current stage and then calls `BattleManager::initBattleScene(false)`. Here: the
  /// call comes at once. Counted in `createCount`.
  static void CreateLevel();
  /// Rebuilds the rooms of the graph from `startLink`; nothing when it is null. Under the scene
  /// object "Terrain" (missing: logged, nothing built), after emptying "Team2" and the terrain,
  /// every link reachable from the start is built once from the template of its tile room's name
  /// at its `locaPos` and marked `isCreate`; the marks of the rest are cleared. A room whose
  /// template is missing is logged and left out (dark areas come with the generator). Counted in `loadLevelCount`.
  static void LoadLevel();
  /// Places the stage's chests: nothing without "Terrain"; otherwise the children of
  /// "BattleObjects/Treasures" go back to the pool and every chest marker (a `TreasuresEntity`
  /// with `timeChest`) under a "Treasures" group of a room becomes a chest holding a treasure
  /// drawn for the stage, and every marker is hidden. Thin: the placement's chances, rank offsets
  /// and special ground item come with the generator. Counted in `createTreasuresCount`.
  static void CreateTreasures();
  static inline int createCount = 0;
  static inline int createTreasuresCount = 0;
  static inline int loadLevelCount = 0;

  /// The painted area of the tile map on `measured` (or on its child "MainTile") as columns and
  /// rows; `min` receives the lowest painted cell. Cells are scanned from the map's lowest cell
  /// up to, not including, the map's size in each axis (not its highest cell), so a map painted
  /// from below 0 loses its far cells. A "SubMainTile" beside the measured map widens the size;
  /// `min` stays the main map's. An empty map measures (-9999, -9999) with min (10000, 10000); a
  /// missing map is logged and measures the same.
  static eng::CellPos GetTileMapSize(const eng::SceneObject& measured, eng::CellPos& min);
};
