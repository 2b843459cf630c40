#pragma once

/// Registers every game component type with the engine's type registry, so templates and
/// scenes can build them. Safe to call more than once.
void RegisterGameTypes();
