#include "engine/core/routine.hpp"

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

namespace routine_frames {
namespace {

constexpr std::size_t kGrain = 64;             // frames are kept by size rounded up to this
constexpr std::size_t kLargest = kGrain * 64;  // larger frames are rare and not kept

std::vector<std::vector<void*>>& Free() {
  static auto* free = new std::vector<std::vector<void*>>(kLargest / kGrain + 1);  // never freed, like the frames
  return *free;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* Take(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  std::vector<void*>& list = Free()[ClassOf(size)];
  if (list.empty()) return ::operator new(ClassOf(size) * kGrain);
  void* frame = list.back();
  list.pop_back();
  return frame;
}

void Give(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (size > kLargest) {
    ::operator delete(frame);
    return;
  }
  std::vector<void*>& list = Free()[ClassOf(size)];
  try {
    list.push_back(frame);
  } catch (...) {
    ::operator delete(frame);  // no room to keep it
  }
}

}  // namespace routine_frames

namespace {

struct Entry {
  std::coroutine_handle<Routine::promise_type> handle;
  Ref<Component> host;
  bool stopped = false;
};

std::vector<Entry>& List() {
  static std::vector<Entry> list;
  return list;
}

// The routine being resumed right now; stopping it from inside must wait until it suspends.
std::coroutine_handle<Routine::promise_type> running;
bool runningStopped = false;

bool HostRunning(const Entry& e) {
  Component* c = e.host.Get();
  return c && c->sceneObject() && c->sceneObject()->IsActiveInTree();
}

// Resumes one routine; returns false when it finished (or failed) and must be dropped.
bool Resume(Entry& e) {
  auto h = e.handle;
  h.promise().wait = {};
  auto outer = running;
  bool outerStopped = runningStopped;
  running = h;
  runningStopped = false;
  h.resume();
  bool stoppedInside = runningStopped;
  running = outer;
  runningStopped = outerStopped;
  if (stoppedInside) return false;
  if (h.promise().error) {
    LogError("routine: " + ExceptionText(h.promise().error));
    return false;
  }
  return !h.done();
}

// An entry stops once, and its host (while it lives) stops counting it.
void MarkStopped(Entry& e) {
  if (e.stopped) return;
  e.stopped = true;
  if (Component* c = e.host.Get()) --c->HostedRoutinesInternal();
}

void Drop(Entry& e) {
  MarkStopped(e);
  if (e.handle && e.handle == running) {
    runningStopped = true;  // the resumer destroys it once it suspends
    return;
  }
  if (e.handle) e.handle.destroy();
  e.handle = nullptr;
}

// Called after a resume that ended the routine: it is suspended now, so it can go.
void Finish(Entry& e) {
  if (e.handle) e.handle.destroy();
  e.handle = nullptr;
  MarkStopped(e);
}

void Compact() {
  auto& list = List();
  std::erase_if(list, [](const Entry& e) { return e.stopped || !e.handle; });
}

}  // namespace

void Routines::Start(Component* host, Routine routine) {
  auto h = routine.Release();
  if (!h) return;
  if (!host || host->IsDestroyed()) {
    h.destroy();
    return;
  }
  Entry e{h, Ref<Component>(host)};
  // Runs to its first wait now, like any routine start.
  if (!Resume(e)) {
    h.destroy();
    return;
  }
  List().push_back(e);
  if (Component* c = e.host.Get()) ++c->HostedRoutinesInternal();  // unless its first run destroyed it
}

void Routines::StopAll(Component* host) {
  // Every destroyed component comes here: one hosting none, as most do, walks no one's list.
  if (host->HostedRoutinesInternal() == 0) return;
  for (auto& e : List())
    if (!e.stopped && e.host.Id() == host->Handle()) Drop(e);
}

void Routines::Tick(float scaledDelta) {
  // Index loop: resumed routines may start new ones (appended, first run next frame).
  std::size_t n = List().size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = List()[i];
    if (e.stopped) continue;
    if (!HostRunning(e)) {
      Drop(List()[i]);
      continue;
    }
    RoutineWait& w = e.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame: ready = true; break;
      case RoutineWait::Kind::Seconds:
        w.seconds -= scaledDelta;
        ready = w.seconds <= 0;
        break;
      case RoutineWait::Kind::Operation: ready = !w.operation || w.operation->isDone; break;
      case RoutineWait::Kind::EndOfFrame: ready = false; break;
    }
    if (!ready) continue;
    Entry copy = e;
    if (!Resume(copy)) Finish(List()[i]);
  }
  Compact();
}

void Routines::TickEndOfFrame() {
  std::size_t n = List().size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = List()[i];
    if (e.stopped || e.handle.promise().wait.kind != RoutineWait::Kind::EndOfFrame) continue;
    if (!HostRunning(e)) {
      Drop(e);
      continue;
    }
    Entry copy = e;
    if (!Resume(copy)) Finish(List()[i]);
  }
  Compact();
}

std::size_t Routines::Count() {
  std::size_t n = 0;
  for (auto& e : List())
    if (!e.stopped) ++n;
  return n;
}

void Routines::Clear() {
  for (auto& e : List()) Drop(e);
  List().clear();
}

}  // namespace eng
