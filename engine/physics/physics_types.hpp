#pragma once

namespace eng {

/// Registers the physics and tile-map component types with their fields and hooks the
/// physics step into the main loop. Called once from RegisterEngineTypes.
void RegisterPhysicsTypes();

}  // namespace eng
