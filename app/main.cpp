#include <SDL.h>

#include <cstdio>
#include <memory>

#include "engine/app/app.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/sdl/sdl_audio_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/scripted/scripted_input.hpp"
#include "engine/input/sdl/sdl_input.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/sdl/sdl_event_pump.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "engine/render/sdl/sdl_renderer.hpp"
#include "game/framework/game_types.hpp"
#include "game/framework/sundries.hpp"

int main(int argc, char** argv) {
  eng::AppOptions options;
  std::string error;
  if (!eng::ParseAppOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "ashblade: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: ashblade [--headless] [--frames N] [--seed S] [--scene NAME] [--data-dir DIR]\n"
                 "                [--screenshot FILE.png] [--input SCRIPT] [--width W] [--height H]\n");
    return 2;
  }
  RegisterGameTypes();
  if (!options.inputScript.empty()) {
    auto script = std::make_unique<eng::ScriptedInput>();
    if (!script->LoadFile(eng::Paths::FromUtf8(options.inputScript), error)) {
      std::fprintf(stderr, "ashblade: %s\n", error.c_str());
      return 2;
    }
    eng::InputSystem::SetBackend(std::move(script));
  }

  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::EventPump> events;
  if (options.headless) {
    renderer = std::make_unique<eng::NullRenderer>(options.width, options.height);
    events = std::make_unique<eng::NullEventPump>();
  } else {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      eng::LogError(std::string("SDL: ") + SDL_GetError());
      return 1;
    }
    auto sdl = std::make_unique<eng::SdlRenderer>("ashblade", options.width, options.height);
    if (!sdl->ok()) return 1;
    sdl->CaptureFrames(!options.screenshot.empty());
    renderer = std::move(sdl);
    auto pump = std::make_unique<eng::SdlEventPump>();
    if (options.inputScript.empty()) eng::InputSystem::SetBackend(std::make_unique<eng::SdlInput>(*pump));
    events = std::move(pump);
    // Without an audio device the game plays on silently (the null backend).
    auto audio = std::make_unique<eng::SdlAudioBackend>();
    if (audio->ok())
      eng::Audio::SetBackend(std::move(audio));
    else
      eng::Log("audio: " + audio->error() + "; playing without sound");
  }

  eng::Pointer::SetScreenSize(renderer->Width(), renderer->Height());
  int code;
  {
    eng::App app(*renderer, *events, options);
    eng::Renderer* screen = renderer.get();
    Sundries::screenSizeSource = [screen] {
      return eng::Vec2(static_cast<float>(screen->Width()), static_cast<float>(screen->Height()));
    };
    Sundries::init();
    if (!app.Start()) return 1;
    code = app.Run();
  }
  Sundries::screenSizeSource = nullptr;
  eng::InputSystem::SetBackend(nullptr);
  renderer.reset();
  eng::Audio::SetBackend(nullptr);
  if (!options.headless) SDL_Quit();
  return code;
}
