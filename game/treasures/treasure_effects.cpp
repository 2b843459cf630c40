/*
 * Gives the effect families a common set of calls for finding ready entries, striking, buffing,
 * spawning and feedback. An effect typically takes its entry from Ready, acts through calls such
 * as Hit, Buff and Spawn, and starts the wait with Cooldown. Hits and buffs name the current
 * Player() as their source. Many of the calls also report through Note to the hook in
 * TreasuresManager, which costs no text building while no hook is set.
 */
#include "game/treasures/treasure_effects.hpp"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/camera_controller.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/number_text.hpp"
#include "game/framework/audio_manager.hpp"
#include "game/framework/game_manager.hpp"
#include "game/framework/object_pool.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace treasure_effects {

namespace {

const char* TypeName(DamageType t) {
  switch (t) {
    case DamageType::Melee: return "Melee";
    case DamageType::Ninjutsu: return "Ninjutsu";
    case DamageType::Shuriken: return "Shuriken";
    case DamageType::Non: break;
  }
  return "Non";
}

}  // namespace

CharacterEntity* Player() { return TreasuresManager::self(); }

CharacterEntity* First(const Targets& hit) { return hit.empty() ? nullptr : hit.front(); }

// The order counts: null is ruled out before any member is read, and a destroyed character before
// its scene object is asked for.
bool Alive(const CharacterEntity* c) { return c && !c->IsDestroyed() && c->sceneObject() && !c->isDeath; }

bool Alive(const eng::Ref<CharacterEntity>& c) { return Alive(c.Get()); }

std::shared_ptr<HitActionData> Ready(int id) {
  std::shared_ptr<HitActionData> h;
  TreasuresManager::GetHitActData(id, h);
  return h;
}

std::shared_ptr<TreasuresDashData> DashEffect(int id) {
  std::shared_ptr<TreasuresDashData> d;
  if (!TreasuresManager::GetDashData(id, d)) return nullptr;
  return d;
}

bool Roll(float p) { return TreasuresManager::Chance(p); }

// An attack of 200 with A0 at 1.5 gives 300. Without a player or its entity data the strike is 0.
float Strike(const HitActionData& h) {
  CharacterEntity* p = Player();
  return p && p->entityData ? p->atk() * h.pct() : 0.0f;
}

// The 0 passed as level selects the entry's own level.
float Base(const HitActionData& h, int slot) { return h.GetPara(slot, false, 0, nullptr); }

float DashPara(const TreasuresDashData& d, int slot, bool isPlus) { return d.GetPara(slot, isPlus, 0, nullptr); }

void Cooldown(HitActionData& h) {
  TreasuresManager::TriggerAct(h);
  Note([&] { return "cd " + std::to_string(h.id); });
}

void Sound(const std::string& name, float v) {
  AudioManager::PlayEffect(name, false, v);
  Note([&] { return "sound " + name + " " + FloatText(v); });
}

void Shake(float s) {
  if (CameraController* cam = CameraController::instance()) cam->PlusShake(s);
  Note([&] { return "shake " + FloatText(s); });
}

eng::SceneObject* Spawn(const std::string& name, const CharacterEntity& c, bool over) {
  // The note goes out before the pool is asked, so the hook hears of a spawn even when null is
  // returned.
  Note([&] { return "spawn " + name; });
  eng::SceneObject* o = ObjectPool::Instantiate(name, nullptr);
  if (!o) return nullptr;
  eng::Vec3 pos = c.transform().position();
  // A character at height 5 with a size of 2 gets the object at height 6.
  if (over) pos.y += c.selfSize.y * 0.5f;
  o->transform.SetPosition(pos);
  return o;
}

void Hit(CharacterEntity& c, float d, DamageType type, eng::Vec3 from, bool isBuffDMG) {
  Note([&] { return "hit " + FloatText(d) + " " + TypeName(type) + (isBuffDMG ? " buff" : ""); });
  c.HitDmg(d, false, type, from, Player(), 0, isBuffDMG, 0, -1);
}

std::shared_ptr<BattleBuff> Buff(CharacterEntity& c, int id, const std::function<void(BattleBuff&)>& upBuff) {
  Note([&] { return "buff " + std::to_string(id); });
  return c.AddBuff(id, true, Player(), upBuff);
}

void Last(BattleBuff& b, float duration) {
  // The duration is set first so that UpDuration works with the new value.
  b.duration = duration;
  b.UpDuration();
}

void Text(BattleBuff& b, const std::string& text) {
  // Only the first text is replaced; later entries of the buff stay.
  if (b.datas.empty())
    b.datas.push_back(text);
  else
    b.datas.front() = text;
}

std::string NumberText(const std::string& before, float v, const std::string& after) {
  // The parts are simply joined, so callers supply both brackets and any sign or "%".
  return before + FloatText(v) + after;
}

void SelfBuff(int id, float duration, const std::string& text) {
  CharacterEntity* p = Player();
  if (!p) return;
  // The callback holds references to this call's arguments, so it may only run before Buff returns
  // and must not be stored.
  Buff(*p, id, [&](BattleBuff& b) {
    Last(b, duration);
    if (!text.empty()) Text(b, text);
  });
}

void After(float t, std::function<void()> action) { GameManager::DelayAction(t, std::move(action), 1); }

Targets NearbyEnemies(const CharacterEntity& player) {
  Targets out;
  const eng::Vec3 at = player.transform().position();
  for (const auto& r : BattleManager::entityList) {
    CharacterEntity* c = r.Get();
    if (!c || !c->isEnemy(player)) continue;
    const eng::Vec3 d = c->transform().position() - at;
    // Squared lengths save the root, and the border counts as inside: an offset of (24, 32, 0)
    // gives 1600 and is included. Dead enemies are not filtered out here. The result holds raw
    // pointers, so use it at once.
    if (d.x * d.x + d.y * d.y + d.z * d.z <= 40.0f * 40.0f) out.push_back(c);
  }
  return out;
}

CharacterEntity* CharacterOf(eng::SceneObject* o) { return o ? o->GetInParent<CharacterEntity>() : nullptr; }

void StrikeEachOnce(ParticleCollisionEevent& relay, float dmg, DamageType type, float delay) {
  // Copies of the handler share this list, and each StrikeEachOnce call makes a new one, so a
  // relay used again can hit the same characters again.
  auto hitList = std::make_shared<std::vector<eng::Ref<CharacterEntity>>>();
  relay.hitAction = [hitList, dmg, type, delay](eng::SceneObject* touched) {
    CharacterEntity* c = CharacterOf(touched);
    CharacterEntity* player = Player();
    if (!c || !player) return;
    // Several touched parts of one character lead to the same pointer and stop here. Entries whose
    // character is gone yield null and match nothing.
    for (const auto& r : *hitList)
      if (r.Get() == c) return;
    if (!player->isEnemy(*c)) return;
    const eng::Ref<CharacterEntity> ref(c);
    // Recorded before the hit, so further touches during the delay do not queue a second one.
    hitList->push_back(ref);
    if (delay <= 0) {
      Hit(*c, dmg, type, {});
      return;
    }
    // The character may vanish during the wait, so the handle is captured instead of the pointer.
    // The damage is the amount given to StrikeEachOnce, not one read again at impact.
    After(delay, [ref, dmg, type] {
      if (CharacterEntity* t = ref.Get()) Hit(*t, dmg, type, {});
    });
  };
}

bool Noting() { return static_cast<bool>(TreasuresManager::onEffect); }

// Calls the hook untested; ask Noting first, as Note does.
void NoteText(const std::string& what) { TreasuresManager::onEffect(what); }

}  // namespace treasure_effects
