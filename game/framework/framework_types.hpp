#pragma once

/// Registers the framework's component types (game manager, audio manager) and their template
/// fields. Called once from RegisterGameTypes.
void RegisterFrameworkTypes();
