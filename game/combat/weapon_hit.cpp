/*
 * Turns trigger reports of the hit box into damage. init has to run before each swing, because it
 * sets the attacker and factor and empties the hit list that Hit consults. Hit drops anything that
 * is not an enemy character or was already struck, deals the damage, records the target, and only
 * then plays the combo effect and runs the extra action.
 */
#include "game/combat/weapon_hit.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "game/combat/anime_event_receiver.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/terrain_tags.hpp"
#include "game/treasures/talent_tree_save_data.hpp"

namespace {

constexpr float kMeleePower = 0.5f;

}  // namespace

bool eng::FieldCodec<WeaponHit::Vector2Array>::Read(const Json& j, WeaponHit::Vector2Array& out,
                                                    FieldLoadContext& ctx) {
  if (!j.is_object() || !j.contains("posArray")) return false;
  return FieldCodec<std::vector<Vec2>>::Read(j["posArray"], out.posArray, ctx);
}

void WeaponHit::init(CharacterEntity* _self, float _dmgPct) {
  self = _self;
  dmgPct = _dmgPct;
  hitList.clear();
  eng::SceneObject* root = sceneObject()->parent();
  eng::SceneObject* anime = root ? root->parent() : nullptr;
  animeEventReceiver = anime ? anime->Get<AnimeEventReceiver>() : nullptr;
}

void WeaponHit::ChangeWeaponPolygon(int index) {
  auto* polygon = sceneObject()->Get<eng::PolygonCollider>();
  if (!polygon) {
    eng::LogError(sceneObject()->name + ": the hit box has no polygon collider");
    return;
  }
  // With three outlines, indices 0 to 2 pass; -1 and 3 are logged and the collider keeps its
  // present outline.
  if (index < 0 || static_cast<std::size_t>(index) >= atkPolygonList.size()) {
    eng::LogError(sceneObject()->name + ": no hit-box outline " + std::to_string(index) + " (the template has " +
                  std::to_string(atkPolygonList.size()) + ")");
    return;
  }
  polygon->SetPath(atkPolygonList[static_cast<std::size_t>(index)].posArray);
}

void WeaponHit::Hit(eng::Collider& other) {
  CharacterEntity* attacker = self.Get();
  eng::SceneObject* obj = other.sceneObject();
  if (!attacker || !obj || obj->tag != terrain_tags::CharEntity()) return;
  CharacterEntity* target = obj->Get<CharacterEntity>();
  if (!target || !attacker->isEnemy(*target)) return;
  if (std::any_of(hitList.begin(), hitList.end(), [target](const auto& r) { return r.Get() == target; })) return;

  const bool player = attacker->isPlayer();
  // When this talent value is above 0, a player's hit passes the zero vector instead of the
  // attacker's position.
  const eng::Vec3 hitPos =
      player && TalentTreeSaveData::GetTalentData(205, 0) > 0 ? eng::Vec3{} : attacker->transform().position();
  // Both references are taken before the damage call, since a raw pointer could not tell
  // afterwards whether its object still exists.
  eng::Ref<CharacterEntity> targetRef(target);
  eng::Ref<WeaponHit> me(this);
  target->HitDmg(attacker->atk() * dmgPct, true, damageType, hitPos, attacker, kMeleePower, false, 0, -1);
  // The hit may have ended the swing's owner or the target; what is gone takes no further part.
  if (!me.IsAlive() || !self.IsAlive()) return;
  // A swing hits each character at most once: room for all of them ends the list's growth.
  eng::KeepRoom(hitList, BattleManager::entityList.size());
  hitList.push_back(targetRef);

  if (player) {
    const AnimeEventReceiver* receiver = animeEventReceiver.Get();
    const int attackCount = receiver ? receiver->attackCount : 0;
    const int step = attackCount + 1;
    // Step 1 plays its effect for each enemy hit; later steps play only when they exceed
    // lastIndex. With lastIndex 1 and attackCount 1, step 2 plays and is stored, so a second enemy
    // in that step stays silent.
    if (attackCount == 0 || lastIndex < step) attacker->PlayEffect("攻击" + std::to_string(step) + "_命中", false, 1);
    lastIndex = step;
  }
  if (action)
    if (CharacterEntity* t = targetRef.Get()) {
      // The copy keeps the running function alive: assigning a new action from inside the call
      // would otherwise destroy it midway.
      const auto extra = action;  // it may rearm the hit box
      extra(t);
    }
}
