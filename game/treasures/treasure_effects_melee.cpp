// Melee hits and kills: an empowered strike at full NP, staggered slashes, a bleed, the
// detonation of running bleeds, a counted knife storm; on a kill small gains and self-buffs.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/datas.hpp"
#include "game/skills/particle_collision_eevent.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasure_effects.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace treasure_effects {

namespace {

// Each constant is the id passed to Ready; Kill writes its ids in place.
constexpr int kEmpowered = 5035, kSlashes = 5001, kBleed = 5004, kDetonate = 5007, kKnifeStorm = 5017;

// Runs from the timers set in Melee, up to some tenths of a second after the hit, so target and
// player are looked up again. A slash whose target has died by then does nothing.
void Slash(const eng::Ref<CharacterEntity>& target, const std::shared_ptr<HitActionData>& h) {
  CharacterEntity* t = target.Get();
  CharacterEntity* player = Player();
  if (!Alive(t) || !player) return;
  Sound("剑砍-1", 1);
  Spawn("SEF_RED_Hit", *t, true);
  Hit(*t, Strike(*h), DamageType::Melee, player->transform().position());
  Shake(0.5f);
}

// Asks only that the target still exists, not that it is alive as Slash does, so one that died
// during the 0.1 s delay can still carry the storm.
void KnifeStorm(const eng::Ref<CharacterEntity>& target, const std::shared_ptr<HitActionData>& h) {
  CharacterEntity* t = target.Get();
  if (!t) return;  // gone: nowhere to put the storm
  Sound("攻击2_命中", 1.5f);
  eng::SceneObject* o = Spawn("SEF_DrawKnife", *t, true);
  const auto turn = static_cast<float>(eng::Random::Range(0, 360));
  if (o) {
    eng::Vec3 e = o->transform.localEulerAngles();
    e.x = turn;
    o->transform.SetLocalEulerAngles(e);
  }
  // All damage goes through the relay: without the object or its relay the storm is just sound and
  // shake.
  if (auto* relay = o ? o->GetInChildren<ParticleCollisionEevent>(true) : nullptr)
    StrikeEachOnce(*relay, Strike(*h), DamageType::Melee, 0);
  Shake(2.5f);
}

}  // namespace

void Melee(const Targets& hit) {
  CharacterEntity* target = First(hit);
  CharacterEntity* player = Player();
  if (!player) return;
  // Every condition comes before the cooldown, so the effect stays ready until a hit on a living
  // target meets full NP.
  if (auto h = Ready(kEmpowered); h && Alive(target) && PlayerData::body->np >= PlayerData::body->npMax) {
    Sound("附魔剑", 1);
    // The hit may remove the target, so the flash looks it up again through the reference.
    const eng::Ref<CharacterEntity> ref(target);
    Hit(*target, Strike(*h), DamageType::Ninjutsu, {});
    if (CharacterEntity* t = ref.Get()) Spawn("hit-yellow-1", *t, true);
    Cooldown(*h);
  }
  if (auto h = Ready(kSlashes); h && Roll(h->paraC())) {
    const int n = static_cast<int>(h->paraB());
    const eng::Ref<CharacterEntity> ref(target);
    // With paraB 3 the slashes fall at 0, 0.2 and 0.4 s. The target is checked in Slash, so the
    // cooldown is spent even if none lands.
    for (int j = 0; j < n; ++j) After(static_cast<float>(j) * 0.2f, [ref, h] { Slash(ref, h); });
    Cooldown(*h);
  }
  if (auto h = Ready(kBleed); h && target && Roll(h->paraC())) {
    Sound("剑砍-2", 1);
    if (auto b = Buff(*target, 500004)) {
      Last(*b, Base(*h, 1));
      Text(*b, NumberText("HP(-", h->paraA(), ")"));
    }
    Cooldown(*h);
  }
  if (auto h = Ready(kDetonate); h && target) {
    float total = 0;
    for (const auto& b : target->GetBuffList()) {
      if (!b || b->buffSubType != 1 || !b->isNewBuff()) continue;
      // Declared inside the loop so that dmgData is this buff's own figure when it is multiplied
      // by this buff's duration.
      Datas plus, pct;
      float dmgPct = 0, dmgData = 0;
      b->ApplyBuffData(plus, pct, dmgPct, dmgData);
      // Bleeds of 10 for 3 s and 5 for 4 s add up to 30 + 20 = 50.
      total += std::fabs(dmgData) * b->duration;
      // A duration of 0 keeps the same bleed from being counted by a later detonation.
      b->duration = 0;
    }
    // With nothing to detonate the cooldown is not started, and the next hit may try again.
    if (total > 0) {
      Sound("血液迸发音", 3);
      Cooldown(*h);
      target->UpBuffLief(0);
      Spawn("SEF_Blood_BOOM", *target, true);
      const eng::Vec3 from = player->transform().position();
      const eng::Ref<CharacterEntity> ref(target);
      Hit(*target, total, DamageType::Non, from, true);
      // The summed damage lands first; the effect's own strike follows only if the target
      // outlasted it.
      if (CharacterEntity* t = ref.Get()) Hit(*t, Strike(*h), DamageType::Melee, from);
      Shake(2);
    }
  }
  if (auto h = Ready(kKnifeStorm)) {
    ++h->count;
    // With paraB 3 the first three counted hits stop here and the fourth goes on. Returning is
    // possible only because this is the last effect in Melee.
    if (h->count <= static_cast<int>(h->paraB())) return;
    if (Alive(target)) {
      // Reset only when a storm is set off: without a living target the count stays over the
      // limit, so the next counted hit qualifies at once.
      h->count = 0;
      const eng::Ref<CharacterEntity> ref(target);
      After(0.1f, [ref, h] { KnifeStorm(ref, h); });
    }
    Cooldown(*h);
  }
}

void Kill() {
  CharacterEntity* player = Player();
  if (!player) return;
  if (auto h = Ready(5011)) {
    Cooldown(*h);
    // Gains are cut to whole numbers: 12.7 heals 12.
    player->Heal(static_cast<float>(static_cast<int>(h->paraA())));
    Sound("小恢复", 1.25f);
  }
  if (auto h = Ready(5012)) {
    Cooldown(*h);
    player->HealMP(static_cast<float>(static_cast<int>(h->paraA())));
    Sound("手里剑投掷", 1.25f);
  }
  if (auto h = Ready(5013)) {
    player->HealNP(static_cast<float>(static_cast<int>(h->paraA())));
    Cooldown(*h);
  }
  struct SelfBuffRow {
    int id, buff;
    const char* key;
    const char* sound;
  };
  static constexpr SelfBuffRow kBuffs[] = {{5014, 500014, "ATK_DMG(", "泛用攻击力Buff音效"},
                                           {5015, 500015, "MGC_DMG(", "泛用防御力Buff音效"},
                                           {5016, 500016, "SPD(", "法师飘移"}};
  for (const SelfBuffRow& r : kBuffs)
    if (auto h = Ready(r.id)) {
      // paraA is a fraction written as a percentage, so 0.25 puts 25 between the key and "%)".
      SelfBuff(r.buff, Base(*h, 1), NumberText(r.key, h->paraA() * 100, "%)"));
      Cooldown(*h);
      Sound(r.sound, 1.25f);
    }
}

}  // namespace treasure_effects
