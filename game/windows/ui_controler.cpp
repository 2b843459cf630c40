/*
 * Turns one finger's drag around the stick's centre into presses of the move keys. The callbacks
 * on "Back" only set flags, and UpdateFunc does the rest each frame: it lifts last frame's key,
 * finds the finger, moves the knob and presses the key of the finger's sector. pressedDir is what
 * Release has to undo, while lastDir outlives it to tell a first press from a hold.
 */
#include "game/windows/ui_controler.hpp"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/framework/game_input.hpp"
#include "game/ui/ui_event_listener.hpp"

namespace {

constexpr float kDegrees = 57.29577951308232f;

// A touch's screen point with the origin at the bottom left, y up.
eng::Vec2 Up(eng::Vec2 down) { return {down.x, static_cast<float>(eng::Screen::height()) - down.y}; }

// An entry outside the binding gives None, which Release and UpdateFunc take as no key to touch.
eng::KeyCode MoveCode(int entry) {
  const GameInput::KeyArray& move = GameInput::moveKey();
  return entry >= 0 && entry < static_cast<int>(move.size()) ? move[static_cast<std::size_t>(entry)]
                                                             : eng::KeyCode::None;
}

}  // namespace

int UI_Controler::Sector(float angle) {
  if (angle > 50 && angle < 130) return 3;
  if (angle >= 130 && angle <= 230) return 0;
  if (angle > 230 && angle <= 310) return 1;
  return 2;
}

void UI_Controler::OnFirstFrame() {
  if (eng::Transform* back = transform().Find("Back")) {
    UIEventListener* listener = UIEventListener::Get(back->sceneObject());
    const eng::Ref<UI_Controler> self(this);
    listener->onDown = [self] {
      if (UI_Controler* s = self.Get()) {
        s->lastDir = -1;
        s->touchIndex = -1;
        s->isDown = true;
      }
    };
    listener->onUp = [self] {
      if (UI_Controler* s = self.Get()) s->isDown = false;
    };
  }
  OnUpdateFunc(true);
}

void UI_Controler::Release() {
  if (pressedDir == -1) return;
  if (const eng::KeyCode code = MoveCode(pressedDir); code != eng::KeyCode::None) GameInput::SetKeyUp(code, true);
  pressedDir = -1;
}

void UI_Controler::OnDisabled() {
  MonoUpdateBase::OnDisabled();
  Release();
  isDown = false;
  if (eng::UiRect* knob = controler.Get()) knob->SetAnchoredPosition({0, 0});
}

void UI_Controler::UpdateFunc() {
  // Runs before any early return, so a lifted finger or one back inside midRange leaves no key
  // down.
  Release();
  eng::UiRect* knob = controler.Get();
  if (!isDown) {
    if (knob) knob->SetAnchoredPosition({0, 0});
    return;
  }
  const eng::Canvas* canvas = sceneObject()->GetInParent<eng::Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  ctPos = Up(canvas ? canvas->WorldToScreen(transform().position())
                    : eng::Vec2{transform().position().x, transform().position().y});
  // With no touch listed yet, touchIndex stays -1 and the choice is tried again next frame.
  if (touchIndex == -1) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const eng::Touch& t : eng::Touches::All()) {
      const float d = eng::Vec2::Distance(Up(t.position), ctPos);
      if (d < nearest) {
        nearest = d;
        touchIndex = t.fingerId;
        const eng::Vec2 p = Up(t.position);
        downPos = {p.x, p.y, 0};
      }
    }
    if (touchIndex == -1) return;
  }
  const auto touch = eng::Touches::Find(touchIndex);
  if (!touch) return;
  const eng::Vec2 t = Up(touch->position);
  // The drag in canvas units, so the ranges keep their size on the panel at any screen size.
  const eng::Vec2 d = (t - ctPos) / scale;
  const float length = d.Length();
  // A drag of 400 with maxRange 200 gives g = 200, so the knob offset is d * 0.5. The length check
  // avoids dividing by zero at the exact centre.
  const float g = std::min(length, maxRange);
  if (knob) knob->SetAnchoredPosition(length > 0 ? d * (g / length) : eng::Vec2{});
  // A finger straight above the centre gives atan2(0, negative) = 180, then 540, wrapped to 180,
  // which is sector 0. One straight to the right gives -90, then 270, sector 1.
  float angle = std::atan2(ctPos.x - t.x, ctPos.y - t.y) * kDegrees + 360;
  while (angle > 360) angle -= 360;
  if (g <= midRange) return;
  const int dir = Sector(angle);
  const eng::KeyCode code = MoveCode(dir);
  if (code == eng::KeyCode::None) return;
  if (dir == lastDir)
    GameInput::SetKeyHold(code, true);
  else
    GameInput::SetKeyDown(code);
  lastDir = dir;
  pressedDir = dir;
}
