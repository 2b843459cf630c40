#include "game/ui/ui_slide.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/sundries.hpp"
#include "game/ui/ui_event_listener.hpp"

namespace {

constexpr float kMinHandle = 50;
// Smaller pointer moves add up until they pass this many pixels.
constexpr float kDragSlop = 2;

float Height(const eng::UiRect* rect) {
  const float h = rect ? rect->height() : 0;
  return std::isfinite(h) ? std::max(h, 0.0f) : 0;
}

}  // namespace

void UI_Slide::init(eng::UiRect* _target) {
  target = _target;
  isHold = false;
  maxL = 0;
  maxDeep = 0;
  if (!_target) return;
  eng::SceneObject* parent = _target->sceneObject()->parent();
  const float v = Height(parent ? parent->Get<eng::UiRect>() : nullptr);
  const float c = Height(_target);
  // A content no taller than its view (or of no height) fills the track.
  const float ratio = c > v ? v / c : 1;
  maxDeep = std::max(c - v, 0.0f);
  const float t = Height(sceneObject()->Get<eng::UiRect>());
  const float handle = std::max(ratio * t, kMinHandle);
  // A track shorter than the smallest handle leaves no travel.
  maxL = std::max(t - handle, 0.0f);
  eng::UiRect* bar = siledBar.Get();
  if (!bar) return;
  Sundries::SetRectTransformSize(bar, {bar->sizeDelta().x, handle});
  eng::Ref<UI_Slide> self(this);
  if (UIEventListener* listener = UIEventListener::Get(bar->sceneObject())) {
    listener->onDown = [self] {
      if (UI_Slide* s = self.Get()) {
        s->startPos = eng::Pointer::position();
        s->isHold = true;
      }
    };
    listener->onUp = [self] {
      if (UI_Slide* s = self.Get()) s->isHold = false;
    };
  }
  bar->SetAnchoredPosition({bar->anchoredPosition().x, 0});
}

void UI_Slide::OnFrame() {
  if (!target.Get() || !siledBar.Get() || !isActive()) return;
  // A release the handle did not hear (it was hidden meanwhile) ends the drag too.
  if (isHold && !eng::Pointer::IsHeld()) isHold = false;
  if (isHold)
    Drag();
  else
    Follow();
}

void UI_Slide::Drag() {
  const eng::Vec2 p = eng::Pointer::position();
  // Screen pixels grow downwards; the handle's y grows upwards.
  const float down = p.y - startPos.y;
  if (std::fabs(down) <= kDragSlop) return;
  eng::UiRect* bar = siledBar.Get();
  // On an overlay a world unit is a screen pixel: the track's scale (the canvas's, a window's
  // fit to the screen) turns the pointer's pixels into the handle's units.
  const eng::Transform* track = bar->transform().parent();
  const float scale = track ? std::fabs(track->lossyScale().y) : 1;
  const float units = scale > 0 && std::isfinite(scale) ? down / scale : down;
  const float f = std::clamp(bar->anchoredPosition().y - units, -maxL, 0.0f);
  bar->SetAnchoredPosition({bar->anchoredPosition().x, f});
  startPos = p;
  eng::UiRect* content = target.Get();
  content->SetAnchoredPosition({content->anchoredPosition().x, -f / maxL * maxDeep});
}

void UI_Slide::Follow() {
  eng::UiRect* bar = siledBar.Get();
  const float k = target.Get()->anchoredPosition().y / maxDeep * maxL;
  bar->SetAnchoredPosition({bar->anchoredPosition().x, k < 0 ? 0 : std::max(-k, -maxL)});
}
