#include "game/levels/levels_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/levels/frozen_monster_event_box.hpp"

void RegisterLevelsTypes() { eng::TypeRegistry::Register<FrozenMonsterEventBox>("FrozenMonsterEventBox"); }
