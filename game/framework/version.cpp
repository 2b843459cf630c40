#include "game/framework/version.hpp"
