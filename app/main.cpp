#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "app/muted_stderr.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/sdl/sdl_audio_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "engine/input/sdl/sdl_input.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/sdl/sdl_desktop_cursor.hpp"
#include "engine/platform/sdl/sdl_event_pump.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "engine/render/screen_mode.hpp"
#include "engine/render/sdl/sdl_renderer.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/sdl/sdl_font_backend.hpp"
#include "game/framework/sundries.hpp"
#include "game/framework/system_save.hpp"
#include "game/wiring/game_quit.hpp"
#include "game/wiring/game_types.hpp"

namespace {

constexpr int kExitRunFailed = 1;
constexpr int kExitBadCommandLine = 2;

int RefuseCommandLine(const std::string& why, bool hintHelp) {
  std::fprintf(stderr, "ashblade: %s\n%s", why.c_str(), hintHelp ? "(ashblade --help lists the options)\n" : "");
  return kExitBadCommandLine;
}

int NoDataFolder(const std::string& why) {
  std::fprintf(stderr, "ashblade: %s\n(--data-dir DIR keeps saves in another folder)\n", why.c_str());
  return kExitRunFailed;
}

int NoWindow(const std::string& why) {
  std::fprintf(stderr, "ashblade: cannot open a window: %s\nRun with --headless to play without one.\n", why.c_str());
  return kExitRunFailed;
}

// Starts SDL video and makes sure there is a screen behind it. With no display SDL falls back to
// its offscreen driver and the game would run unseen, so that driver (or the dummy one) counts
// only when named in SDL_VIDEODRIVER.
eng::Status StartVideo(bool verbose) {
  bool started;
  {
    // Probing Wayland without a runtime folder prints to stderr; SDL's own error says enough.
    MutedStderr muted(!verbose);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started) return eng::Fail(std::string(SDL_GetError()));
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool named = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
  if (!named && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return eng::Fail("SDL found no display (is DISPLAY or WAYLAND_DISPLAY set?)");
  }
  return eng::Succeeded();
}

// Without an audio device the game plays on silently (the null backend). ALSA prints several
// lines of its own when there is no sound card; they stay off the console unless verbose.
void StartAudio(bool verbose) {
  std::string error;
  {
    MutedStderr muted(!verbose);
    auto audio = std::make_unique<eng::SdlAudioBackend>();
    if (audio->ok())
      eng::Audio::SetBackend(std::move(audio));
    else
      error = audio->error();
  }
  if (!error.empty()) eng::Log("audio: " + error + "; playing without sound");
}

// A window opened without --width or --height takes the size and mode the player chose in the
// settings; without a global save it opens at the default size.
eng::ScreenMode StartScreenMode(const eng::AppOptions& options) {
  eng::ScreenMode mode{options.width, options.height, false};
  if (options.sizeGiven) return mode;
  const auto seting = SystemSave::PeekViewSeting();
  if (!seting) return mode;
  const auto& size = SystemSetingSaveData::kViewRates[static_cast<std::size_t>(seting->viewRate)];
  return {size[0], size[1], seting->isFullView};
}

// The usable area of the first display; none when SDL cannot tell.
std::optional<std::pair<int, int>> FirstDisplaySize() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return std::nullopt;
  return std::pair<int, int>(usable.w, usable.h);
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = eng::ParseAppOptions(argc, argv);
  if (!parsed) return RefuseCommandLine(parsed.Error(), true);
  const eng::AppOptions& options = parsed.Value();
  if (options.help) {
    std::fwrite(eng::AppUsage().data(), 1, eng::AppUsage().size(), stdout);
    return 0;
  }
  if (auto checked = eng::CheckAppOptions(options); !checked) return RefuseCommandLine(checked.Error(), false);

  std::unique_ptr<eng::ScriptedInput> script;
  if (!options.inputScript.empty()) {
    script = std::make_unique<eng::ScriptedInput>();
    if (auto loaded = script->LoadFile(eng::Paths::FromUtf8(options.inputScript)); !loaded)
      return RefuseCommandLine(loaded.Error(), false);
  }
  // Found now rather than at the first save, which would fail like every one after it.
  if (!options.dataDir.empty()) eng::Paths::SetPersistentDataPath(eng::Paths::FromUtf8(options.dataDir));
  if (auto data = eng::Paths::PreparePersistentDataPath(); !data) return NoDataFolder(data.Error());

  RegisterGameTypes();
  if (script) eng::InputSystem::SetBackend(std::move(script));

  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::EventPump> events;
  if (options.headless) {
    renderer = std::make_unique<eng::NullRenderer>(options.width, options.height);
    events = std::make_unique<eng::NullEventPump>();
  } else {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      eng::LogError(std::string("SDL: ") + SDL_GetError());
      return kExitRunFailed;
    }
    if (auto video = StartVideo(options.verbose); !video) {
      SDL_Quit();
      return NoWindow(video.Error());
    }
    // Fitted to the display before the window opens, so it never starts larger than the screen.
    const eng::ScreenMode start = eng::FitScreenMode(StartScreenMode(options), FirstDisplaySize());
    auto sdl = std::make_unique<eng::SdlRenderer>("ashblade", start.width, start.height);
    if (!sdl->ok()) {
      sdl.reset();
      SDL_Quit();
      return NoWindow("SDL could not make one (see the error above)");
    }
    if (start.fullScreen) sdl->SetScreenMode(start.width, start.height, true);
    sdl->CaptureFrames(!options.screenshot.empty());
    renderer = std::move(sdl);
    eng::InstallSdlDesktopCursor();
    auto pump = std::make_unique<eng::SdlEventPump>();
    if (options.inputScript.empty()) eng::InputSystem::SetBackend(std::make_unique<eng::SdlInput>(*pump));
    events = std::move(pump);
    StartAudio(options.verbose);
  }

  // Text is measured and drawn from the real font headless too, so layouts match windowed runs.
  auto fonts = std::make_unique<eng::SdlFontBackend>();
  if (fonts->ok())
    eng::Fonts::SetBackend(std::move(fonts));
  else
    eng::LogError("fonts: " + fonts->error() + "; text uses fixed metrics");

  eng::Pointer::SetScreenSize(renderer->Width(), renderer->Height());
  int code;
  {
    eng::App app(*renderer, *events, options);
    eng::Renderer* screen = renderer.get();
    Sundries::screenSizeSource = [screen] {
      return eng::Vec2(static_cast<float>(screen->Width()), static_cast<float>(screen->Height()));
    };
    Sundries::init();
    GameQuit::Install();
    if (!app.Start()) return kExitRunFailed;
    code = app.Run();
  }
  Sundries::screenSizeSource = nullptr;
  eng::InputSystem::SetBackend(nullptr);
  renderer.reset();
  eng::Audio::SetBackend(nullptr);
  eng::Fonts::SetBackend(nullptr);
  if (!options.headless) SDL_Quit();
  return code;
}
