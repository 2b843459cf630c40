#include "game/levels/chest_entity.hpp"

#include "engine/anim/anim_state_machine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/treasures/treasures_data.hpp"

void ChestEntity::init(const std::shared_ptr<TreasuresData>& treasure, int _uid, float time) {
  treasuresData = treasure;
  id = treasure ? treasure->id : 0;
  uid = _uid;
  timeChest = time;
  isOpen = false;
}

void ChestEntity::Load(bool _isOpen) {
  isOpen = _isOpen;
  if (!isOpen) return;
  if (auto* machine = sceneObject()->GetInChildren<eng::AnimStateMachine>(true)) machine->SetBool("isOpen", true);
  if (eng::SceneObject* eft = unLockEft.Get()) eft->SetActive(false);
}
