// The map view: building it, zoom, pan, icons and the per-frame work. The fog is in
// ui_mini_map_fog.cpp, the warp list and selection in ui_mini_map_warp.cpp.
#include "game/windows/ui_mini_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/assets.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_controller.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/object_pool.hpp"
#include "game/levels/chest_entity.hpp"
#include "game/levels/level_manager.hpp"
#include "game/levels/level_save_data.hpp"
#include "game/levels/portal_entity.hpp"
#include "game/levels/treasures_entity.hpp"
#include "game/treasures/treasures_data.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/window_table.hpp"
#include "game/windows/ui_map.hpp"

namespace {

constexpr float kCornerZoom = 0.8f, kWindowZoom = 0.4f, kWarpZoom = 0.2f;
constexpr float kLowestZoom = 0.2f, kLowestWarpZoom = 0.02f, kZoomStep = 0.1f;
constexpr float kCornerIconScale = 1.6f;
// Both shifts are map units, multiplied by the zoom in UpPos: the corner marker moves 220 * 0.8 =
// 176 view units at its starting zoom, the window's 70 * 0.4 = 28.
constexpr float kCornerMarkerShift = 220, kWindowMarkerShift = 70;
constexpr float kNearPortal = 5;
// In world units, as initMap compares it with a distance between world positions.
constexpr float kIconFollowSec = 2;
// Zoom gained per pixel of finger spread: fingers 100 pixels further apart add 0.1.
constexpr float kPinchRate = 0.001f;

// What LogOnce tells, one bit each.
enum Logged : unsigned { kNoTerrain = 1, kNoPhysics = 2, kNoPlayer = 4 };

eng::Ref<UI_MiniMap>& Corner() {
  static eng::Ref<UI_MiniMap> corner;
  return corner;
}

CharacterEntity* PlayerCharacter() {
  PlayerController* pc = PlayerController::instance();
  return pc ? pc->entity.Get() : nullptr;
}

eng::Vec2 Xy(eng::Vec3 v) { return {v.x, v.y}; }

void SetAnchored(eng::UiRect* r, eng::Vec2 at) {
  if (r) r->SetAnchoredPosition(at);
}

void SetUniformScale(eng::UiRect* r, float s) {
  if (r) r->transform().SetLocalScale({s, s, s});
}

// The pointer in screen pixels with y up, as the drag works in.
eng::Vec3 PointerUp() {
  const eng::Vec2 p = eng::Pointer::position();
  return {p.x, static_cast<float>(eng::Pointer::screenHeight()) - p.y, 0};
}

}  // namespace

UI_MiniMap* UI_MiniMap::instance() {
  UI_MiniMap* m = Corner().Get();
  return m && m->isMiniMap ? m : nullptr;
}

eng::Dictionary<std::string, MyVector3>& UI_MiniMap::sizeDic() { return LevelSaveData::body->sizeDic; }

eng::Dictionary<std::string, std::shared_ptr<eng::Texture>>& UI_MiniMap::textureDic() {
  return LevelSaveData::textureDic;
}

const std::string& UI_MiniMap::RoomSpriteKept(const std::string& roomName) {
  // Each room's picture path is built once: the window map is built again each time it opens.
  static eng::Dictionary<std::string, std::string> paths;
  // The path is looked up again after Add so that the returned reference is to the kept string,
  // not to RoomSprite's temporary.
  if (const std::string* path = paths.Find(roomName)) return *path;
  paths.Add(roomName, RoomSprite(roomName));
  return *paths.Find(roomName);
}

// "Forest_03(Clone)" gives the group "Forest" and the path "Image/Level/MiniMap/Forest/Forest_03".
// A name without "_" serves as its own group. Only the group has its backslashes turned; the name
// part keeps them.
std::string UI_MiniMap::RoomSprite(const std::string& roomName) {
  const std::string name = WithoutClone(roomName);
  std::string group = name;
  std::replace(group.begin(), group.end(), '\\', '/');
  if (const auto cut = group.find('_'); cut != std::string::npos) group.resize(cut);
  return "Image/Level/MiniMap/" + group + "/" + name;
}

std::string UI_MiniMap::CellName(int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; }

void UI_MiniMap::ResetForTests() { Corner() = nullptr; }

// The bits belong to this view and stand for a kind of message, not its text: with two rooms
// lacking physics, only the first is named.
void UI_MiniMap::LogOnce(int what, const std::string& text) {
  if (logged_ & static_cast<unsigned>(what)) return;
  logged_ |= static_cast<unsigned>(what);
  eng::LogError("UI_MiniMap: " + text);
}

void UI_MiniMap::OnCreate() {
  // The HUD's corner map answers from the stage's set-up on, before it has built itself.
  if (isMiniMap) Corner() = this;
}

void UI_MiniMap::OnFirstFrame() {
  if (!isMiniMap) return;
  initMap(false);
  eng::Transform* button = transform().Find("BtnBack");
  if (!button) return;
  UIEventListener::Get(button)->onClick = [] {
    // Only where the map key would open it.
    if (!UIManager::MapKeysAllowed()) return;
    if (UI_Map* map = UIManager::AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true)) map->initMap(false);
  };
}

void UI_MiniMap::OnDestroyed() {
  // Cleared only while this view is still the registered one, so the end of an older corner map
  // does not drop a newer one.
  if (Corner().Get() == this) Corner() = nullptr;
}

// Order matters throughout: the mode comes before the zoom that depends on it, the rooms are
// measured before the limits and fog that use their extent, and the portal list is sorted before
// any index into it is chosen.
void UI_MiniMap::initMap(bool _isWarp) {
  // 1: the stage root; an empty one leaves the map as it was.
  eng::SceneObject* terrain = eng::Scene::FindByName("Terrain");
  if (!terrain) {
    LogOnce(kNoTerrain, "the scene has no \"Terrain\"; the map stays empty");
    return;
  }
  std::vector<eng::SceneObject*>& rooms = rooms_;
  rooms.clear();
  for (const auto& child : terrain->children())
    if (!child->IsDestroyed()) rooms.push_back(child.get());
  // Both early returns come before the mode, zoom, pictures and portal lists are touched, so a
  // failed build leaves the earlier map in use.
  if (rooms.empty()) return;

  // 2: the background's tint.
  const LevelSaveData* level = LevelSaveData::body.get();
  const eng::Color tint = level && level->sceneData && level->sceneData->isBlakMap ? blakcColor : backColor;
  if (eng::UiRect* back = backLayer.Get())
    back->sceneObject()->Walk([&](eng::SceneObject& o) {
      if (auto* image = o.Get<eng::UiImage>()) image->SetColor(tint);
    });

  // 3-5: mode, limits, zoom.
  isWarp = _isWarp;
  // The owning window is looked for two parents up, and only by a view that has an arrow. It may
  // be null, so UpWarp and the list's button test it before use.
  if (eng::UiRect* a = arrow.Get()) {
    a->sceneObject()->SetActive(isWarp);
    eng::SceneObject* parent = sceneObject()->parent();
    eng::SceneObject* grand = parent ? parent->parent() : nullptr;
    uiMap = grand ? grand->Get<UI_Map>() : nullptr;
  }
  // UpZoom may have raised this floor to make an earlier, narrower stage fill the view; the new
  // build starts without it.
  minScl = 0;
  minPos = {0, -100, 0};
  maxPos = {0, 100, 0};
  sclRate = isWarp ? kWarpZoom : isMiniMap ? kCornerZoom : kWindowZoom;
  // This gives the roots their scale before icons are moved under them. The true flag holds back
  // the zoom-to-fill step, since maxX has not yet been measured from these rooms.
  UpZoom(sclRate, true);

  // 6-7: the rooms.
  // The old pictures and icons go back to the pool rather than being destroyed: a held shot key
  // rebuilds the window map every frame.
  eng::UiRect* root = mapRoot.Get();
  // Portal icons hang under this root too, so they go back with the room pictures. The loop takes
  // child 0 each time and ends only because Return moves it out from under the root.
  if (root)
    while (root->transform().childCount() > 0) ObjectPool::Return(root->transform().GetChild(0)->sceneObject());
  portalDic.clear();
  portalList.clear();
  for (eng::SceneObject* room : rooms) {
    const eng::Vec3 world = room->transform.position();
    const float x = world.x * 100;
    eng::CellPos min{0, 0};
    if (const eng::SceneObject* physics = LevelManager::MainPhysics(*room))
      LevelManager::GetTileMapSize(*physics, min);
    else
      LogOnce(kNoPhysics, "the room \"" + room->name + "\" has no \"Main(Physics)\"; it is drawn from its origin");
    // The picture's lower edge is the room's origin plus its lowest tile row. A room at world y 3
    // whose lowest row is -8 gives 300 - 800 = -500; it then asks for a lower bound of -600 and an
    // upper one of 2000.
    const float y = world.y * 100 + static_cast<float>(min.y) * 100;
    if (y - 100 < minPos.y) minY = minPos.y = y - 100;
    if (y + 2500 > maxPos.y) maxPos.y = y + 2500;
    eng::SceneObject* item = root ? ObjectPool::Instantiate("MiniMapItem", root->sceneObject()) : nullptr;
    if (!item) continue;
    float width = 0;
    if (auto* image = item->Get<eng::UiImage>()) {
      // A missing picture leaves the room empty, without a word.
      image->SetSprite(eng::Assets::Load<eng::Sprite>(RoomSpriteKept(room->name)));
      image->SetEnabled(image->sprite() != nullptr);
      if (image->sprite()) image->SetNativeSize();
    }
    // The width is read after SetNativeSize, as it must be the loaded picture's: it decides how
    // far right the map reaches.
    if (auto* rect = item->Get<eng::UiRect>()) {
      rect->SetAnchoredPosition({x, y});
      width = rect->width();
    }
    maxPos.x = std::max(maxPos.x, x + width);
  }

  // 8: the pan limits.
  maxY = maxPos.y;
  // maxX and maxY stay in unscaled map units so that UpZoom can work the limits out again for any
  // zoom. With maxX 20000 at zoom 0.4 the view spans 12500 units, so the pan ends at (20000 -
  // 12500) * 0.4 = 3000.
  maxX = maxPos.x;
  maxPos = eng::Vec3{maxX - kViewWidth / sclRate, maxY, maxPos.z} * sclRate;

  // 9: the portals, numbered in the order found.
  eng::Scene::FindAllInto(foundPortals_);
  const std::vector<PortalEntity*>& portals = foundPortals_;
  for (std::size_t i = 0; i < portals.size(); ++i) {
    PortalEntity* portal = portals[i];
    eng::SceneObject* icon = TakeIcon("PortalIcon", root);
    if (icon) {
      if (auto* rect = icon->Get<eng::UiRect>())
        rect->SetAnchoredPosition(Xy(portal->transform().position()) * 100 -
                                  eng::Vec2{102 * icon->transform.localScale.x, 0});
    }
    // A portal is listed even when its icon could not be made, so it can still be warped to;
    // IconAt then falls back on the portal's own position.
    portalDic.emplace_back(portal, icon);
    portalList.emplace_back(portal);
    // The uid follows the order found. FillPortalList sorts portalList afterwards, so a uid is not
    // a position in the warp list.
    portal->initUid(static_cast<int>(i) + PortalEntity::kFirstUid);
  }

  // 10-11: the warp list, the icons, the zoom and the fog.
  if (portalListGrid.Get() && !portalList.empty()) FillPortalList();
  // Zero makes the next UpPos centre a window map on the player instead of keeping the pan of the
  // previous build.
  targetPos = {};
  UpIcon();
  // Now that maxX is known, the same zoom is applied again with the fill step allowed.
  UpZoom(sclRate, false);
  initMask();

  // 12: the portal the player stands at (the last one within reach), else the first.
  targetPortaIndex = 0;
  if (CharacterEntity* player = PlayerCharacter()) {
    const eng::Vec3 at = player->transform().position();
    for (std::size_t i = 0; i < portalList.size(); ++i)
      if (PortalEntity* p = portalList[i].Get(); p && (p->transform().position() - at).Length() <= kNearPortal)
        targetPortaIndex = static_cast<int>(i);
  }
  portaNowIndex = targetPortaIndex;
}

void UI_MiniMap::UpZoom(float v, bool isInit) {
  float lower = kLowestWarpZoom;
  if (!isWarp) {
    v = std::max(v, minScl);
    lower = kLowestZoom;
  }
  v = std::max(v, lower);
  const float next = std::min(v, 1.0f);
  const float old = sclRate;
  sclRate = next;
  // A map narrower than the view zooms in until it fills it.
  if (!isWarp && maxX - kViewWidth / next < 0 && !isInit && next < 1) {
    minScl = next + kZoomStep;
    UpZoom(minScl, false);
    return;
  }
  maxPos = eng::Vec3{maxX - kViewWidth / next, maxY, maxPos.z} * next;
  minPos.y = minY * next;
  // Keeps the middle of the view on the same spot: a pan of 1500 going from zoom 0.4 to 0.5
  // becomes (1500 + 2500) * 1.25 - 2500 = 2500. A zero pan is left alone, as it means "not placed
  // yet".
  if (targetPos != eng::Vec3{} && old > 0) targetPos.x = (targetPos.x + kViewWidth / 2) * next / old - kViewWidth / 2;
  // This makes the marker's x scale positive whichever way the player faces; UpPos, called next,
  // puts the sign back.
  for (eng::UiRect* r : {icons.Get(), mapRoot.Get(), playerIcon.Get(), maskRoot.Get()}) SetUniformScale(r, next);
  UpPos(false);
}

void UI_MiniMap::UpPos(bool) {
  CharacterEntity* player = PlayerCharacter();
  if (!player) {
    LogOnce(kNoPlayer, "the stage has no player; the map stays where it is");
    return;
  }
  const eng::Vec3 p = player->transform().position();
  const float s = sclRate;
  // The pan is in scaled units and puts the player in the middle across: at world x 100 and zoom
  // 0.4 it is 4000 - 2500 = 1500.
  eng::Vec3 pos{(p.x * 100 - kViewWidth / 2 / s) * s, (p.y * 100 - 1000) * s, p.z * 100 * s};
  if (!isMiniMap) {
    // A window map takes the player's place once and then keeps its own pan, which drags and
    // UpWarp change. The corner map skips this and follows the player every frame.
    if (targetPos == eng::Vec3{})
      targetPos = pos;
    else
      pos = targetPos;
    if (!isWarp) {
      // The press sets the start point before the held test reads it, so the first frame of a drag
      // moves nothing.
      if (eng::Pointer::IsPressed()) tochPos = PointerUp();
      if (eng::Pointer::IsHeld()) {
        const eng::Vec3 at = PointerUp();
        // The map moves faster the further out it is: 8.4 units per pixel at zoom 0.4, 6 at zoom
        // 1.
        pos -= (at - tochPos) * ((1 - s) * 4 + 6);
        tochPos = at;
      }
    }
  }
  // Warp mode goes without limits, as UpWarp centres the view between two portals wherever they
  // lie.
  if (!isWarp) {
    // The upper limit wins where the limits cross.
    if (pos.x < minPos.x) pos.x = minPos.x;
    if (pos.x > maxPos.x) pos.x = maxPos.x;
    if (pos.y < minPos.y) pos.y = minPos.y;
    if (pos.y > maxPos.y) pos.y = maxPos.y;
  }
  // The limited value is what is stored, so dragging beyond an edge builds up no distance to drag
  // back.
  targetPos = pos;
  const eng::Vec2 rootAt{-pos.x, -pos.y};
  SetAnchored(mapRoot.Get(), rootAt);
  if (eng::UiRect* marker = playerIcon.Get()) {
    const bool right = player->transform().localScale.x > 0;
    const float shift = (isMiniMap ? kCornerMarkerShift : kWindowMarkerShift) * s;
    // The marker does not take its place from the map root, so the pan is added here. The shift
    // goes against the way the player faces.
    marker->SetAnchoredPosition(eng::Vec2{-pos.x, -pos.y} + Xy(p) * 100 * s + eng::Vec2{right ? -shift : shift, 0});
    eng::Vec3 scale = marker->transform().localScale;
    scale.x = std::fabs(scale.x) * (right ? 1.0f : -1.0f);
    marker->transform().SetLocalScale(scale);
  }
  SetAnchored(icons.Get(), rootAt);
  SetAnchored(maskRoot.Get(), rootAt);
  SetAnchored(backLayer.Get(), {0, -pos.y});
  const LevelSaveData* level = LevelSaveData::body.get();
  const float blakPos = level && level->sceneData ? static_cast<float>(level->sceneData->mapBlakPos) : 0.0f;
  SetAnchored(blackLayer.Get(), {0, -kViewHeight + s * blakPos - pos.y});
}

eng::SceneObject* UI_MiniMap::TakeIcon(const std::string& templateName, eng::UiRect* parent) {
  if (!parent) return nullptr;
  eng::SceneObject* icon = ObjectPool::Instantiate(templateName, sceneObject());
  if (!icon) return nullptr;
  const float scale = isMiniMap ? kCornerIconScale : 1.0f;
  icon->transform.SetLocalScale({scale, scale, scale});
  icon->transform.SetLocalRotation({});
  // The scale is set under the view first, and the move keeps the size on the screen. Under a root
  // directly below the view and scaled to 0.4, a scale of 1 therefore becomes 2.5; callers read
  // that local scale for their offsets.
  icon->transform.SetParent(&parent->transform());
  return icon;
}

void UI_MiniMap::PlaceIcon(eng::SceneObject& icon, const eng::SceneObject& target) const {
  auto* rect = icon.Get<eng::UiRect>();
  if (!rect) return;
  const eng::Vec2 at = Xy(target.transform.position()) * 100;
  const float scale = icon.transform.localScale.x;
  // Chests are told apart by the object's name, so their templates must keep "Chest" in theirs.
  if (icon.name.find("Chest") != std::string::npos)
    rect->SetAnchoredPosition(at - eng::Vec2{187 * scale, isMiniMap ? 122.0f : 150.0f});
  else
    rect->SetAnchoredPosition(at - eng::Vec2{75 * scale, 0});
}

void UI_MiniMap::UpIcon() {
  eng::UiRect* parent = icons.Get();
  if (parent)
    while (parent->transform().childCount() > 0) ObjectPool::Return(parent->transform().GetChild(0)->sceneObject());
  treasuresIconList.clear();
  treasuresEntitieList.clear();
  if (!parent) return;

  eng::Scene::FindAllInto(foundChests_);
  for (ChestEntity* chest : foundChests_) {
    const int rank = chest->treasuresData ? chest->treasuresData->lv : 0;
    // Two ranks share one chest picture: 0 and 1 give 1, 2 and 3 give 2, 4 gives 3. A chest
    // without data counts as rank 0.
    const int n = static_cast<int>(std::ceil((static_cast<float>(rank) + 1) * 0.5f));
    eng::SceneObject* icon = TakeIcon("Chest_" + std::to_string(n) + "_Icon" + (chest->isOpen ? "_Open" : ""), parent);
    if (!icon) continue;
    PlaceIcon(*icon, *chest->sceneObject());
    // Both lists grow together, and only once the icon exists, because OnFrame pairs them by
    // index.
    treasuresIconList.emplace_back(icon);
    treasuresEntitieList.emplace_back(chest->sceneObject());
  }

  eng::Scene::FindAllInto(foundPickups_);
  for (TreasuresEntity* pickup : foundPickups_) {
    const auto& data = pickup->treasuresData;
    if (!pickup->isInit || !data || data->id == TreasuresData::bookID) continue;
    eng::SceneObject* icon = TakeIcon("TreasuresIcon", parent);
    if (!icon) continue;
    if (auto* image = icon->Get<eng::UiImage>())
      image->SetSprite(eng::Assets::Load<eng::Sprite>("Image/Icon/Rank/Rank" + std::to_string(data->lv)));
    if (eng::Transform* child = icon->transform.Find("Icon"))
      if (auto* image = child->sceneObject()->Get<eng::UiImage>()) {
        const auto row = data->data();
        // The sprite is cleared when the item has no row, since a pooled icon may still carry
        // another item's picture.
        image->SetSprite(row ? eng::Assets::Load<eng::Sprite>("Image/Icon/Items/" + row->icon) : nullptr);
      }
    PlaceIcon(*icon, *pickup->sceneObject());
    treasuresIconList.emplace_back(icon);
    treasuresEntitieList.emplace_back(pickup->sceneObject());
  }

  for (const eng::Ref<CharacterEntity>& ref : BattleManager::entityList) {
    CharacterEntity* c = ref.Get();
    // Boss icons join neither list, so they are placed once here and stay put until the next
    // UpIcon.
    if (!c || !c->isFrozen || c->eid > 99) continue;
    eng::SceneObject* icon = TakeIcon("BossIcon", parent);
    if (!icon) continue;
    const eng::Vec3 at = c->transform().position();
    if (auto* rect = icon->Get<eng::UiRect>())
      rect->SetAnchoredPosition(eng::Vec2{at.x * 100, (at.y - 1) * 100} -
                                eng::Vec2{100 * icon->transform.localScale.x, 0});
  }
  upTimeCount = kIconFollowSec;
}

void UI_MiniMap::OnFrame() {
  UpMask();
  if (!isMiniMap) {
    if (isWarp) UpWarp();
    if (eng::Touches::Count() == 2) {
      const eng::Touch a = *eng::Touches::Get(0), b = *eng::Touches::Get(1);
      const float d = (a.position - b.position).Length();
      // The first frame of a pinch only records the distance, so the zoom does not jump. After
      // that, going from 300 to 350 pixels adds 0.05.
      if (zoom_last == -1) zoom_last = d;
      UpZoom(sclRate + (d - zoom_last) * kPinchRate, false);
      zoom_last = d;
    } else {
      zoom_last = -1;
    }
    // The rebuild keeps the mode but returns zoom and pan to their starting values.
    if (GameInput::GetKey(GameInput::shotKey())) initMap(isWarp);
  }
  if (upTimeCount > 0) {
    for (std::size_t i = 0; i < treasuresIconList.size() && i < treasuresEntitieList.size(); ++i) {
      eng::SceneObject* icon = treasuresIconList[i].Get();
      const eng::SceneObject* target = treasuresEntitieList[i].Get();
      if (icon && target) PlaceIcon(*icon, *target);
    }
    upTimeCount -= eng::Clock::frameDelta;
  }
  // Comes last so that the pan UpWarp has set and any new zoom show in the same frame.
  UpPos(false);
}
