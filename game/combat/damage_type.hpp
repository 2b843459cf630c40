#pragma once

/// What kind of hit a damage is: decides the attacker's multiplier and the treasure bonus.
enum class DamageType { Melee = 0, Ninjutsu = 1, Shuriken = 3, Non = 4 };
