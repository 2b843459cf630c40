#pragma once

/// Registers the fighting characters' component types and their template fields. Called once
/// from RegisterGameTypes.
void RegisterCombatTypes();
