/*
 * Starts skills by taking a template from the object pool and handing it to the ActionSequence on
 * its root. PlayerCastSkill sets the cooldown, then spawns, places and starts the runner, and
 * finally calls itself once for the companion slot.
 */
#include "game/skills/skill_cast.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/action_sequence.hpp"
#include "game/skills/skill_base.hpp"

ActionSequence* SkillCast::SpawnRunner(const std::string& templateName, eng::SceneObject* parent) {
  eng::SceneObject* o = ObjectPool::Instantiate(templateName, parent);
  if (!o) return nullptr;  // the pool logged the missing template
  ActionSequence* seq = o->Get<ActionSequence>();
  if (!seq) {
    eng::LogError("Skill template \"" + templateName + "\" has no ActionSequence on its root; nothing starts");
    ObjectPool::Return(o);
  }
  return seq;
}

ActionSequence* SkillCast::PlayerCastSkill(CharacterEntity& caster, std::shared_ptr<SkillBase> data,
                                           bool isFusionSkill) {
  if (!data) {
    eng::LogError("PlayerCastSkill: no skill to cast");
    return nullptr;
  }
  const auto row = data->treasuresSkill;
  if (!row) {
    eng::LogError("PlayerCastSkill: skill " + std::to_string(data->id()) + " has no TreasuresSkill row");
    return nullptr;
  }
  data->nowCD = data->cd();

  eng::SceneObject* casterObject = caster.sceneObject();
  ActionSequence* seq = SpawnRunner(row->template_, casterObject);
  if (seq) {
    eng::Transform& t = seq->sceneObject()->transform;
    // An x scale of exactly 0 counts as facing left.
    const bool facingRight = casterObject->transform.localScale.x > 0;
    t.SetLocalPosition(MyMathf::Float2Vec3(row->pos));
    const eng::Vec3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, facingRight ? 0.0f : 180.0f, e.z});
    seq->init(&caster, data, nullptr, 0, {}, 0);
    // Read after init, so a scale set there is kept. The sign is cleared first because a pooled
    // object may still be flipped: -1.5 becomes 1.5, and turns negative again only for an inverted
    // row facing left.
    eng::Vec3 s = t.localScale;
    s.x = std::fabs(s.x);
    if (row->isInvert && !facingRight) s.x = -s.x;
    t.SetLocalScale(s);
  }

  if (!isFusionSkill) {
    // Id 2999 takes slot 2 and id 3000 slot 3. Passing true below ends the recursion after one
    // companion.
    const int companion = data->id() >= 3000 ? 3 : 2;
    if (const auto* found = PlayerData::skillDic().Find(companion); found && *found)
      PlayerCastSkill(caster, *found, true);
  }
  return seq;
}
