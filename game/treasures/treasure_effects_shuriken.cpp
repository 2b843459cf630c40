// Shuriken and ninjutsu hits: homing kunai, a curse, a staggered thunder strike, a burn, a blast
// on a burning target and a counted big blast.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/char_tables.hpp"
#include "game/skills/action_bullet.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasure_effects.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace treasure_effects {

namespace {

constexpr int kKunai = 5002, kCurse = 5005, kThunder = 5003, kBurn = 5006, kBlast = 5009, kBigBlast = 5018;
constexpr int kHunterPass = 2003;  // kunai never take the wounded-target bonus

// A character without entity data or without a config row counts as no boss.
bool IsBoss(const CharacterEntity& c) {
  auto row = c.entityData ? c.entityData->config() : nullptr;
  return row && row->isBoss;
}

// Every particle system at or under `o` faces the way the player does.
void FaceParticles(eng::SceneObject& o, bool right) {
  o.Walk([right](eng::SceneObject& n) {
    if (!n.Get<eng::ParticleEmitter>()) return;
    const float x = n.transform.localScale.x;
    // The sign is put on the absolute value, so the result does not depend on how the system faced
    // before: x of -2 becomes 2 facing right and stays -2 facing left.
    n.transform.SetLocalScale(
        {right ? std::fabs(x) : -std::fabs(x), n.transform.localScale.y, n.transform.localScale.z});
  });
}

// Runs from the timers set in Shuriken. The kunai starts from the player and homes on the target,
// so both must still be there.
void LaunchKunai(const eng::Ref<CharacterEntity>& target, const std::shared_ptr<HitActionData>& h) {
  CharacterEntity* t = target.Get();
  CharacterEntity* player = Player();
  if (!Alive(t) || !player) return;
  eng::SceneObject* o = Spawn("Kunai_1", *player, true);
  if (!o) return;
  auto* bullet = o->Get<ActionBullet>();
  if (!bullet) return;
  bullet->init(player, 0, Strike(*h), 0, true);
  // Target, angle and pass id are set after init, so that nothing init writes can replace them.
  bullet->SetTarget(t->sceneObject());
  // Drawn for each kunai separately, which fans a volley out.
  const auto a = static_cast<float>(eng::Random::Range(-35, 35));
  bullet->startDir = bullet->minsDir = a;
  bullet->passActId = kHunterPass;
  // Scale and rotation are first brought to a known state; the mirroring below then leaves exactly
  // 1 or -1 in x, whatever the spawned object carried.
  o->transform.SetLocalScale({1, 1, 1});
  o->transform.SetEulerAngles({0, 0, 0});
  const bool right = player->transform().localScale.x > 0;
  o->transform.SetLocalScale({right ? 1.0f : -1.0f, o->transform.localScale.y, o->transform.localScale.z});
  FaceParticles(*o, right);
}

// The delayed half of the thunder effect: a target that died between two bolts takes no more of
// them, and the remaining timers run out without sound or shake.
void ThunderStrike(const eng::Ref<CharacterEntity>& target, const std::shared_ptr<HitActionData>& h) {
  CharacterEntity* t = target.Get();
  CharacterEntity* player = Player();
  if (!Alive(t) || !player) return;
  Sound("闪电", 2);
  Spawn("SEF_HeavenlyThunder_Hit", *t, false);
  Hit(*t, Strike(*h), DamageType::Ninjutsu, player->transform().position());
  Shake(1.5f);
}

// The first buff of `sub` that has run over 0.1 s.
bool HasRunningBuff(CharacterEntity& c, int sub) {
  for (const auto& b : c.GetBuffList())
    if (b && b->buffSubType == sub && b->isNewBuff()) return true;
  return false;
}

}  // namespace

void Shuriken(const Targets& hit) {
  // Runs on every call, before and regardless of the target, cooldown and chance checks below.
  TreasuresManager::ShurikenLogic(nullptr, hit);
  CharacterEntity* target = First(hit);
  if (auto h = Ready(kKunai); h && Roll(h->paraC())) {
    const int n = static_cast<int>(h->paraB());
    const eng::Ref<CharacterEntity> ref(target);
    // With paraB 3 the launches come at 0, 0.05 and 0.1 s. Life is checked here and again at
    // launch; the cooldown starts even if nothing was scheduled.
    for (int j = 0; j < n; ++j)
      if (Alive(target)) After(static_cast<float>(j) * 0.05f, [ref, h] { LaunchKunai(ref, h); });
    Cooldown(*h);
  }
  if (auto h = Ready(kCurse); h && target && Roll(h->paraC())) {
    Sound("诅咒魔法音效", 1);
    if (auto b = Buff(*target, 500005)) {
      Last(*b, Base(*h, 1));
      Text(*b, NumberText("DMG(-", h->paraA() * 100, "%)"));
    }
    Cooldown(*h);
  }
}

void Ninjutsu(const Targets& hit) {
  CharacterEntity* target = First(hit);
  if (auto h = Ready(kThunder); h && Roll(h->paraC())) {
    const int n = static_cast<int>(h->paraB());
    const eng::Ref<CharacterEntity> ref(target);
    // Same pattern as the kunai with a wider step: three bolts fall at 0, 0.4 and 0.8 s.
    for (int j = 0; j < n; ++j)
      if (Alive(target)) After(static_cast<float>(j) * 0.4f, [ref, h] { ThunderStrike(ref, h); });
    Cooldown(*h);
  }
  if (auto h = Ready(kBurn); h && target && Roll(h->paraC())) {
    Sound("火焰聚集", 1);
    if (auto b = Buff(*target, 500006)) {
      Last(*b, Base(*h, 1));
      // Bosses burn at a fifth: paraA 0.05 gives 5% on others and 1% on a boss.
      const float v = h->paraA() * 100 * (IsBoss(*target) ? 0.2f : 1.0f);
      Text(*b, NumberText("HP(-", v, "%)"));
    }
    Cooldown(*h);
  }
  // The burn is only a condition here: it is left running, unlike the bleeds that Melee detonates.
  if (auto h = Ready(kBlast); h && target && HasRunningBuff(*target, 2)) {
    Sound("魔法爆炸-小", 1.5f);
    Cooldown(*h);
    const float dmg = Strike(*h);
    const float size = h->paraB();
    eng::Vec3 pos = target->transform().position();
    // Raises the centre of the blast by half the target's height: a height of 2 lifts it by 1.
    pos.y += target->selfSize.y * 0.5f;
    if (eng::SceneObject* o = Spawn("SEF_BOOM", *target, true)) {
      // The visual grows in proportion to the size that BoomHit also gets, so change the two
      // together.
      const float s = 0.2257586f * size;
      o->transform.SetLocalScale({s, s, s});
    }
    // The damage needs the player as its source; without one just the visual and the sound remain.
    if (CharacterEntity* player = Player())
      player->BoomHit(dmg, size, pos, DamageType::Ninjutsu, 2, 0, nullptr, "", "", false);
  }
  if (auto h = Ready(kBigBlast)) {
    ++h->count;
    // With paraB 4 the fifth counted hit gets past this line. The return skips nothing else, as
    // this effect is last.
    if (h->count <= static_cast<int>(h->paraB())) return;
    if (Alive(target)) {
      Sound("爆炸Tov", 1);
      Sound("黑魔法爆炸-大", 1);
      // Without a living target the count is kept while the cooldown still starts, so the blast
      // comes with the first counted hit on a living target afterwards.
      h->count = 0;
      if (eng::SceneObject* o = Spawn("SEF_BIG_BOOM", *target, true))
        if (auto* relay = o->GetInChildren<ParticleCollisionEevent>(true))
          StrikeEachOnce(*relay, Strike(*h), DamageType::Ninjutsu, 0.1f);
      Shake(2.5f);
    }
    Cooldown(*h);
  }
}

}  // namespace treasure_effects
