#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/ui/pointer_event.hpp"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

/// The listener on every touchable UI element: it takes the canvas's pointer events and relays
/// them to action slots that windows fill in code. The right button is told by its name
/// "Right":
///   click  right: onRClick; any other: onClick, then onClickAnime
///   down   onDown (any button); unless right: onDownAnime, then isDown = true
///   up     right: nothing; otherwise onUp, onUpAnime, then isDown = false
///   enter  onEnter, then onEnterAnime
///   exit   onExit, then onExitAnime
/// An empty slot is skipped. The `...Anime` slots are the element's own visual reaction and run
/// after the matching action. Main thread only; an action may destroy the element.
class UIEventListener : public eng::Component, public eng::UiPointerListener {
 public:
  using Action = std::function<void()>;

  Action onClick;
  Action onRClick;
  Action onDown;
  Action onEnter;
  Action onExit;
  Action onUp;
  Action onClickAnime;
  Action onDownAnime;
  Action onUpAnime;
  Action onEnterAnime;
  Action onExitAnime;
  /// Pressed with a button other than the right one and not yet released.
  bool isDown = false;

  /// The object's listener (a ButtonPro or any other kind); when it has none, a ButtonPro is
  /// added and initialised. Null for no object. A pooled object keeps the actions of its last
  /// use, which the new owner overwrites.
  static UIEventListener* Get(eng::SceneObject* obj);
  static UIEventListener* Get(eng::Transform* node);

  /// Clears isDown and the six plain actions; the visual ones stay.
  void init();
  /// Removes this listener from its object now.
  void Release();
  void _onClick();
  void _onEnter();
  /// Runs onExit only.
  void _onExit();

  std::uint32_t ListenedPointerEvents() const override { return eng::kPointerButtonEvents; }
  void OnPointerClick(const eng::PointerEvent& e) override;
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerEnter(const eng::PointerEvent& e) override;
  void OnPointerExit(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;

 protected:
  static bool IsRight(const eng::PointerEvent& e);
};
