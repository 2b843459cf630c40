/*
 * Owns the main loop: it wires the renderer and the options into the engine's global services,
 * loads the first scene and runs frames until something asks to quit. Run picks each frame's
 * length and Frame takes the world through its phases in a fixed order, sharing time through
 * Clock. Start must come before Run for a scene to be loaded, and the destructor undoes the global
 * wiring.
 */
#include "engine/app/app.hpp"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/quit_request.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/scenes.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/screen_mode.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/ui_system.hpp"

namespace eng {

App::App(Renderer& renderer, EventPump& events, AppOptions options)
    : renderer_(renderer), events_(events), options_(std::move(options)) {
  RegisterEngineTypes();
  Screen::SetSize(renderer_.Width(), renderer_.Height());
  if (options_.seed) Random::Seed(*options_.seed);
  if (!options_.dataDir.empty()) Paths::SetPersistentDataPath(Paths::FromUtf8(options_.dataDir));
  QuitRequest::Reset();
  // The handler captures `this`, so the destructor has to clear it. When the mode is refused, the
  // screen size is left as it was.
  Screen::resolutionHandler = [this](int width, int height, bool fullScreen) {
    if (!ApplyScreenMode(renderer_, {width, height, fullScreen})) return false;
    FollowRenderer();
    return true;
  };
  RenderSystem::SetTargetRenderer(&renderer_);
}

App::~App() {
  Screen::resolutionHandler = nullptr;
  // Destroy hooks run in here, while the renderer is still the target; routines are cleared last,
  // which also takes any that those hooks started.
  Scene::ResetAll();
  RenderSystem::SetTargetRenderer(nullptr);
  Routines::Clear();
}

void App::FollowRenderer() {
  const int w = renderer_.Width(), h = renderer_.Height();
  // Compared before Screen::Resize takes on the new size; afterwards the two would match and the
  // pointer would miss the change.
  if (w != Screen::width() || h != Screen::height()) Pointer::SetScreenSize(w, h);
  Screen::Resize(w, h);
}

bool App::Start() {
  std::string first = options_.scene;
  if (first.empty()) {
    auto setting = Assets::Load<TextAsset>("startup");
    if (setting) {
      // Broken JSON does not throw; like a missing or empty "firstScene", it leaves `first` empty
      // and ends in the error below.
      auto j = nlohmann::json::parse(setting->text, nullptr, false);
      if (!j.is_discarded() && j.is_object() && j.contains("firstScene") && j["firstScene"].is_string())
        first = j["firstScene"].get<std::string>();
    }
    if (first.empty()) {
      LogError("startup: no \"firstScene\" in startup.json");
      return false;
    }
  }
  return Scenes::LoadNow(first);
}

void App::Frame(float unscaledDelta) {
  Clock::unscaledDelta = unscaledDelta;
  Clock::unscaledTime += unscaledDelta;
  float scaled = unscaledDelta * Clock::timeScale;
  Clock::frameDelta = scaled;
  Clock::time += scaled;

  // 1. input: devices, then UI pointer events against the layout drawn last frame
  FollowRenderer();
  events_.Pump();
  World::RunPhase(FramePhase::Input);
  UiSystem::DispatchPointerEvents();
  // 2. first frames
  World::RunFirstFrames();
  // 3. fixed steps from the accumulator of scaled time; none at time scale 0
  accumulator_ += scaled;
  int steps = 0;
  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over to the next frame.
  // The second test keeps a step of 0 from looping forever.
  while (accumulator_ >= Clock::fixedDelta && Clock::fixedDelta > 0) {
    accumulator_ -= Clock::fixedDelta;
    if (++steps > Clock::maxFixedStepsPerFrame) continue;  // drop the backlog of a stalled frame
    Clock::inFixedStep = true;
    // Code that reads frameDelta inside a step sees the step's length; the frame's own value is
    // put back right after.
    Clock::frameDelta = Clock::fixedDelta;
    World::DispatchFixedStep();
    World::RunPhase(FramePhase::PhysicsStep);
    Clock::inFixedStep = false;
    Clock::frameDelta = scaled;
    // Components created by this step get their first frame before the next step runs.
    World::RunFirstFrames();
  }
  // 4. frame
  World::DispatchFrame();
  // 5. async loads and routines
  Assets::PumpAsync();
  Scenes::Pump();
  Routines::Tick(scaled);
  // 6. animation, particles
  World::RunPhase(FramePhase::AfterFrame);
  // 7. late frame, deferred destroys
  World::DispatchLateFrame();
  // Done before drawing, so objects marked for destruction during this frame are gone from the
  // picture.
  World::CommitDestroys();
  // 8. draw: canvases lay out what changed, then the world, camera canvases, overlays
  World::RunPhase(FramePhase::Render);
  UiSystem::Update();
  RenderSystem::Render(renderer_);
  // 9. end of frame
  Routines::TickEndOfFrame();
  World::RunPhase(FramePhase::EndOfFrame);
  Scenes::ActivatePending();
  World::FreeGraveyard();
  // Raised last, so the whole frame sees one number.
  ++Clock::frameCount;
}

int App::Run() {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  int done = 0;
  bool closing = false;
  int closingFrames = 0;
  // A negative limit means no limit, and 0 draws nothing. A quit request is seen only between
  // frames, so the current frame finishes.
  while (!QuitRequest::IsRequested() && (options_.frames < 0 || done < options_.frames)) {
    if (events_.QuitRequested()) {
      if (!closing) {
        closing = true;
        // Without a handler, or when it returns true, the loop ends at once. False asks for time:
        // frames go on until QuitRequest is set or the grace count runs out. With a grace of 3,
        // three more frames run.
        if (!QuitRequest::onClose || QuitRequest::onClose()) break;
      } else if (++closingFrames >= QuitRequest::kCloseGraceFrames) {
        LogError("quit: the work before closing did not finish; closing anyway");
        break;
      }
    }
    float dt;
    if (options_.headless || !options_.inputScript.empty()) {
      // Headless runs and replays use a fixed frame length, so they repeat exactly: a replay's
      // screenshot shows what the same script shows headless, however slow the renderer.
      dt = 1.0f / static_cast<float>(Clock::targetFrameRate > 0 ? Clock::targetFrameRate : 60);
    } else {
      auto now = clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A long stall counts as a quarter second, so a 2 second hitch does not throw the game 2
      // seconds ahead.
      dt = std::min(dt, 0.25f);
    }
    Frame(dt);
    ++done;
    if (!options_.headless && Clock::targetFrameRate > 0) {
      auto frameEnd = last + std::chrono::duration_cast<clock::duration>(
                                 std::chrono::duration<double>(1.0 / Clock::targetFrameRate));
      std::this_thread::sleep_until(frameEnd);
    }
  }
  // Runs after every way out of the loop, a forced close included; failing to write is what makes
  // the exit code 1.
  if (!options_.screenshot.empty() && !WriteScreenshot(options_.screenshot)) return 1;
  return 0;
}

// Fails when the renderer has no pixels, when encoding gives nothing or when the file cannot be
// written; the first two are logged here.
bool App::WriteScreenshot(const std::string& file) {
  auto pixels = renderer_.ReadPixels();
  if (!pixels) {
    LogError("screenshot: this renderer keeps no pixels");
    return false;
  }
  auto png = EncodePng(*pixels);
  if (png.empty()) {
    LogError("screenshot: cannot encode the frame");
    return false;
  }
  return WriteFileAtomic(Paths::FromUtf8(file), png);
}

}  // namespace eng
