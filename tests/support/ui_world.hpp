#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/input/input_backend.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/headless_world.hpp"

namespace testing_support {

/// Input that replays what a test queued for the next frame.
class QueuedInput : public eng::InputBackend {
 public:
  std::vector<std::function<void()>> next;
  void Poll() override;
};

struct RectDef {
  eng::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{100, 100}, anchoredPosition;
};

/// A rect pinned to its parent's centre.
inline RectDef Centred(eng::Vec2 size, eng::Vec2 at = {}) {
  RectDef d;
  d.sizeDelta = size;
  d.anchoredPosition = at;
  return d;
}

/// Writes "name:event" (and ":Right" for the right button) for every pointer event it takes.
class Probe : public eng::Component, public eng::UiPointerListener {
 public:
  std::uint32_t kinds = eng::kPointerButtonEvents;
  std::vector<std::string>* log = nullptr;
  std::uint32_t ListenedPointerEvents() const override { return kinds; }
  void Note(const char* what, const eng::PointerEvent& e);
  void OnPointerDown(const eng::PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const eng::PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const eng::PointerEvent& e) override { Note("click", e); }
  void OnPointerEnter(const eng::PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const eng::PointerEvent& e) override { Note("exit", e); }
  void OnBeginDrag(const eng::PointerEvent& e) override { Note("begin-drag", e); }
  void OnDrag(const eng::PointerEvent& e) override { Note("drag", e); }
  void OnEndDrag(const eng::PointerEvent& e) override { Note("end-drag", e); }
};

/// `World` (HeadlessWorld or a world built on it) with queued input and fresh UI state, on its
/// renderer's screen (1280 x 720 unless the test sets another). Engine tests use UiWorld; the
/// game's tests use GameUiWorld (tests/support/game_ui_world.hpp).
template <class World>
class UiWorldOf : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    eng::UiSystem::ResetForTests();
    auto backend = std::make_unique<QueuedInput>();
    input = backend.get();
    eng::InputSystem::SetBackend(std::move(backend));
  }
  void TearDown() override {
    eng::InputSystem::ResetForTests();
    World::TearDown();
    eng::UiSystem::ResetForTests();
  }

 public:
  eng::Canvas* MakeCanvas(const std::string& name, int order = 0, eng::SceneObject* parent = nullptr) {
    auto* o = eng::SceneObject::Create(name, parent);
    auto* c = o->Add<eng::Canvas>();
    c->sortingOrder = order;
    c->overrideSorting = parent != nullptr;
    return c;
  }
  static eng::UiRect* MakeRect(const std::string& name, eng::SceneObject* parent, const RectDef& d) {
    auto* r = eng::SceneObject::Create(name, parent)->Add<eng::UiRect>();
    r->SetAnchorMin(d.anchorMin);
    r->SetAnchorMax(d.anchorMax);
    r->SetPivot(d.pivot);
    r->SetSizeDelta(d.sizeDelta);
    r->SetAnchoredPosition(d.anchoredPosition);
    return r;
  }
  static eng::UiImage* MakeImage(const std::string& name, eng::SceneObject* parent, const RectDef& d) {
    return MakeRect(name, parent, d)->sceneObject()->Add<eng::UiImage>();
  }
  Probe* Listen(eng::SceneObject* o, std::uint32_t kinds = eng::kPointerButtonEvents) {
    auto* p = o->Add<Probe>();
    p->kinds = kinds;
    p->log = &events;
    return p;
  }
  /// Queues a finger event for the next frame: "begin", "move", "end" or "cancel".
  void Touch(int finger, eng::Vec2 at, const std::string& what) {
    input->next.push_back([=] {
      if (what == "begin")
        eng::Touches::Begin(finger, at);
      else if (what == "move")
        eng::Touches::Move(finger, at);
      else
        eng::Touches::End(finger, at, what == "cancel");
    });
  }
  /// Queues a mouse move (no button) for the next frame.
  void MouseTo(eng::Vec2 at) {
    input->next.push_back([=] { eng::Pointer::MoveTo(at); });
  }
  /// Queues a key or mouse button going down or up for the next frame.
  void Key(eng::KeyCode code, bool down) {
    input->next.push_back([=] { down ? eng::Keys::Press(code) : eng::Keys::Release(code); });
  }

  QueuedInput* input = nullptr;
  std::vector<std::string> events;
};

extern template class UiWorldOf<HeadlessWorld>;
class UiWorld : public UiWorldOf<HeadlessWorld> {};

}  // namespace testing_support
