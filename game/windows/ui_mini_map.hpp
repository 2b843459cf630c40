#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/serial/dotnet_collections.hpp"
#include "game/framework/my_vector3.hpp"

namespace eng {
class SceneObject;
class Texture;
class UiRawImage;
class UiRect;
}  // namespace eng
class CharacterEntity;
class ChestEntity;
class PortalEntity;
class TreasuresEntity;
class UI_Map;

/// The stage as a map: one picture per room, icons for portals, chests, dropped treasures and
/// frozen bosses, a marker for the player, two background layers and the fog of war. One
/// component serves twice: as the corner map of the battle HUD (`isMiniMap`; it follows the
/// player at zoom 0.8 and its "BtnBack" opens the map window) and as the view inside the map
/// window `UI_Map` (zoom 0.4, or 0.2 for a warp; dragged, pinched, and in warp mode the list
/// of portals to warp to).
///
/// Map units: a world position times 100; `sclRate` scales the room, icon and fog roots and the
/// player marker. The view is a clipped rect 5000 x 2500 of its own units, scaled into place by
/// its template. The fog's textures belong to the stage (`LevelSaveData::textureDic`), so both
/// views show one fog. The view takes the engine's per-frame call, which also runs at time
/// scale 0.
class UI_MiniMap : public eng::Component {
 public:
  /// Tint of the background layers and the fog when the scene row's `isBlakMap` holds, and when
  /// it does not.
  static constexpr eng::Color blakcColor{21 / 255.0f, 36 / 255.0f, 63 / 255.0f, 1};
  static constexpr eng::Color backColor{67 / 255.0f, 94 / 255.0f, 203 / 255.0f, 1};
  /// The view's own width and height in its units (the pan limits and the warp line's box
  /// assume them).
  static constexpr float kViewWidth = 5000, kViewHeight = 2500;
  /// The side of a fog cell in map units (at most); one texel is 100 units, a world unit.
  static constexpr int kCellSide = 5000;
  static constexpr float kTexel = 100;

  // Set on the template.
  bool isMiniMap = true;
  /// Parent of the room pictures and portal icons: its anchored position pans, its scale zooms.
  eng::Ref<eng::UiRect> mapRoot;
  eng::Ref<eng::UiRect> playerIcon;
  /// Background layers: every image on them and below takes the scene's tint; both follow the
  /// map up and down.
  eng::Ref<eng::UiRect> backLayer;
  eng::Ref<eng::UiRect> blackLayer;
  /// Parent of the chest, treasure and boss icons; moves with `mapRoot`.
  eng::Ref<eng::UiRect> icons;
  /// Parent of the fog cells; none gives the view no fog.
  eng::Ref<eng::UiRect> maskRoot;
  /// Marker over the chosen warp target (window only).
  eng::Ref<eng::UiRect> arrow;
  /// The warp list of the window: one row per child, each a ButtonPro with "Text" and "Icon".
  eng::Ref<eng::SceneObject> portalListGrid;

  /// One fog cell: its raw image, its name (the store key) and its place under `maskRoot`.
  struct MaskCell {
    eng::Ref<eng::UiRawImage> image;
    std::string name;
    eng::Vec2 at;
    bool noKeyLogged = false;
  };
  std::vector<MaskCell> maskList;
  /// The view's pan; zero means a window map not placed since its last build.
  eng::Vec3 targetPos;
  float maxX = 0;
  float maxY = 0;
  /// Set by initMap only when a room reaches below the starting bound; kept otherwise.
  float minY = 0;
  eng::Vec3 maxPos;
  eng::Vec3 minPos;
  float sclRate = 0.8f;
  /// Chest and treasure icons, and the objects they stand for, in step.
  std::vector<eng::Ref<eng::SceneObject>> treasuresIconList;
  std::vector<eng::Ref<eng::SceneObject>> treasuresEntitieList;
  /// Each portal's icon.
  std::vector<std::pair<eng::Ref<PortalEntity>, eng::Ref<eng::SceneObject>>> portalDic;
  /// The stage's portals in warp-list order.
  std::vector<eng::Ref<PortalEntity>> portalList;
  int targetPortaIndex = 0;
  int portaNowIndex = 0;
  /// Seconds of scaled time during which the chest and treasure icons follow their objects.
  float upTimeCount = 0;
  bool isWarp = false;
  float minScl = 0;
  eng::Ref<UI_Map> uiMap;
  /// The scene whose fog this view's cells show.
  std::string lastInitNamme;
  /// Finger distance of the last pinch frame; -1 while no pinch goes on.
  float zoom_last = -1;
  /// Pointer position of the last drag frame (screen pixels, y up).
  eng::Vec3 tochPos;

  /// The HUD's corner map of the loaded scenes, or null: never a made one, never a window's view.
  static UI_MiniMap* instance();
  /// The fog's stores: texel sizes by cell name (saved) and the live textures (not saved).
  static eng::Dictionary<std::string, MyVector3>& sizeDic();
  static eng::Dictionary<std::string, std::shared_ptr<eng::Texture>>& textureDic();
  /// The picture of a room: "Image/Level/MiniMap/" + group + "/" + name, the group being the
  /// name (without "(Clone)", "\" read as "/") cut before its first "_".
  static std::string RoomSprite(const std::string& roomName);
  /// RoomSprite, built once per room name and kept for the run.
  static const std::string& RoomSpriteKept(const std::string& roomName);
  /// The fog cell name of column count c and row r: "(c, r)".
  static std::string CellName(int c, int r);

  /// Builds the whole map of the current stage again.
  void initMap(bool _isWarp);
  /// Sets the zoom within its limits and rescales.
  void UpZoom(float v, bool isInit);
  /// Places the map, the layers and the player marker.
  void UpPos(bool isFast);
  /// Builds the chest, treasure and boss icons again.
  void UpIcon();
  /// Builds this view's fog cells for the stage, reusing the stage's textures.
  void initMask();
  /// Clears the fog around the player.
  void UpMask();

  /// The label of an activated portal in the warp list: by its room and the rooms beside it.
  static std::string PortalLabel(const PortalEntity& portal);

  /// A corner map becomes the instance.
  void OnCreate() override;
  /// Corner map only: builds itself and wires "BtnBack".
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  /// Back to the start state (ResetGameState).
  static void ResetForTests();

 private:
  /// The warp list: sorted, filled, its rows' clicks bound (when the view has a list).
  void FillPortalList();
  /// Each frame in warp mode: the selection, the arrow and the line.
  void UpWarp();
  /// A pooled icon under this view at the view's icon scale, moved under `parent` keeping its
  /// size on the screen; null when the template cannot be made.
  eng::SceneObject* TakeIcon(const std::string& templateName, eng::UiRect* parent);
  /// Places a chest or treasure icon over its object.
  void PlaceIcon(eng::SceneObject& icon, const eng::SceneObject& target) const;
  void LogOnce(int what, const std::string& text);

  std::vector<float> sortKeys_;  // scratch of FillPortalList
  // Kept lists: opening the map again, and each frame of warping, take no memory once grown.
  std::vector<eng::SceneObject*> rooms_, extentRooms_, rows_;
  std::vector<PortalEntity*> foundPortals_;
  std::vector<ChestEntity*> foundChests_;
  std::vector<TreasuresEntity*> foundPickups_;
  std::vector<eng::Ref<PortalEntity>> rowPortals_;  // the portal each warp row was filled with
  unsigned logged_ = 0;                             // bits of what LogOnce has told
};
