#pragma once

/// Registers the windows' component types. Called once from RegisterGameTypes.
void RegisterWindowsTypes();
