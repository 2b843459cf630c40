#include "engine/ui/pointer_dispatch.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/ui_counters.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace eng {

const char* PointerButtonName(PointerButton button) {
  switch (button) {
    case PointerButton::Primary: return "Left";
    case PointerButton::Right: return "Right";
    case PointerButton::Middle: return "Middle";
  }
  return "Left";
}

namespace {

// A press becomes a drag once the pointer has moved this far from where it went down.
constexpr float kDragThresholdPixels = 10;

struct Record {
  int id = 0;
  PointerButton button = PointerButton::Primary;
  bool hovers = true;  // fingers and the mouse's hover; not its other buttons
  Vec2 position, pressPosition, lastDragPosition;
  bool pressed = false;
  bool eligibleForClick = false;
  bool dragging = false;
  Ref<SceneObject> hit;
  Ref<SceneObject> pressObject;
  Ref<SceneObject> dragObject;
  std::vector<HandleId> hoverChain;  // hovered objects, the hit one first
  std::vector<Ref<SceneObject>> hoverRefs;
};

struct State {
  std::vector<Record> fingers;
  Record mouse;
  Record right;
  Record middle;
  // How many records hover each object, so a second pointer brings no second enter.
  std::unordered_map<std::uint64_t, int> hoverCount;
  bool mouseArmed = false;
  Vec2 mouseDisarmedAt;
  State() {
    mouse.id = kMouseHoverPointerId;
    right.id = kMouseRightPointerId;
    right.button = PointerButton::Right;
    right.hovers = false;
    middle.id = kMouseMiddlePointerId;
    middle.button = PointerButton::Middle;
    middle.hovers = false;
  }
};

State& S() {
  static State s;
  return s;
}

std::uint64_t Key(HandleId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

SceneObject* HitObject(Vec2 screen) {
  UiGraphic* g = UiSystem::Raycast(screen);
  return g ? g->sceneObject() : nullptr;
}

bool Listens(Component* c, std::uint32_t kinds) {
  if (c->IsDestroyed() || !c->IsActiveAndEnabled()) return false;
  auto* l = dynamic_cast<UiPointerListener*>(c);
  return l && (l->ListenedPointerEvents() & kinds) != 0;
}

// The nearest object, from `from` up, with a listener taking one of `kinds`.
SceneObject* FindListener(SceneObject* from, std::uint32_t kinds) {
  for (SceneObject* o = from; o; o = o->parent()) {
    if (o->IsDestroyed()) return nullptr;
    for (auto& c : o->components())
      if (Listens(c.get(), kinds)) return o;
  }
  return nullptr;
}

PointerEvent MakeEvent(const Record& r, Vec2 delta) {
  PointerEvent e;
  e.pointerId = r.id;
  e.button = r.button;
  e.position = r.position;
  e.delta = delta;
  e.pressPosition = r.pressPosition;
  e.hitObject = r.hit;
  e.pressObject = r.pressObject;
  e.dragging = r.dragging;
  return e;
}

void Call(UiPointerListener& l, PointerEventKind kind, const PointerEvent& e) {
  switch (kind) {
    case kPointerDown: l.OnPointerDown(e); break;
    case kPointerUp: l.OnPointerUp(e); break;
    case kPointerClick: l.OnPointerClick(e); break;
    case kPointerEnter: l.OnPointerEnter(e); break;
    case kPointerExit: l.OnPointerExit(e); break;
    case kBeginDrag: l.OnBeginDrag(e); break;
    case kDrag: l.OnDrag(e); break;
    case kEndDrag: l.OnEndDrag(e); break;
    default: break;
  }
}

const char* HookName(PointerEventKind kind) {
  switch (kind) {
    case kPointerDown: return "OnPointerDown";
    case kPointerUp: return "OnPointerUp";
    case kPointerClick: return "OnPointerClick";
    case kPointerEnter: return "OnPointerEnter";
    case kPointerExit: return "OnPointerExit";
    case kBeginDrag: return "OnBeginDrag";
    case kDrag: return "OnDrag";
    case kEndDrag: return "OnEndDrag";
    default: return "OnPointer";
  }
}

// Sends to every listener on `target` taking `kind`. Listeners are gathered first and each is
// checked again before its call, so one that an earlier one destroyed or disabled is skipped.
void Deliver(SceneObject* target, PointerEventKind kind, const PointerEvent& e) {
  if (!target || target->IsDestroyed()) return;
  std::vector<Ref<Component>> listeners;
  for (auto& c : target->components())
    if (Listens(c.get(), kind)) listeners.emplace_back(c.get());
  for (auto& ref : listeners) {
    Component* c = ref.Get();
    if (!c || !Listens(c, kind)) continue;
    auto* l = dynamic_cast<UiPointerListener*>(c);
    World::SafeCall(c, HookName(kind), [&] { Call(*l, kind, e); });
    ++UiWork().pointerEvents;
  }
}

// Moves a record's hover to the chain above `hit` (null: none), sending exits child first for
// objects it left and enters child first for objects it came onto, counted over all records.
void SetHover(Record& r, SceneObject* hit) {
  static std::vector<HandleId> chain;  // scratch: a still pointer allocates nothing
  chain.clear();
  for (SceneObject* o = hit; o; o = o->parent()) chain.push_back(o->Handle());
  if (chain == r.hoverChain) return;
  std::vector<Ref<SceneObject>> refs;
  for (SceneObject* o = hit; o; o = o->parent()) refs.emplace_back(o);
  auto contains = [](const std::vector<HandleId>& v, HandleId id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  const PointerEvent e = MakeEvent(r, {});
  auto& counts = S().hoverCount;
  std::vector<HandleId> old = std::move(r.hoverChain);
  std::vector<Ref<SceneObject>> oldRefs = std::move(r.hoverRefs);
  r.hoverChain = chain;
  r.hoverRefs = std::move(refs);
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (contains(r.hoverChain, old[i])) continue;
    auto it = counts.find(Key(old[i]));
    if (it == counts.end() || --it->second > 0) continue;
    counts.erase(it);
    if (SceneObject* o = oldRefs[i].Get()) Deliver(o, kPointerExit, e);
  }
  for (std::size_t i = 0; i < r.hoverChain.size(); ++i) {
    if (contains(old, r.hoverChain[i])) continue;
    if (++counts[Key(r.hoverChain[i])] > 1) continue;
    if (SceneObject* o = r.hoverRefs[i].Get()) Deliver(o, kPointerEnter, e);
  }
}

void Press(Record& r, Vec2 position) {
  r.position = r.pressPosition = r.lastDragPosition = position;
  SceneObject* hit = HitObject(position);
  r.hit = hit;
  if (r.hovers) SetHover(r, hit);
  SceneObject* down = FindListener(hit, kPointerDown);
  r.pressObject = down ? down : FindListener(hit, kPointerClick);
  r.dragObject = FindListener(hit, kDragEvents);
  r.pressed = true;
  r.eligibleForClick = true;
  r.dragging = false;
  if (down) Deliver(down, kPointerDown, MakeEvent(r, {}));
}

void Move(Record& r, Vec2 position) {
  r.position = position;
  SceneObject* hit = HitObject(position);
  r.hit = hit;
  if (r.hovers) SetHover(r, hit);
  if (!r.pressed) return;
  SceneObject* drag = r.dragObject.Get();
  if (!drag) return;
  if (!r.dragging && Vec2::Distance(position, r.pressPosition) >= kDragThresholdPixels) {
    r.dragging = true;
    // A drag taken by another object (a scroll view under a button) ends the press.
    SceneObject* press = r.pressObject.Get();
    if (press && press != drag) {
      Deliver(press, kPointerUp, MakeEvent(r, {}));
      r.pressObject = nullptr;
      r.eligibleForClick = false;
    }
    Deliver(drag, kBeginDrag, MakeEvent(r, position - r.lastDragPosition));
  }
  if (r.dragging && position != r.lastDragPosition) {
    if ((drag = r.dragObject.Get())) Deliver(drag, kDrag, MakeEvent(r, position - r.lastDragPosition));
    r.lastDragPosition = position;
  }
}

void Release(Record& r, bool allowClick) {
  if (!r.pressed) return;
  const PointerEvent e = MakeEvent(r, {});
  SceneObject* press = r.pressObject.Get();
  if (press) Deliver(press, kPointerUp, e);
  if (allowClick && r.eligibleForClick && (press = r.pressObject.Get()) &&
      FindListener(r.hit.Get(), kPointerClick) == press)
    Deliver(press, kPointerClick, e);
  if (r.dragging)
    if (SceneObject* drag = r.dragObject.Get()) Deliver(drag, kEndDrag, e);
  r.pressed = false;
  r.dragging = false;
  r.eligibleForClick = false;
  r.pressObject = nullptr;
  r.dragObject = nullptr;
  if (r.hovers) SetHover(r, nullptr);
}

void Fingers() {
  auto& fingers = S().fingers;
  auto find = [&](int id) {
    return std::find_if(fingers.begin(), fingers.end(), [id](const Record& r) { return r.id == id; });
  };
  // Fingers gone without an end (a backend change) release without a click.
  for (std::size_t i = 0; i < fingers.size();) {
    if (!Touches::Find(fingers[i].id)) {
      Record gone = std::move(fingers[i]);
      fingers.erase(fingers.begin() + static_cast<std::ptrdiff_t>(i));
      Release(gone, false);
    } else {
      ++i;
    }
  }
  // Listeners never change `fingers`, so iterators stay good while they run.
  std::vector<Touch> touches(Touches::All().begin(), Touches::All().end());
  for (const Touch& t : touches) {
    auto it = find(t.fingerId);
    if (it != fingers.end() && t.phase == TouchPhase::Began) {
      // The id was lifted and put down again within one frame: end the old press first.
      Record old = std::move(*it);
      fingers.erase(it);
      Release(old, true);
      it = fingers.end();
    }
    bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (it == fingers.end()) {
      // New, or down and up within one frame (a quick tap): press here first.
      if (t.phase == TouchPhase::Canceled) continue;
      Record r;
      r.id = t.fingerId;
      fingers.push_back(std::move(r));
      it = std::prev(fingers.end());
      Press(*it, t.position);
    } else {
      Move(*it, t.position);
    }
    if (ending) {
      Record done = std::move(*it);
      fingers.erase(it);
      Release(done, t.phase == TouchPhase::Ended);
    }
  }
}

void MouseHover() {
  State& s = S();
  Vec2 p = Pointer::position();
  if (Touches::Count() > 0) {
    // A finger (or the held primary button) drives the pointer; the hover waits for the mouse
    // to move on its own, so on a touch screen nothing stays hovered after a lift.
    s.mouseArmed = false;
    s.mouseDisarmedAt = p;
    SetHover(s.mouse, nullptr);
    return;
  }
  if (!s.mouseArmed && p != s.mouseDisarmedAt) s.mouseArmed = true;
  if (!s.mouseArmed) return;
  s.mouse.position = p;
  SceneObject* hit = HitObject(p);
  s.mouse.hit = hit;
  SetHover(s.mouse, hit);
}

void MouseButton(Record& r, KeyCode code) {
  Vec2 p = Pointer::position();
  if (Keys::IsDown(code)) {
    Release(r, false);
    Press(r, p);
  } else if (r.pressed) {
    Move(r, p);
  }
  if (Keys::IsUp(code) || (r.pressed && !Keys::IsHeld(code) && !Keys::IsDown(code))) Release(r, Keys::IsUp(code));
}

}  // namespace

void PointerDispatch::Run() {
  Fingers();
  MouseHover();
  MouseButton(S().right, KeyCode::Mouse1);
  MouseButton(S().middle, KeyCode::Mouse2);
}

void PointerDispatch::Reset() { S() = State{}; }

}  // namespace eng
