#include <SDL.h>

#include <cstdio>
#include <memory>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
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
    events = std::make_unique<eng::SdlEventPump>();
  }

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
  renderer.reset();
  if (!options.headless) SDL_Quit();
  return code;
}
