#include "engine/platform/sdl/sdl_desktop_cursor.hpp"

#include <SDL.h>

#include "engine/platform/desktop_cursor.hpp"

namespace eng {

// Gives DesktopCursor two callbacks that read and move the mouse in desktop coordinates; the read
// always reports success.
void InstallSdlDesktopCursor() {
  DesktopCursor::SetBackend(
      [](int& x, int& y) {
        SDL_GetGlobalMouseState(&x, &y);
        return true;
      },
      [](int x, int y) { return SDL_WarpMouseGlobal(x, y) == 0; });
}

}  // namespace eng
