#pragma once

/// Registers the stage pieces' component types. Called once from RegisterGameTypes.
void RegisterLevelsTypes();
