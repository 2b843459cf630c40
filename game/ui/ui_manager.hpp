#pragma once
#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.hpp"
#include "game/ui/window_base.hpp"
#include "game/ui/window_table.hpp"

namespace eng {
class SceneObject;
class UiRect;
}  // namespace eng

/// The UI layers, bottom to top. Each has a band of canvas sorting orders 3000 wide.
enum class UILayers {
  BOTTOM_LAYER = 0,
  NORMALE_LAYER = 1,
  WINDOW_LAYER = 2,
  FLOAT_LAYER = 3,
  AFTER_LAYER = 4,
  LAST_LAYER = 5
};

/// The window manager of every scene: the root canvas, the table of open windows, the six
/// layers with their sorting orders, the floating-tip queue and the keys that close the last
/// window, open the pause window and open the map. Windows open only through `AddWindow` and
/// close through their own `Close`, which hands them back to `DestroyWindow`; other UI objects
/// are put on a layer with `Add`. The game manager calls `Update` first in every frame. The
/// state is process-wide; `init` binds it to a scene. Main thread only.
///
/// Sounder than the window manager it follows in two ways: `windowCount` never goes below zero
/// (windows closing after `Clear` would otherwise make a later window count as none), and the
/// layer records hold Refs, dropping objects that are gone.
class UIManager {
 public:
  static constexpr int beginLayer = 10000;
  static constexpr int intervalLayer = 3000;
  static constexpr int spaceLayer = 10;
  static constexpr int BOTTOM_LAYER = beginLayer;
  static constexpr int NORMALE_LAYER = beginLayer + intervalLayer;
  static constexpr int WINDOW_LAYER = beginLayer + intervalLayer * 2;
  static constexpr int FLOAT_LAYER = beginLayer + intervalLayer * 3;
  static constexpr int AFTER_LAYER = beginLayer + intervalLayer * 4;
  static constexpr int LAST_LAYER = beginLayer + intervalLayer * 5;
  /// A tip must have risen this far in the tip plane before the next one starts.
  static constexpr float kFloatTipSpacing = 115;

  /// Windows opened minus windows closed (never below zero). Other code takes a count above
  /// zero to mean a window is open. Recounted by `init`, zeroed by `Clear`.
  static inline int windowCount = 0;
  /// Calls of `init` (start-up tests).
  static inline int initCount = 0;
  /// Open windows by the name they were opened under.
  static inline WindowTable windows;
  /// The plane that parents floating tips; made by `init`.
  static inline eng::Ref<eng::SceneObject> floatTipspPrent;
  /// Floating-tip messages waiting, first in first out; they survive scene changes.
  static inline std::deque<std::string> tipsList;
  /// Floating tips on screen, in the order shown.
  static inline std::vector<eng::Ref<eng::SceneObject>> floatList;

  /// The rect of the scene object "Canvas" (the root canvas), looked up again once the cached
  /// one is gone; null when the scene has none.
  static eng::UiRect* canvas();

  /// Opens the window whose template and class are named `name` on `layer`, or returns the one
  /// open under that name (then nothing else happens; an open window of another type gives
  /// null). The window's `init` runs before it is registered and counted; a window that needs
  /// arguments gets them from its own set-up, called by the opener right after. With `isAudio`
  /// "界面弹出" plays. Null when the template cannot be made (logged by the pool).
  template <class T>
  static T* AddWindow(const std::string& name, UILayers layer, bool isAudio = true) {
    WindowBase* w = OpenWindow(name, layer, isAudio);
    return w ? dynamic_cast<T*>(w) : nullptr;
  }
  /// Places a UI object from the pool on a layer, not registered or counted as a window.
  static eng::SceneObject* Add(const std::string& name, UILayers layer);
  /// The last step of closing a window (WindowBase::Close): takes it off its layer, uncounts
  /// and unregisters it, and gives it back to the pool (`isReturn`) or destroys it; when no
  /// window is left, the touch controls go back to the battle buttons unless hidden.
  static void DestroyWindow(eng::SceneObject* obj, bool isReturn);
  /// Closes the last window unless it refuses key closing (`isRightClose`, overridden by
  /// `isApply`) or is still animating; an entry whose window is gone is dropped instead.
  static void CloseLastWindow(bool isApply);
  /// Some registered window is exactly of type T (an entry whose object died still counts).
  template <class T>
  static bool isWindowShow() {
    for (const WindowTable::Entry& e : windows.Entries())
      if (e.type == typeid(T)) return true;
    return false;
  }

  /// Queues a floating tip; `Update` shows it once the tips on screen have risen.
  static void FloatTips(const std::string& msg);
  /// Shows one floating tip now.
  static void ShowFloatTips(const std::string& msg);

  /// Per frame, from the game manager: the floating-tip queue, then (unless a message box is
  /// open) the cancel key, the pause, Escape and map keys, and the pause on gamepad loss.
  static void Update();
  /// The pause, Escape and map keys (called by Update).
  static void KeyDownUI();
  /// Those keys act: not on the title, nor while a message box or the settings are open, nor
  /// once the game is over. The corner map's tap opens the map only when they do.
  static bool MapKeysAllowed();
  /// Binds the manager to the scene's canvas at each scene start: scaler, window count of the
  /// scene, empty window table and layer lists, a new floating-tip plane.
  static void init();
  /// The root canvas's scaler and the floating-tip plane take the screen's size (init, and
  /// after the settings change the window size).
  static void FitScreen();
  /// Forgets the open windows (a scene change starts); windows shown are not closed.
  static void Clear();

  /// Gives `obj` a canvas sorting on `layer`, `upLayer` × 10 above the layer's next free order,
  /// and records it on the layer (its first layer stays its recorded one).
  static void SetPlaneLayer(eng::SceneObject* obj, UILayers layer, int upLayer);
  /// The layer's base sorting order; 10000 for a value outside the layers.
  static int GetLayerOrder(UILayers layer);
  /// The objects on a layer (those gone are dropped first).
  static std::vector<eng::Ref<eng::SceneObject>>& GetLayerList(UILayers layer);
  /// The next free sorting order of a layer: one above the highest canvas on or under its
  /// objects (inactive ones included), else the layer's base.
  static int GetLayersOrderNum(UILayers layer);
  /// The layer `obj` was first placed on; false when it was never placed.
  static bool GetRecordedLayer(const eng::SceneObject* obj, UILayers& layer);

  /// Back to the start state (ResetGameState).
  static void ResetForTests();

 private:
  static WindowBase* OpenWindow(const std::string& name, UILayers layer, bool isAudio);
  static void OpenPauseWindow();
};
