#pragma once
#include "engine/core/component.hpp"

/// Damage from a skill's particles touching characters. Thin until particle-collision damage is
/// built: its presence marks a monster skill's template as one that needs neither a runner nor a
/// projectile.
class ActionParticleCollision : public eng::Component {};
