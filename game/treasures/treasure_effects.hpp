#pragma once
// The worn hit actions and dash effects of each trigger, and the calls they share. Only the
// trigger dispatch calls the family entry points. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/combat/damage_type.hpp"

class BattleBuff;
class CharacterEntity;
class HitActionData;
class ParticleCollisionEevent;
class TreasuresDashData;
namespace eng {
class SceneObject;
}

namespace treasure_effects {

using Targets = std::vector<CharacterEntity*>;

// --- Families, in their trigger's order (one file each) ---
void Shuriken(const Targets& hit);     // treasure_effects_shuriken.cpp
void Ninjutsu(const Targets& hit);     // treasure_effects_shuriken.cpp
void Melee(const Targets& hit);        // treasure_effects_melee.cpp
void Kill();                           // treasure_effects_melee.cpp
void HitDamage(const Targets& hit);    // treasure_effects_behit.cpp
void BeHit();                          // treasure_effects_behit.cpp
void Dash();                           // treasure_effects_dash.cpp
void DashEnd();                        // treasure_effects_dash.cpp
void DashThrough(const Targets& hit);  // treasure_effects_dash.cpp
void HealHp();                         // treasure_effects_heal.cpp
void HealMp();                         // treasure_effects_heal.cpp

// --- Shared calls (treasure_effects.cpp) ---

/// The player's character, or null.
CharacterEntity* Player();
/// The first character of the hit list, or null.
CharacterEntity* First(const Targets& hit);
/// Exists and is not dead.
bool Alive(const CharacterEntity* c);
bool Alive(const eng::Ref<CharacterEntity>& c);
/// The worn, ready entry `id`, or null.
std::shared_ptr<HitActionData> Ready(int id);
/// The active dash effect `id`, or null.
std::shared_ptr<TreasuresDashData> DashEffect(int id);
/// The chance roll of `p`.
bool Roll(float p);
/// The player's attack × the entry's A0, read now.
float Strike(const HitActionData& h);
/// The entry's parameter slot without the attributes' raise (A0, B0, C0).
float Base(const HitActionData& h, int slot);
/// A dash effect's slot: with the raise (dash A+, B+) or without (dash A0, B0).
float DashPara(const TreasuresDashData& d, int slot, bool isPlus);
/// Starts the entry's cooldown.
void Cooldown(HitActionData& h);
/// Sound `name` at volume `v`.
void Sound(const std::string& name, float v);
/// Shakes the camera with `s`.
void Shake(float s);
/// Template `name` from the pool, placed at `c`'s position raised by half its height
/// (`over`) or unchanged. Null when the pool cannot make it (the pool logs it).
eng::SceneObject* Spawn(const std::string& name, const CharacterEntity& c, bool over);
/// A hit on `c` by the player for `d` of `type` from `from`.
void Hit(CharacterEntity& c, float d, DamageType type, eng::Vec3 from, bool isBuffDMG = false);
/// Buff `id` on `c` made by the player, with the callback when given; null when it is not made.
std::shared_ptr<BattleBuff> Buff(CharacterEntity& c, int id, const std::function<void(BattleBuff&)>& upBuff = nullptr);
/// Sets the duration of a buff already added and rescales it.
void Last(BattleBuff& b, float duration);
/// Replaces the buff's first effect text.
void Text(BattleBuff& b, const std::string& text);
/// "ATK_DMG(X%)" style text: `key` + "(" + the number + suffix + ")".
std::string NumberText(const std::string& before, float v, const std::string& after);
/// A self-buff through the callback: duration, `UpDuration`, then the text (when not empty).
void SelfBuff(int id, float duration, const std::string& text);
/// Runs `action` once after `t` seconds of game time.
void After(float t, std::function<void()> action);
/// The player's enemies in the battle registry within 40 units of the player.
Targets NearbyEnemies(const CharacterEntity& player);
/// The character of a touched object: on it or its nearest ancestor.
CharacterEntity* CharacterOf(eng::SceneObject* o);
/// Gives the relay a fresh handler: each enemy of the player it touches (its character, by
/// `CharacterOf`) is hit once for `dmg` of `type` from the zero vector, at once when `delay` is
/// 0, else `delay` seconds later unless the character is gone by then.
void StrikeEachOnce(ParticleCollisionEevent& relay, float dmg, DamageType type, float delay);
/// Whether the effect hook is set.
bool Noting();
void NoteText(const std::string& what);
/// Tells the effect hook what an effect did; the text is made only when a hook is set.
template <class F>
void Note(F&& what) {
  if (Noting()) NoteText(what());
}

}  // namespace treasure_effects
