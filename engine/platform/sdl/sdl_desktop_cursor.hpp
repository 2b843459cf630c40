#pragma once

namespace eng {

/// Points DesktopCursor at SDL's global mouse state and warp (SDL's video must be up).
void InstallSdlDesktopCursor();

}  // namespace eng
