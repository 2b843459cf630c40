// Hits that meet running debuffs, and the answers to a hit on the player: area debuffs on the
// enemies near and a last-stand heal.
#include <memory>
#include <string>

#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/config/char_tables.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasure_effects.hpp"

namespace treasure_effects {

namespace {

// The first buff of sub-kind `sub` on `c` that has run over 0.1 s.
bool HasRunningBuff(CharacterEntity& c, int sub) {
  for (const auto& b : c.GetBuffList())
    if (b && b->buffSubType == sub && b->isNewBuff()) return true;
  return false;
}

bool IsBoss(const CharacterEntity& c) {
  // A character without entity data or a config row counts as no boss.
  auto row = c.entityData ? c.entityData->config() : nullptr;
  return row && row->isBoss;
}

}  // namespace

// Only the first character hit is examined. The two entries are tested separately, so one hit can
// set off both, and an entry whose debuff is absent keeps its readiness.
void HitDamage(const Targets& hit) {
  CharacterEntity* target = First(hit);
  CharacterEntity* player = Player();
  if (!target || !player) return;
  if (auto h = Ready(5008); h && HasRunningBuff(*target, 3)) {
    // The inner cast drops the fraction: 7.9 restores 7.
    player->HealMP(static_cast<float>(static_cast<int>(h->paraA())));
    Cooldown(*h);
  }
  if (auto h = Ready(5010); h && HasRunningBuff(*target, 4)) {
    // The cooldown starts before the strike, so if that hit led back here the entry would already
    // be waiting.
    Cooldown(*h);
    Sound("强力弓箭发射", 1);
    Spawn("SEF_Pursuit_Hit", *target, true);
    Hit(*target, Strike(*h), DamageType::Melee, {});
    Shake(1.5f);
  }
}

// Each entry is checked on its own, so one hit can bring several answers. The area answers start
// their cooldown once, after the loop, even when no enemy is near.
void BeHit() {
  CharacterEntity* player = Player();
  if (!player) return;
  if (auto h = Ready(5031)) {
    for (CharacterEntity* c : NearbyEnemies(*player))
      if (auto b = Buff(*c, 500031)) {
        // The duration is the base B value, while the amount in the text includes the attributes'
        // raise.
        Last(*b, Base(*h, 1));
        Text(*b, NumberText("HP(-", h->paraA(), ")"));
        Spawn("SEF_Blood_Prison", *c, true);
      }
    Sound("血液迸发音", 3);
    Cooldown(*h);
  }
  if (auto h = Ready(5032)) {
    for (CharacterEntity* c : NearbyEnemies(*player))
      if (auto b = Buff(*c, 500032)) {
        Last(*b, Base(*h, 1));
        // The parameter is a fraction: 0.25 is written as 25 before the "%".
        Text(*b, NumberText("DMG(-", h->paraA() * 100, "%)"));
      }
    Spawn("SEF_Swamp", *player, true);
    Cooldown(*h);
    Sound("法阵展开", 1);
  }
  if (auto h = Ready(5033)) {
    for (CharacterEntity* c : NearbyEnemies(*player))
      if (auto b = Buff(*c, 500033)) {
        b->duration = Base(*h, 1);
        // Bosses take three tenths of the share: 0.5 gives 50 for others and 15 for a boss.
        const float v = h->paraA() * 100 * (IsBoss(*c) ? 0.3f : 1.0f);
        Text(*b, NumberText("HP(-", v, "%)"));
        b->UpDuration();
      }
    Spawn("SEF_Purgatory", *player, true);
    Sound("火焰爆发", 1);
    Cooldown(*h);
  }
  if (auto h = Ready(5034)) {
    // Here slot A is the duration, and the buff's text is left alone.
    for (CharacterEntity* c : NearbyEnemies(*player))
      if (auto b = Buff(*c, 1003)) Last(*b, Base(*h, 0));
    Spawn("SEF_Shock", *player, true);
    Cooldown(*h);
    Shake(2);
    Sound("浮空旋转", 1);
  }
  // The limit itself counts: with C at 0.3, health at 0.3 triggers and 0.31 does not. Above it the
  // entry stays ready for a later hit.
  if (auto h = Ready(5036); h && !player->isDeath && player->hpPct() <= h->paraC()) {
    Sound("治愈魔法", 1.5f);
    Sound("法阵展开", 0.5f);
    Spawn("SEF_Guard", *player, false);
    if (auto b = Buff(*player, 500036)) {
      // Slot A gives the duration without the raise and slot B the healing with it. UpDuration
      // follows once both are set.
      b->duration = Base(*h, 0);
      Text(*b, NumberText("HP(", h->paraB() * 100, "%)"));
      b->UpDuration();
    }
    Cooldown(*h);
  }
}

}  // namespace treasure_effects
