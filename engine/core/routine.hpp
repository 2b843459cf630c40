#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>

#include "engine/core/async_operation.hpp"

namespace eng {

class Component;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, EndOfFrame, Operation };
  Kind kind = Kind::None;
  float seconds = 0;  // scaled seconds left
  std::shared_ptr<AsyncOperation> operation;
};

namespace routine_frames {
/// Storage for coroutine frames, kept for reuse by size once a routine ends: effects and skills
/// start routines every few steps. Main thread only, as routines are.
void* Take(std::size_t size);
void Give(void* frame, std::size_t size) noexcept;
}  // namespace routine_frames

/// A C++20 coroutine run by the engine on behalf of a host component:
///   Routine Fade() { while (a > 0) { a -= 0.1f; co_await NextFrame(); } }
/// It starts suspended and is handed to Component::StartRoutine, which owns it from then on.
struct Routine {
  struct promise_type {
    static void* operator new(std::size_t size) { return routine_frames::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { routine_frames::Give(frame, size); }
    RoutineWait wait;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = o.handle;
      o.handle = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }
  std::coroutine_handle<promise_type> Release() {
    auto h = handle;
    handle = nullptr;
    return h;
  }

  std::coroutine_handle<promise_type> handle;
};

/// Awaitable that records its wait in the routine's promise.
struct RoutineAwait {
  RoutineWait wait;
  bool await_ready() const noexcept {
    return wait.kind == RoutineWait::Kind::Operation && (!wait.operation || wait.operation->isDone);
  }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled time (never ends at time scale 0).
inline RoutineAwait Wait(float seconds) { return {{RoutineWait::Kind::Seconds, seconds, nullptr}}; }
/// Resumes in the next frame's routine pass.
inline RoutineAwait NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, nullptr}}; }
/// Resumes after this frame is drawn.
inline RoutineAwait EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, nullptr}}; }
/// Resumes once the operation is done.
inline RoutineAwait WaitFor(std::shared_ptr<AsyncOperation> op) {
  return {{RoutineWait::Kind::Operation, 0, std::move(op)}};
}

/// The routine scheduler. Main thread only; driven by the main loop.
class Routines {
 public:
  static void Start(Component* host, Routine routine);
  static void StopAll(Component* host);
  /// Advances routines waiting on frames, seconds and operations by `scaledDelta`.
  static void Tick(float scaledDelta);
  /// Resumes routines waiting for the end of the frame.
  static void TickEndOfFrame();
  static std::size_t Count();
  /// Stops every routine (shutdown, tests).
  static void Clear();
};

}  // namespace eng
