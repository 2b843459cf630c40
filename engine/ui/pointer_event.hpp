#pragma once
#include <cstdint>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace eng {

class SceneObject;

enum class PointerButton { Primary, Right, Middle };

/// "Left", "Right" or "Middle": the game tells the right button by this name.
const char* PointerButtonName(PointerButton button);

/// Pointer ids: a finger's id (0 or more) for touches, which on a desktop include the mouse's
/// primary button (the input backends report it as a finger); these for the rest of the mouse.
inline constexpr int kMouseHoverPointerId = -1;
inline constexpr int kMouseRightPointerId = -2;
inline constexpr int kMouseMiddlePointerId = -3;

/// One pointer event. Positions are screen pixels, origin top left, y down (as Pointer);
/// UiRect::ScreenToLocal turns them into a rect's own units.
struct PointerEvent {
  int pointerId = 0;
  PointerButton button = PointerButton::Primary;
  Vec2 position;
  /// Movement since this pointer's previous event (drags).
  Vec2 delta;
  /// Where the press began.
  Vec2 pressPosition;
  /// The object whose graphic is under the pointer now; null over nothing.
  Ref<SceneObject> hitObject;
  /// The object that took the press (the down, or failing that the click listener); null when
  /// nothing did.
  Ref<SceneObject> pressObject;
  /// A drag has begun (the pointer moved past the threshold while pressed).
  bool dragging = false;
};

/// Kinds of pointer events, as bits of a listener's interest.
enum PointerEventKind : std::uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerEnter = 1u << 3,
  kPointerExit = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
  kPointerButtonEvents = kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit,
  kDragEvents = kBeginDrag | kDrag | kEndDrag,
};

/// A component that takes pointer events: derive from Component and this, and name the events
/// it takes in `ListenedPointerEvents`. Each event goes to the nearest object, from the one
/// hit up through its ancestors, with a listener taking that kind, and to every such listener on
/// that object. So a button inside a scroll view takes its clicks while the drag moves the view.
///
/// Rules, per pointer (each finger, and the mouse):
///   down   to the nearest down listener over the pressed graphic; the object that takes the
///          press is that one, or else the nearest click listener.
///   up     to the press object when the pointer is released, wherever it is then.
///   click  to the press object when the release lands on the press object's click listener.
///   enter  to each object on the hovered chain (the hit object and its ancestors) that the
///   exit   pointer came onto or left; an object over which another pointer still hovers gets
///          no second enter and no early exit. A finger enters on its press and exits on its
///          release; the mouse hovers while no finger is down and it moves.
///   drag   once the pressed pointer moves 10 pixels, begin-drag, then drag on each move and
///          end-drag on release, to the nearest drag listener over the pressed graphic. If that
///          is not the press object, the press object gets its up at once and no click.
/// Events are delivered on the main thread in the frame's Input phase, before any OnFrame
/// (engine/app/app.cpp), against the layout drawn in the previous frame. A listener may create,
/// destroy, enable or disable anything; a listener destroyed by an earlier one is skipped.
class UiPointerListener {
 public:
  virtual ~UiPointerListener() = default;
  /// The PointerEventKind bits this listener takes.
  virtual std::uint32_t ListenedPointerEvents() const = 0;
  virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
  virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
  virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
  virtual void OnPointerEnter(const PointerEvent& e) { (void)e; }
  virtual void OnPointerExit(const PointerEvent& e) { (void)e; }
  virtual void OnBeginDrag(const PointerEvent& e) { (void)e; }
  virtual void OnDrag(const PointerEvent& e) { (void)e; }
  virtual void OnEndDrag(const PointerEvent& e) { (void)e; }
};

}  // namespace eng
