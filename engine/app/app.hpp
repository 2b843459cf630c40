#pragma once
#include <string>

#include "engine/app/app_options.hpp"
#include "engine/platform/event_pump.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

/// The main loop. One frame, in this order:
///   1. input events (event pump, Input-phase hooks: devices), then UI pointer events
///   2. OnFirstFrame for components that just went live
///   3. each due fixed step: OnFixedStep, then PhysicsStep hooks (step, trigger callbacks)
///   4. OnFrame
///   5. asynchronous loads, then routines (waits on frames, seconds, operations)
///   6. AfterFrame hooks (animation and its events, particles)
///   7. OnLateFrame, then objects destroyed with DestroyLater go
///   8. rendering: Render-phase hooks, canvas layout, the world, camera canvases, overlay canvases
///   9. end-of-frame routines, EndOfFrame hooks, scene activation, freeing destroyed objects
class App {
 public:
  App(Renderer& renderer, EventPump& events, AppOptions options);
  /// Destroys every scene object (hooks run) and stops every routine.
  ~App();

  /// Loads the first scene (the option, else "startup.json"'s "firstScene"). False when it
  /// cannot be loaded.
  bool Start();
  /// Runs one frame of `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);
  /// Runs frames until the window closes or the frame limit is reached; returns the exit code.
  int Run();
  /// Writes the last drawn frame as PNG; false when the backend kept none.
  bool WriteScreenshot(const std::string& file);

  Renderer& renderer() { return renderer_; }

 private:
  Renderer& renderer_;
  EventPump& events_;
  AppOptions options_;
  /// The screen takes the renderer's size (a new window size shows there a frame or two late).
  void FollowRenderer();
  double accumulator_ = 0;  // double, so long runs do not drift a step
};

/// Registers every engine component and asset type; safe to call more than once.
void RegisterEngineTypes();

}  // namespace eng
