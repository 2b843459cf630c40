#pragma once

namespace eng {

/// Registers materials (asset type) and the ScreenEffects component. Called once from
/// RegisterEngineTypes.
void RegisterRenderEffectTypes();

}  // namespace eng
