#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/tile_map.hpp"
#include "game/combat/death_drops.hpp"
#include "game/config/game_tables.hpp"
#include "game/config/json_data.hpp"
#include "game/levels/level_graph.hpp"

/// The stage generator: reads the scene's tile catalogue, grows a tree of rooms on a grid,
/// builds the room objects under "Terrain", checks the result and places the monsters. Its
/// state is process-wide and every attempt starts it afresh.
class LevelManager {
 public:
  using LinkData = LevelLinkData;
  using TileData = LevelTileData;
  using NodeData = LevelNodeData;
  using DirEnums = LevelDirEnums;
  using LinkPtr = std::shared_ptr<LinkData>;

  static inline const char* const dirTypes[4] = {"FRONT", "TOP", "DOWN", "BACK"};

  /// The root of the current stage graph; the level record copies it at a save and sets it back
  /// before a restore.
  static inline LinkPtr startLink;
  /// The first non-cap room placed at each grid cell (the start room never enters).
  static inline std::unordered_map<POINT, LinkPtr> tilePosDic;
  static inline std::vector<std::shared_ptr<TileData>> tileList;
  static inline eng::Ref<eng::SceneObject> terrainRoot;
  static inline int maxL = 0;
  static inline std::vector<int> portaList;
  static inline std::vector<POINT> portaPosList;
  static inline int eliteIndex = -1;
  static inline POINT elitePos;
  static inline std::vector<std::string> useTileList;
  static inline int nowCount = 0;
  static inline bool isEndCreate = false;
  static inline std::vector<LinkPtr> findList;
  static inline std::vector<LinkPtr> linkDataList;
  static inline int loopCount = 0;

  /// The scene row the current generation reads; set by CreateLevel, or by tests driving the
  /// rules on their own.
  static inline std::shared_ptr<const CFGName::Scenes> scene;
  /// Outside play (tools, tests, the benchmark): retries run at once and a finished stage does
  /// not start the battle set-up.
  static inline bool authoring = false;

  // Counters for tests and the benchmark.
  static inline int createCount = 0;
  static inline int loadLevelCount = 0;
  /// Failed attempts of any kind since the last accepted stage; 3000 ends the search.
  static inline int failCount = 0;
  /// Attempts started by every call so far, and how many ended in the fallback layout.
  static inline long attemptCount = 0;
  static inline int fallbackCount = 0;
  /// Retries that waited (or, outside play, would have waited) one frame time.
  static inline long waitCount = 0;
  /// Called at each of those waits, where a frame would end: the benchmark times the work
  /// between them.
  static inline void (*onWait)() = nullptr;

  // ---- catalogue (level_catalogue.cpp) ----
  /// A room record from one catalogue element; an error names what is wrong.
  static eng::Result<std::shared_ptr<TileData>> ReadTile(const JsonData& json);
  /// An opening from [[ax, ay], [bx, by]] on side `type` ("FRONT", "TOP", "DOWN" or "BACK";
  /// anything else reads as FRONT).
  static eng::Result<std::shared_ptr<NodeData>> ReadNode(const JsonData& json, std::string_view type);
  /// Every room of a catalogue document, in order.
  static eng::Result<std::vector<std::shared_ptr<TileData>>> ReadCatalogue(const JsonData& json);
  /// The `Levels` row of a room, or null.
  static std::shared_ptr<const CFGName::Levels> data(const TileData& tile);
  /// The number of sides with openings.
  static int dirCount(const TileData& tile);
  /// The openings of one side of a room.
  static const eng::List<std::shared_ptr<NodeData>>& Nodes(const TileData& tile, DirEnums dir);
  static DirEnums Opposite(DirEnums dir);
  static POINT Step(DirEnums dir);

  // ---- choice rules (level_tile_rules.cpp) ----
  static bool FindNode(const eng::List<std::shared_ptr<NodeData>>& nodeList,
                       const eng::List<std::shared_ptr<NodeData>>& targetNodeList, DirEnums dirType,
                       eng::Vec2& diffPos);
  /// Expands every open side of a placed room. False when a side had candidates but every one
  /// was refused (the attempt is then rejected).
  static bool FindNext(const LinkPtr& linkData);
  /// Filters `linkList` in place and returns the chosen room, counted and recorded; null when
  /// every candidate was refused.
  static LinkPtr GetRandomTile(const LinkPtr& lastLink, POINT pos, std::vector<LinkPtr>& linkList, int type);
  static bool isCanCreateElite(POINT pos);
  static bool isCreatePortal(const LinkPtr& lastLink, POINT pos);
  static bool isRemoveTile(POINT pos, const TileData& tileData, int type);
  static bool isPassTest();

  // ---- placement (level_placement.cpp) ----
  static void CreateTile(const LinkPtr& linkData, const LinkPtr& fatherData, eng::Vec3 difPos, int type);
  /// The painted area of the tile map on `measured` (or on its child "MainTile") as columns and
  /// rows; `min` receives the lowest painted cell. Cells are scanned from the map's lowest cell
  /// up to, not including, the map's size in each axis (not its highest cell), so a map painted
  /// from below 0 loses its far cells. A "SubMainTile" beside the measured map widens the size;
  /// `min` stays the main map's. An empty map measures (-9999, -9999) with min (10000, 10000); a
  /// missing map is logged and measures the same.
  static eng::CellPos GetTileMapSize(const eng::SceneObject& measured, eng::CellPos& min);
  static void SetBlack();
  /// Rebuilds the rooms of the saved graph from `startLink`; nothing when it is null. Rooms
  /// whose template is missing are logged and left out.
  static void LoadLevel();
  static void RsetCreateState(const LinkPtr& linkData);
  /// The room's "Main(Physics)" object, or null.
  static const eng::SceneObject* MainPhysics(const eng::SceneObject& room);

  // ---- monsters (level_monsters.cpp) ----
  static void CreateMonsters(eng::SceneObject* room);
  /// The same with the monsters' parent found once for every room of a stage.
  static void CreateMonsters(eng::SceneObject* room, eng::Transform* team);
  /// "BattleObjects/Characters/Team2", or null.
  static eng::Transform* MonsterTeam();

  // ---- chests (level_treasures.cpp) ----
  /// Turns the chest markers of every room under "Terrain" (the children of its "Treasures"
  /// group) into chests holding treasures drawn for the stage, after giving the chests and
  /// pickups already placed back to the pool; every marker is hidden. Per room one marker drawn
  /// at random spawns with its `randomRate` as chance, and every marker whose `randomRate` is
  /// above 1 spawns. While the story page of the scene type and difficulty is unread, each chest
  /// has 11 chances in 100 to be the story paper instead, once per call. Nothing without
  /// "Terrain"; a group without markers is passed over; a missing story row is logged once and
  /// places no paper.
  static void CreateTreasures();
  /// The story row the placement reads: 100 + 10 x the scene type + the difficulty.
  static int StoryRowId();
  /// The draws of `CreateTreasures` (which marker, its chance, the story paper); tests script
  /// them. The treasures themselves are drawn by the treasure manager.
  static inline DropRolls treasureRolls = DropRolls::Game();

  // ---- driver (level_manager.cpp) ----
  /// Generates and builds the current scene's stage, places monsters and starts the battle set-up;
  /// may finish in a later fixed step.
  static void CreateLevel();
  /// Grows one layout of the current `scene` row and runs its acceptance and closure tests,
  /// without building rooms; true when it passes. For tools and the benchmark.
  static bool GrowLayout();
  /// Puts every static back to its start (tests).
  static void ResetForTests();

 private:
  friend struct LevelGeneratorAccess;
  /// Story rows found missing, each logged once.
  static inline std::vector<int> missingStoryRows;
  enum class Outcome { Accepted, RuleFailure, ClosureFailure, PlaceFailure };
  static void Run(int token);
  enum class OverlapResult { Clear, Overlap, Unmeasurable };
  static Outcome Grow();
  static Outcome Attempt();
  /// The frontier room to expand next: the best score, the earliest on ties.
  static std::size_t BestFrontier();
  /// The overlap test over the built rooms; `maxX` gets the largest room x (0 or more).
  static OverlapResult Overlaps(float& maxX);
  static void PlaceMonsters();
  static void Finish();
  static void GiveUp(const char* why);
  static void Schedule(int token);
  static void ClearAttempt();
};
