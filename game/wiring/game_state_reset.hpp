#pragma once

/// Puts back at its start the state of one run that lives outside any scene: the battle
/// registry, the camera shake and look target, the HUD and window records, the treasure records and equipped
/// treasures, the needle traps' cooldown, the run's save bodies (player, level, user, run time,
/// talents, fusion picks) and the recorded autosave requests. Scene
/// objects are left alone. Tests call it between cases that each play a fresh run.
void ResetRunState();

/// Puts back at its start every piece of the game's process-wide state, so the next test (or the
/// next run in one process) sees the game as a fresh start would:
/// - ResetRunState;
/// - the game manager's update and delayed-action lists, its completions and the game state;
/// - the object pool: idle objects, its root (destroyed while still in a scene), the name map and
///   its file name;
/// - music and effects (sources, last music, music table, effect clips found);
/// - the virtual keys (states, fast events, device and its listeners), the presses the key
///   bridge reported, and the drag helper;
/// - the utilities' colour cache and screen sources;
/// - the global save body and the sources it reads;
/// - the singleton bases' cached instances, with creation allowed again;
/// - the start-up counters of the battle, character and window managers;
/// - the configuration tables' caches and the text language source.
/// Engine state (scenes, routines, clock, asset roots and cache, input and audio backends, type
/// registrations) is not the game's and stays as it is. Main thread only.
void ResetGameState();
