/*
 * Turns the canvas's pointer events into calls of replaceable action slots. Each handler passes
 * its slots to Run, which skips an empty one and otherwise calls a copy. Get supplies the listener
 * that a window fills in, adding and initialising a button when the object has none, and init
 * empties the plain slots for a new use.
 */
#include "game/ui/ui_event_listener.hpp"

#include <cstring>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/ui/button_pro.hpp"

namespace {

// A copy runs, so an action may replace its own slot (or destroy the listener) while it runs.
void Run(const UIEventListener::Action& slot) {
  if (!slot) return;
  UIEventListener::Action run = slot;
  run();
}

}  // namespace

bool UIEventListener::IsRight(const eng::PointerEvent& e) {
  return std::strcmp(eng::PointerButtonName(e.button), "Right") == 0;
}

UIEventListener* UIEventListener::Get(eng::SceneObject* obj) {
  if (!obj) return nullptr;
  if (auto* listener = obj->Get<UIEventListener>()) return listener;
  // The engine has no button component of its own to remove, so a ButtonPro is simply added.
  auto* button = obj->Add<ButtonPro>();
  button->init(false);
  button->isDown = false;
  return button;
}

UIEventListener* UIEventListener::Get(eng::Transform* node) { return node ? Get(node->sceneObject()) : nullptr; }

void UIEventListener::init() {
  isDown = false;
  onClick = nullptr;
  onRClick = nullptr;
  onDown = nullptr;
  onEnter = nullptr;
  onExit = nullptr;
  onUp = nullptr;
}

void UIEventListener::Release() {
  isDown = false;
  // isDown is cleared first because this listener may be gone once Remove returns.
  if (eng::SceneObject* o = sceneObject()) o->Remove(this);
}

// Leaves onClickAnime out, unlike OnPointerClick, whereas _onEnter below runs both of its slots.
void UIEventListener::_onClick() { Run(onClick); }

void UIEventListener::_onEnter() {
  Run(onEnter);
  Run(onEnterAnime);
}

void UIEventListener::_onExit() { Run(onExit); }

void UIEventListener::OnPointerClick(const eng::PointerEvent& e) {
  if (IsRight(e)) {
    Run(onRClick);
    return;
  }
  Run(onClick);
  Run(onClickAnime);
}

void UIEventListener::OnPointerDown(const eng::PointerEvent& e) {
  Run(onDown);
  // A right press stops here: OnPointerUp returns early for that button, so isDown set now would
  // stay true after the release.
  if (IsRight(e)) return;
  Run(onDownAnime);
  isDown = true;
}

void UIEventListener::OnPointerEnter(const eng::PointerEvent&) {
  Run(onEnter);
  Run(onEnterAnime);
}

void UIEventListener::OnPointerExit(const eng::PointerEvent&) {
  Run(onExit);
  Run(onExitAnime);
}

void UIEventListener::OnPointerUp(const eng::PointerEvent& e) {
  if (IsRight(e)) return;
  Run(onUp);
  Run(onUpAnime);
  isDown = false;
}
