#include "engine/platform/sdl/sdl_event_pump.hpp"

#include <SDL.h>

namespace eng {

// Drains the whole queue on each call; a quit request stays set, and listeners run in the order
// added.
void SdlEventPump::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
    for (auto& l : listeners_) l(e);
  }
}

}  // namespace eng
