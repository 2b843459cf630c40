/*
 * Owns the input backend and, once per Input phase, starts a new frame on keys, pointer and
 * touches before polling it.
 */
#include "engine/input/input_system.hpp"

#include "engine/core/world.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"

namespace eng {
namespace {

std::unique_ptr<InputBackend>& Backend() {
  static std::unique_ptr<InputBackend> b;
  return b;
}

void ClearDevices() {
  Keys::Clear();
  Pointer::Clear();
  Touches::Clear();
  Axes::Clear();
  Pads::Clear();
}

}  // namespace

void InputSystem::Install() {
  static bool done = false;
  // AddPhaseHook appends, so a second hook would run Update twice a frame and wipe the first run's
  // key edges.
  if (done) return;
  done = true;
  World::AddPhaseHook(FramePhase::Input, [] { InputSystem::Update(); });
}

void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
  // Destroys the old backend before the clear, so anything it reports while closing is wiped too.
  Backend() = std::move(backend);
  ClearDevices();
}

InputBackend* InputSystem::backend() { return Backend().get(); }

void InputSystem::Update() {
  Keys::BeginFrame();
  Pointer::BeginFrame();
  Touches::BeginFrame();
  if (Backend()) Backend()->Poll();
}

void InputSystem::ResetForTests() { SetBackend(nullptr); }

}  // namespace eng
