/*
 * init fixes a single spawn point and keeps the target list, and Play spends them, so init has to
 * run first. The single effect stays at the point worked out then, while grid effects read each
 * target's position at Play.
 */
#include "game/skills/action_create_eft_array.hpp"

#include "engine/core/scene_object.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/step_support.hpp"

namespace {
constexpr float kGridEffectLife = 1.5f;
}

void ActionCreateEFTArray::init(CharacterEntity*, std::shared_ptr<SkillBase>, const ActionTargets& _targets, float) {
  const eng::Transform& t = sceneObject()->transform;
  // With offset (2, 0, 0), count 3 and no rotation the point lies 6 units along x; count 0 gives
  // the object's own position.
  targetPos = t.rotation() * offset * static_cast<float>(count) + t.position();
  target = _targets;
}

void ActionCreateEFTArray::Play() {
  if (isGrid) {
    for (const auto& ref : target) {
      const eng::SceneObject* at = ref.Get();
      if (!at) continue;
      eng::SceneObject* e = ObjectPool::Instantiate(EFTName, nullptr);
      if (!e) continue;  // logged by the pool
      // Moved while switched off, so that nothing starting on activation sees the old position.
      e->SetActive(false);
      e->transform.SetPosition(at->transform.position() + offset);
      e->SetActive(true);
      step_support::ReturnToPoolLater(e, kGridEffectLife);
    }
  } else if (eng::SceneObject* e = ObjectPool::Instantiate(EFTName, nullptr)) {
    e->SetActive(false);
    e->transform.SetPosition(targetPos);
    e->SetActive(true);
  }
  ActionEnd();
}
