/*
 * Takes a window through one opening with two flags. `init` clears both, the end of the show
 * animation sets `isShow`, `Close` swaps it for `isClosing_`, and `FinishClose` clears that and
 * hands the object to UIManager. The animation and click callbacks hold a Ref, so one that fires
 * after the window is gone does nothing.
 */
#include "game/ui/window_base.hpp"

#include "engine/core/scene_object.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/ui/ui_anime_manager.hpp"
#include "game/ui/ui_event_listener.hpp"
#include "game/ui/ui_manager.hpp"

void WindowBase::init() {
  isShow = false;
  isClosing_ = false;
  eng::SceneObject* self = sceneObject();
  eng::Ref<WindowBase> ref(this);
  UIAnimeManager::Play(showName, self, [ref] {
    if (WindowBase* w = ref.Get()) w->isShow = true;
  });

  eng::Transform* btn = self->transform.Find("CloseBtn");
  eng::SceneObject* button = btn ? btn->sceneObject() : nullptr;
  if (!button) {
    // A pooled window keeps the close button it made at its first opening.
    eng::SceneObject* kept = closeBtnItem_.Get();
    if (kept && kept->parent() == self) {
      button = kept;
    } else {
      button = ObjectPool::Instantiate("CloseBtnItem", self);
      closeBtnItem_ = button;
    }
  }
  if (UIEventListener* listener = UIEventListener::Get(button)) {
    listener->onClick = [ref] {
      if (WindowBase* w = ref.Get()) w->Destroy();
    };
  }
}

void WindowBase::Destroy() { Close(); }

void WindowBase::Close() {
  eng::SceneObject* self = sceneObject();
  if (!self || !self->IsActiveInTree() || !isShow) return;
  isShow = false;
  isClosing_ = true;
  if (isPlayCloseAduio) AudioManager::PlayEffect("界面关闭", false, 1);
  if (hideName.empty()) {
    FinishClose();
    return;
  }
  eng::Ref<WindowBase> ref(this);
  UIAnimeManager::Play(hideName, self, [ref] {
    if (WindowBase* w = ref.Get()) w->FinishClose();
  });
}

void WindowBase::FinishClose() {
  // A hide animation that ends after `init` has set the window up again finds the flag false and
  // closes nothing.
  if (!isClosing_) return;
  isClosing_ = false;
  // Taken out first: the action belongs to this closing only, and may open the window again.
  std::function<void()> action = std::move(destroyAction);
  destroyAction = nullptr;
  if (action) action();
  // Comes last: with `isDestroy` set the object is destroyed rather than pooled, so nothing may
  // touch the window afterwards.
  UIManager::DestroyWindow(sceneObject(), !isDestroy);
}
