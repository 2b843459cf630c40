/*
 * Opens, stacks and closes the UI windows, shows floating tips and handles the menu keys.
 * OpenWindow takes an object from the pool, places it on a layer and enters it in both windowCount
 * and the windows table; DestroyWindow undoes this. Sorting orders come from the canvases already
 * on a layer, so a new object lands above them. Update releases queued tips and then reads the
 * keys. The state is static: init must run for a new scene to recount its windows and make the tip
 * plane.
 */
#include "game/ui/ui_manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeindex>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/framework/ui_processing.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/windows/ui_game_input.hpp"
#include "game/windows/ui_item_contrast.hpp"
#include "game/windows/ui_map.hpp"
#include "game/windows/ui_seting.hpp"
#include "game/windows/ui_tips_window.hpp"

namespace {

constexpr std::size_t kLayerCount = 6;

struct LayerRecord {
  eng::Ref<eng::SceneObject> object;
  UILayers layer = UILayers::BOTTOM_LAYER;
};

// Held as a weak reference: canvas() searches by name again once the object is gone, for instance
// after a scene change.
eng::Ref<eng::UiRect> cachedCanvas;
std::array<std::vector<eng::Ref<eng::SceneObject>>, kLayerCount> layerUIDic;
// The layer each object was first placed on; records of objects that are gone are dropped.
std::vector<LayerRecord> layerDic;

// Returns kLayerCount as the mark for a value outside the layers: both -1 and 6 give 6.
std::size_t LayerIndex(UILayers layer) {
  const int i = static_cast<int>(layer);
  return i >= 0 && i < static_cast<int>(kLayerCount) ? static_cast<std::size_t>(i) : kLayerCount;
}

void PruneDead(std::vector<eng::Ref<eng::SceneObject>>& list) {
  std::erase_if(list, [](const eng::Ref<eng::SceneObject>& r) { return !r.IsAlive(); });
}

void PruneRecords() {
  std::erase_if(layerDic, [](const LayerRecord& r) { return !r.object.IsAlive(); });
}

// The floor matters because Clear sets the count to 0 without destroying windows; closing one
// afterwards would otherwise make it negative.
void DropOneCount() { UIManager::windowCount = std::max(0, UIManager::windowCount - 1); }

// A scale a hair off 1 (left by animations) snaps back to exactly 1.
void SnapScales(eng::SceneObject& obj) {
  obj.Walk([](eng::SceneObject& o) {
    const float x = o.transform.localScale.x;
    // The x scale decides for all three axes: 0.9995 and 1.00005 become 1, while 1.001 stays.
    if ((x > 0.999f && x < 1.0f) || (x > 1.0f && x < 1.0001f)) o.transform.SetLocalScale({1, 1, 1});
  });
}

}  // namespace

eng::UiRect* UIManager::canvas() {
  if (!cachedCanvas.IsAlive()) {
    eng::SceneObject* o = eng::Scene::FindByName("Canvas");
    cachedCanvas = o ? o->Get<eng::UiRect>() : nullptr;
  }
  return cachedCanvas.Get();
}

WindowBase* UIManager::OpenWindow(const std::string& name, UILayers layer, bool isAudio) {
  if (const WindowTable::Entry* open = windows.Find(name)) {
    // A live window is returned as it stands: it is not initialised, raised, counted or announced
    // by a sound again.
    if (WindowBase* w = open->window.Get()) return w;
    // Its object died without closing: it no longer counts.
    DropOneCount();
  }
  eng::UiRect* root = canvas();
  if (!root) {
    eng::LogError("UIManager: the scene has no \"Canvas\" to open \"" + name + "\" on");
    return nullptr;
  }
  eng::SceneObject* obj = ObjectPool::Instantiate(name, root->sceneObject());
  if (!obj) return nullptr;
  obj->transform.SetLocalScale({1, 1, 1});
  SnapScales(*obj);
  // DestroyWindow makes the opposite change, back to type 0, when the last counted window closes.
  if (UI_GameInput* panel = UI_GameInput::instance(); panel && panel->lastType == 0) panel->ChangeType(1);
  // DestroyWindow removes the table entry by the object's name, so the name must match the key
  // without the clone suffix.
  obj->name = WithoutClone(obj->name);
  obj->SetActive(true);
  // Checked before the count, the layer lists and the table are touched, so a template without a
  // window leaves no trace in them.
  WindowBase* window = obj->Get<WindowBase>();
  if (!window) {
    eng::LogError("UIManager: the template \"" + name + "\" has no window component");
    eng::DestroyNow(obj);
    return nullptr;
  }
  window->init();
  SetPlaneLayer(obj, layer, 0);
  ++windowCount;
  // typeid of the dereferenced pointer records the concrete window class rather than WindowBase.
  windows.Set(name, window, typeid(*window));
  if (isAudio) AudioManager::PlayEffect("界面弹出", false, 1);
  return window;
}

// Places a plain object on a layer. It enters neither windowCount nor the windows table, so
// CloseLastWindow does not reach it.
eng::SceneObject* UIManager::Add(const std::string& name, UILayers layer) {
  eng::UiRect* root = canvas();
  if (!root) {
    eng::LogError("UIManager: the scene has no \"Canvas\" to place \"" + name + "\" on");
    return nullptr;
  }
  eng::SceneObject* obj = ObjectPool::Instantiate(name, root->sceneObject());
  if (!obj) return nullptr;
  obj->SetActive(true);
  obj->transform.SetLocalScale({1, 1, 1});
  obj->transform.SetLocalPosition({});
  SetPlaneLayer(obj, layer, 0);
  return obj;
}

void UIManager::DestroyWindow(eng::SceneObject* obj, bool isReturn) {
  if (!obj) return;
  UILayers layer;
  // The object must leave its layer list here: one returned to the pool can stay alive, so pruning
  // would not drop it and its canvases would keep raising the layer's next order.
  if (GetRecordedLayer(obj, layer))
    std::erase_if(GetLayerList(layer), [obj](const eng::Ref<eng::SceneObject>& r) { return r.Get() == obj; });
  DropOneCount();
  // Done while the object still exists, since its name is the key.
  windows.Remove(obj->name);
  if (isReturn)
    ObjectPool::Return(obj);
  else
    eng::DestroyNow(obj);
  PruneRecords();
  if (windowCount <= 0)
    if (UI_GameInput* panel = UI_GameInput::instance(); panel && panel->lastType != -1) panel->ChangeType(0);
}

// Closes the newest window in the table. Both conditions are needed, because init counts windows
// already active in the scene but leaves the table empty, so the count can be positive with
// nothing to close here.
void UIManager::CloseLastWindow(bool isApply) {
  if (windowCount <= 0 || windows.Empty()) return;
  const WindowTable::Entry* last = windows.Last();
  WindowBase* w = last->window.Get();
  // A window that died by itself only loses its count and record; this call closes no other window
  // in its place.
  if (!w) {
    DropOneCount();
    windows.Remove(last->name);
    return;
  }
  // isApply overrides a window's refusal to be closed this way; the key handlers pass false and so
  // respect it.
  if (!w->isRightClose && !isApply) return;
  if (w->isShow) {
    w->Destroy();
    GameInput::keyState[GameInput::cancelKey().at(0)] = GameInput::kSwallowed;
  }
}

// Only queues the text; Update shows it when there is room.
void UIManager::FloatTips(const std::string& msg) { tipsList.push_back(msg); }

void UIManager::ShowFloatTips(const std::string& msg) {
  eng::SceneObject* tip = ObjectPool::Instantiate("FloatTipsItem", floatTipspPrent.Get());
  if (!tip) return;
  tip->transform.SetLocalScale({1, 1, 1});
  // A pooled tip starts from the bottom again, or the queue would take it as risen already.
  tip->transform.SetLocalPosition({});
  UIProcessing::SetText(tip, "Text", msg);
  eng::Ref<eng::SceneObject> ref(tip);
  // Listed before the animation starts, so the end callback finds the tip to take out. The
  // callback holds a reference instead of a pointer because the tip may be destroyed while the
  // animation runs.
  floatList.push_back(ref);
  UIAnimeManager::Play("FloatIn", tip, [ref] {
    eng::SceneObject* t = ref.Get();
    if (!t) return;
    std::erase_if(floatList, [t](const eng::Ref<eng::SceneObject>& r) { return r.Get() == t; });
    ObjectPool::Return(t);
  });
}

void UIManager::Update() {
  // Comes before the key checks, so queued tips go on appearing while the tips window blocks the
  // keys. At most one is released per call, and a tip still below kFloatTipSpacing holds the next
  // one back so that they do not overlap.
  if (!tipsList.empty()) {
    bool risen = true;
    for (std::size_t i = 0; i < floatList.size(); ++i) {
      eng::SceneObject* tip = floatList[i].Get();
      if (!tip) {
        floatList.erase(floatList.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      if (tip->transform.localPosition.y < kFloatTipSpacing) {
        risen = false;
        break;
      }
    }
    if (risen) {
      std::string msg = std::move(tipsList.front());
      tipsList.pop_front();
      ShowFloatTips(msg);
    }
  }
  // No keys until the scene's start-up has made the virtual keys.
  if (UI_TipsWindow::isShow || GameInput::keyState.empty()) return;
  if (GameInput::GetKeyDown(GameInput::cancelKey()) && windowCount > 0 && !windows.Empty()) {
    CloseLastWindow(false);
    GameInput::SetESC();
  }
  KeyDownUI();
  // In pad mode, losing the pad during a battle opens the pause window. An empty name list also
  // counts as no pad. The windowCount test keeps this from repeating while a window is open.
  if (GameInput::isJoycon() && windowCount <= 0) {
    GameManager* gm = GameManager::instance();
    const auto& names = eng::Pads::Names();
    const bool noPad = std::all_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
    if (gm && gm->managerType == GameManager::ManagerType::Battle && noPad) OpenPauseWindow();
  }
}

bool UIManager::MapKeysAllowed() {
  // Without a game manager the login test is passed over, and the other three conditions still
  // apply.
  GameManager* gm = GameManager::instance();
  return !(gm && gm->managerType == GameManager::ManagerType::login) && !UI_TipsWindow::isShow &&
         !UI_Seting::KeysTaken() && GameManager::gameState != GameState::gameOver;
}

void UIManager::KeyDownUI() {
  if (!MapKeysAllowed()) return;
  const bool escape = eng::Keys::IsDown(eng::KeyCode::Escape);
  // Escape both opens the pause window and closes the last window; the pause key only opens, and
  // does nothing more than SetESC while a window is counted.
  if (escape || GameInput::GetKeyDown(GameInput::pauseKey())) {
    if (windowCount <= 0)
      OpenPauseWindow();
    else if (escape)
      CloseLastWindow(false);
    GameInput::SetESC();
  }
  if (GameInput::GetKeyDown(GameInput::mapKey())) {
    // The key toggles the map. When the map is not showing, the last window is asked to close
    // first; it may refuse through isRightClose, and the map then opens all the same.
    if (isWindowShow<UI_Map>()) {
      CloseLastWindow(false);
    } else {
      CloseLastWindow(false);
      if (UI_Map* map = AddWindow<UI_Map>("UI_Map", UILayers::WINDOW_LAYER, true)) map->initMap(false);
    }
  }
}

void UIManager::OpenPauseWindow() {
  if (UI_ItemContrast* pause = AddWindow<UI_ItemContrast>("UI_ItemContrast", UILayers::WINDOW_LAYER, true))
    pause->init(nullptr, -1, false);
}

void UIManager::init() {
  ++initCount;
  eng::UiRect* root = canvas();
  FitScreen();
  windowCount = 0;
  // Windows already active in the scene count as open, although the table cleared below has no
  // entry for them.
  for (WindowBase* w : eng::Scene::FindAll<WindowBase>())
    if (w->IsActiveAndEnabled()) ++windowCount;
  windows.Clear();
  for (auto& list : layerUIDic) list.clear();
  PruneRecords();
  // Without a canvas the counts and lists are still reset, but no tip plane is made.
  if (!root) return;
  eng::SceneObject* plane = eng::SceneObject::Create("FloatTipspPrent", root->sceneObject());
  plane->transform.SetLocalPosition({});
  plane->transform.SetLocalScale({1, 1, 1});
  auto* rect = plane->Add<eng::UiRect>();
  rect->SetSize({static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())});
  SetPlaneLayer(plane, UILayers::FLOAT_LAYER, 0);
  floatTipspPrent = plane;
}

void UIManager::FitScreen() {
  const eng::Vec2 screen{static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
  eng::UiRect* root = canvas();
  if (eng::Canvas* c = root ? root->sceneObject()->Get<eng::Canvas>() : nullptr) c->referenceResolution = screen;
  // On init's first call the plane does not exist yet, so init sizes the one it makes itself;
  // later calls resize it here.
  if (eng::SceneObject* plane = floatTipspPrent.Get())
    if (auto* rect = plane->Get<eng::UiRect>()) rect->SetSize(screen);
}

// Only forgets the windows; their objects are neither closed nor destroyed.
void UIManager::Clear() {
  windowCount = 0;
  windows.Clear();
}

void UIManager::SetPlaneLayer(eng::SceneObject* obj, UILayers layer, int upLayer) {
  if (!obj) return;
  // Computed before a new object joins the list, so its own canvases do not count. With a highest
  // order of 205 on the layer and upLayer 2, the result is 206 + 2 * spaceLayer.
  const int order = GetLayersOrderNum(layer) + upLayer * spaceLayer;
  auto* c = obj->Get<eng::Canvas>();
  if (!c) c = obj->Add<eng::Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = order;
  auto& list = GetLayerList(layer);
  if (std::none_of(list.begin(), list.end(), [obj](const eng::Ref<eng::SceneObject>& r) { return r.Get() == obj; }))
    list.emplace_back(obj);
  PruneRecords();
  UILayers known;
  if (!GetRecordedLayer(obj, known)) layerDic.push_back({eng::Ref<eng::SceneObject>(obj), layer});
}

int UIManager::GetLayerOrder(UILayers layer) {
  switch (layer) {
    case UILayers::BOTTOM_LAYER: return BOTTOM_LAYER;
    case UILayers::NORMALE_LAYER: return NORMALE_LAYER;
    case UILayers::WINDOW_LAYER: return WINDOW_LAYER;
    case UILayers::FLOAT_LAYER: return FLOAT_LAYER;
    case UILayers::AFTER_LAYER: return AFTER_LAYER;
    case UILayers::LAST_LAYER: return LAST_LAYER;
  }
  return beginLayer;
}

std::vector<eng::Ref<eng::SceneObject>>& UIManager::GetLayerList(UILayers layer) {
  // A value outside the layers shares the bottom list, as its base order is the bottom's too.
  const std::size_t i = LayerIndex(layer);
  auto& list = layerUIDic[i < kLayerCount ? i : 0];
  PruneDead(list);
  return list;
}

// Gives the first free order above everything on the layer. Canvases nested inside the listed
// objects count too, so a new window also covers the inner parts of earlier ones: orders 100 and
// 103 give 104. The any flag, rather than highest being 0, marks an empty layer, which gets its
// base order.
int UIManager::GetLayersOrderNum(UILayers layer) {
  bool any = false;
  int highest = 0;
  for (const auto& ref : GetLayerList(layer)) {
    eng::SceneObject* o = ref.Get();
    if (!o) continue;
    for (eng::Canvas* c : o->GetAllInChildren<eng::Canvas>(true)) {
      if (!any || c->sortingOrder > highest) highest = c->sortingOrder;
      any = true;
    }
  }
  return any ? highest + 1 : GetLayerOrder(layer);
}

// A null obj must not match, since the reference of a dead record also yields null. When nothing
// is found, layer is left unwritten, so callers read it only after true.
bool UIManager::GetRecordedLayer(const eng::SceneObject* obj, UILayers& layer) {
  for (const LayerRecord& r : layerDic)
    if (r.object.Get() == obj && obj) {
      layer = r.layer;
      return true;
    }
  return false;
}

void UIManager::ResetForTests() {
  Clear();
  initCount = 0;
  cachedCanvas = nullptr;
  floatTipspPrent = nullptr;
  tipsList.clear();
  floatList.clear();
  for (auto& list : layerUIDic) list.clear();
  layerDic.clear();
}
