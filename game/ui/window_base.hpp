#pragma once
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

/// The base of every window. `UIManager::AddWindow` takes the window's object from the pool (or
/// makes it), calls `init` and registers it; the window then plays its show animation, becomes
/// closable (`isShow`), and is closed by `Destroy` (its close button, the cancel key through
/// `UIManager::CloseLastWindow`, or its own logic), which ends in `Close`: the hide animation,
/// `destroyAction`, and the hand-back to `UIManager::DestroyWindow` (pool or destroy). A pooled
/// window object is set up again by `init` at its next opening, so subclasses reset their own
/// state there. Main thread only.
class WindowBase : public eng::Component {
 public:
  // Set on the template.
  /// UI animation array played when the window opens; "" shows it closable at once.
  std::string showName = "Window_Show";
  /// UI animation array played when the window closes; "" hands it back within `Close`.
  std::string hideName = "Window_Hide";
  /// The closed window is destroyed; otherwise it goes back to the object pool.
  bool isDestroy = false;
  /// Play "界面关闭" when closing.
  bool isPlayCloseAduio = true;
  /// The keys (cancel, Escape, map) may close it through CloseLastWindow without force.
  bool isRightClose = true;

  /// True from the end of the show animation until closing starts.
  bool isShow = false;
  /// Runs once when the window has finished closing, just before it is handed back; the
  /// opener sets it after AddWindow and it is cleared by the hand-back.
  std::function<void()> destroyAction;

  /// Set-up at each opening: starts the show animation and wires the close button (the direct
  /// child "CloseBtn", else a "CloseBtnItem" from the pool, made at the first opening and kept
  /// for the later ones). Subclasses override it with their own set-up and call this version.
  virtual void init();
  /// The request to close. Subclasses undo their own effects first, then call this version,
  /// which calls Close.
  virtual void Destroy();
  /// Closes the window: refused while it is inactive or not yet shown (so during its show
  /// animation, and a second request during its hide animation does nothing).
  void Close();

  /// The window has started closing and is not handed back yet.
  bool IsClosing() const { return isClosing_; }
  /// The close button this window made for itself (none when its template has "CloseBtn").
  eng::SceneObject* closeBtnItem() const { return closeBtnItem_.Get(); }

 private:
  void FinishClose();

  bool isClosing_ = false;
  eng::Ref<eng::SceneObject> closeBtnItem_;
};
