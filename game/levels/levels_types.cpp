#include "game/levels/levels_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "game/levels/frozen_monster_event_box.hpp"
#include "game/levels/gold_entity.hpp"
#include "game/levels/sca_eft_blink.hpp"

void RegisterLevelsTypes() {
  eng::TypeRegistry::Register<FrozenMonsterEventBox>("FrozenMonsterEventBox");
  eng::TypeRegistry::Register<GoldEntity>("GoldEntity").Field("rigidbody2D", &GoldEntity::rigidbody2D);
  eng::TypeRegistry::Register<SCA_EFT_Blink>("SCA_EFT_Blink");
}
