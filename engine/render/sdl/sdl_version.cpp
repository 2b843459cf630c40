#include <SDL.h>

namespace eng {
/// Linked SDL version, for the start-up log line.
int SdlLinkedVersion() {
  SDL_version v;
  SDL_GetVersion(&v);
  return v.major * 10000 + v.minor * 100 + v.patch;
}
}  // namespace eng
