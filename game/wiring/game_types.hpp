#pragma once

/// Registers every game component type with the engine's type registry, so templates and
/// scenes can build them: one Register<Folder>Types per subsystem folder, each in that folder's
/// <folder>_types.cpp; then fills the game manager's hook lists (InstallGameHooks). Safe to
/// call more than once; only the first call does the work.
void RegisterGameTypes();
