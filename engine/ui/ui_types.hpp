#pragma once

namespace eng {

/// Registers every UI component type and its fields with the type registry and installs the
/// UI's frame work; safe to call more than once. RegisterEngineTypes calls it.
void RegisterUiTypes();

}  // namespace eng
