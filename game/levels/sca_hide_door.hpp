#pragma once
#include "engine/core/component.hpp"

/// Marks the way into a hidden passage; it does nothing itself.
class SCA_HideDoor : public eng::Component {};
