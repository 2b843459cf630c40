#pragma once

/// Registers the UI framework's component types and its animation asset types; once per
/// process (RegisterGameTypes calls it).
void RegisterUiTypes();
/// The toggle, switch and accordion widgets, the queue list and the model views
/// (RegisterUiTypes calls it).
void RegisterWidgetTypes();
