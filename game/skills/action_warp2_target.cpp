/*
 * Moves the caster to a randomly picked named point of the scene and turns it, all within Play.
 * The one index k selects both the name and the facing, so targetName and dir have to be kept in
 * the same order. Each way out of Play calls ActionEnd, so a content error does not leave the step
 * waiting.
 */
#include "game/skills/action_warp2_target.hpp"

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "game/combat/character_entity.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/effect_auto_return.hpp"
#include "game/skills/step_support.hpp"

namespace {

// A warp effect at `pos`, handed back to the pool once its particles are done.
void ShowEffect(const char* name, eng::Vec3 pos) {
  eng::SceneObject* eft = ObjectPool::Instantiate(name, nullptr);
  if (!eft) return;  // the pool logged the missing template
  eft->transform.SetPosition(pos);
  // Added only when missing, so an effect that already has the component does not get a second
  // watcher.
  if (!eft->Get<EffectAutoReturn>()) eft->Add<EffectAutoReturn>();
}

}  // namespace

void ActionWarp2Target::Play() {
  CharacterEntity* caster = self.Get();
  if (!caster || targetName.empty()) {
    step_support::LogContentError(*this, caster ? "no warp points named" : "no caster to warp");
    ActionEnd();
    return;
  }
  const int k = eng::Random::Range(0, static_cast<int>(targetName.size()));
  const std::string& name = targetName[static_cast<std::size_t>(k)];
  eng::SceneObject* point = eng::Scene::FindByName(name);
  if (!point) {
    step_support::LogContentError(*this, "the stage has no warp point \"" + name + "\"");
    ActionEnd();
    return;
  }
  eng::Transform& ct = caster->transform();
  // Has to come before SetPosition, while the caster's position is still the place it leaves.
  if (isSEF) ShowEffect("SEF_WarpDown_D", ct.position() + eng::Vec3{0, caster->selfSize.y * 0.5f, 0});
  ct.SetPosition(point->transform.position());
  if (isSEF) {
    ShowEffect("SEF_BOSS_Show", ct.position());
    AudioManager::PlayEffect("传送", false, 1);
  }
  if (isChangeObjPos) transform().SetPosition(ct.position());
  // A missing facing is only logged: the warp has already happened and stands, with the caster's
  // facing left as it was.
  if (static_cast<std::size_t>(k) < dir.size()) {
    caster->Rotation(dir[static_cast<std::size_t>(k)], true);
  } else {
    step_support::LogContentError(*this, "no facing listed for warp point \"" + name + "\"");
  }
  ActionEnd();
}
