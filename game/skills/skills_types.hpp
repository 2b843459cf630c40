#pragma once

/// Registers the skills' component types. Called once from RegisterGameTypes.
void RegisterSkillsTypes();
