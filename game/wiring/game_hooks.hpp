#pragma once

/// Fills the game manager's hook lists with every subsystem's scene-start, per-frame and
/// per-fixed-step work in the game's order, and points the framework's upward requests (slot
/// save and load, quit) at game/save and the quit path. Called once at start-up, by
/// RegisterGameTypes; calling it again fills the lists anew.
void InstallGameHooks();
