#pragma once

/// Registers the demo scenes' component types and their template fields. Called once from
/// RegisterGameTypes.
void RegisterDevtoolsTypes();
/// The authors' tools (RegisterDevtoolsTypes calls it).
void RegisterAuthorToolTypes();
