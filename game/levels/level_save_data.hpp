#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "game/config/datas.hpp"
#include "game/config/game_tables.hpp"
#include "game/framework/my_vector3.hpp"
#include "game/framework/save_body.hpp"
#include "game/levels/level_graph.hpp"

class TreasuresData;
class TreasuresAttr;
class TreasuresDashData;
class HitActionData;
class EntityData;

/// The level record of the live slot: the current stage and what lives only for the stage or the
/// run. `SaveData` gathers the stage before a slot save, `LoadGame` rebuilds it after a continue
/// (level_save_restore.cpp). The saved fields come first, in their saved order.
class LevelSaveData {
 public:
  /// A treasure effect kept on the extraction list.
  class ExtractData {
   public:
    std::shared_ptr<HitActionData> hitAction;
    std::shared_ptr<TreasuresAttr> attr;
    std::shared_ptr<TreasuresDashData> dashData;
  };
  /// One character of the stage; `entityData` is the character's live data.
  class CharacterData {
   public:
    float alertRange = 5;
    float patroMin = -10;
    float patroMax = 10;
    bool isFrozen = false;
    std::shared_ptr<EntityData> entityData;
    MyVector3 pos;
    MyVector3 scl;
  };
  class ChestData {
   public:
    std::shared_ptr<TreasuresData> treasuresData;
    MyVector3 pos;
    int uid = 0;
    bool isOpen = false;
    float timeChest = 0;
  };
  /// A treasure pickup lying in the stage (a shop's goods when `isGoods`).
  class TreasuresEntityData {
   public:
    std::shared_ptr<TreasuresData> treasuresData;
    MyVector3 pos;
    int uid = 0;
    bool isGoods = false;
  };
  class DoorSwitchData {
   public:
    int uid = 0;
    bool isOn = false;
  };

  /// The treasure kept at a game over; the next run start equips it and clears the field.
  std::shared_ptr<TreasuresData> relifeTreasures;
  /// Characters registered when a fresh stage was set up, the player included.
  int monsterCount = 0;
  /// The paid shop refresh count of this stage; 1 at each new stage.
  int shopRefCount = 1;
  /// The run clock in seconds.
  float gameTime = 0;
  /// A story trigger has spawned this stage's boss.
  bool isCreateBoss = false;
  eng::List<std::shared_ptr<ExtractData>> extractList;
  /// The player's battle stats carried to the next stage.
  Datas playerBattleData;
  /// The wallet at the last save: the wallet dictionary itself.
  std::shared_ptr<eng::Dictionary<int, int>> assetDic;
  /// The scene the slot was saved in.
  std::string secenName;
  /// The demon-blood gauge, 0 to 100.
  float demonBlod = 0;
  eng::List<std::shared_ptr<CharacterData>> characterList;
  eng::List<std::shared_ptr<ChestData>> chestList;
  eng::List<std::shared_ptr<TreasuresEntityData>> treasuresList;
  eng::List<std::shared_ptr<DoorSwitchData>> doorSwitchList;
  std::shared_ptr<LevelLinkData> startLink;
  /// Uids of the portals activated in this stage.
  eng::List<int> portalList;
  /// Map texture sizes and their PNG bytes, by map name.
  eng::Dictionary<std::string, MyVector3> sizeDic;
  eng::Dictionary<std::string, std::vector<std::uint8_t>> textureSaveDic;

  /// The active stage's name; "Level_EndlessLoop" reads as "Level_" + the endless scene type.
  /// Refreshed by `UpScene` at each battle scene's start and each endless layer.
  std::string nowScenenName;
  /// The scene row of `nowScenenName`, or null when the table has none.
  std::shared_ptr<const CFGName::Scenes> sceneData;
  /// The run plays the endless mode (the run's game mode is `endlees`).
  bool isEndless = false;

  static inline const SaveBody<LevelSaveData> body{};
  /// The next battle-scene start rebuilds the stage from this record instead of making one.
  static inline bool isLoad = false;
  /// The live fog-of-war textures by map name, drawn and read by the map view (which records
  /// each one's size in `sizeDic`). Never saved as such: a gather encodes them as PNG.
  static inline eng::Dictionary<std::string, std::shared_ptr<eng::Texture>> textureDic;

  /// `sceneData.typeId` - 1; -1 without a scene row.
  int stage() const { return sceneData ? sceneData->typeId - 1 : -1; }
  /// Names the stage after the active scene `activeScene` and looks its scene row up again when
  /// the name changed; a scene without a row is logged and plays without one.
  void UpScene(const std::string& activeScene);
  /// A fresh stage: map data, the gauge, the shop refresh count and the boss mark start over.
  void NextStage();
  /// A portal lit up: its uid joins `portalList`.
  void OnPortal(int uid);
  /// The extraction at `index`, or null when there is none.
  std::shared_ptr<ExtractData> GetExtractData(int index) const;
  /// A run ends or restarts: the run-bound part of the record is cleared (see the .cpp).
  void Claer();
  /// A kill by the player raises the gauge by max(120 / `monsterCount`, 4), at most to 100; `v`
  /// is not used.
  void AddDemonBlod(float v);
  /// Gathers the stage into the record before a slot save, on the main thread: the wallet
  /// itself, the scene's name, the stage graph, every active character (its live EntityData; a
  /// dead monster is left out), chest, initialised treasure pickup and floor switch, and the fog
  /// textures as PNG (unchanged ones are not encoded again).
  void SaveData();
  /// Rebuilds the saved stage at the battle scene's start: the wallet, the stage graph (or, in
  /// "Level_1" with a jump or bat room built, a fresh "Level_1" at the end of the frame), the
  /// rooms, the characters, the fog textures, the battle scene, the chests, the pickups and the
  /// switches; then clears `isLoad`. A record that cannot be rebuilt is logged and left out.
  void LoadGame();
  /// The restore steps of `LoadGame`, each record in list order.
  void CreateCharacters(const eng::List<std::shared_ptr<CharacterData>>& list);
  void CreateChests(const eng::List<std::shared_ptr<ChestData>>& list);
  void CreateTreasures(const eng::List<std::shared_ptr<TreasuresEntityData>>& list);
  /// Forgets the live fog textures and their kept PNG images (game reset).
  static void ResetForTests();
};
