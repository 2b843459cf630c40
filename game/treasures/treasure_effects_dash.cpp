// The worn dash effects: self-buffs when a dash starts, gains and cooldown cuts when a dash has
// passed through enemies, and debuffs on each enemy it passes. No cooldowns, no rolls.
#include <memory>
#include <string>

#include "game/combat/battle_buff.hpp"
#include "game/combat/character_entity.hpp"
#include "game/treasures/treasure_effects.hpp"
#include "game/treasures/treasures_dash_data.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace treasure_effects {

namespace {

// A dash self-buff: duration dash A0, then the text with dash B+ × 100 when `key` is given.
void DashSelfBuff(int effect, int buff, const char* key) {
  auto d = DashEffect(effect);
  if (!d) return;
  const std::string text = key ? NumberText(key, DashPara(*d, 1, true) * 100, "%)") : std::string();
  SelfBuff(buff, DashPara(*d, 0, false), text);
}

int Whole(float v) { return static_cast<int>(v); }

}  // namespace

void Dash() {
  DashSelfBuff(10, 400010, "ATK_DMG(");
  DashSelfBuff(11, 400011, "MGC_DMG(");
}

void DashEnd() {
  CharacterEntity* player = Player();
  if (!player) return;
  if (auto d = DashEffect(5)) player->HealNP(static_cast<float>(Whole(DashPara(*d, 0, true))));
  if (auto d = DashEffect(6)) {
    player->Heal(static_cast<float>(Whole(DashPara(*d, 0, true))));
    Sound("小恢复", 1.25f);
  }
  if (auto d = DashEffect(7)) {
    player->HealMP(static_cast<float>(Whole(DashPara(*d, 0, true))));
    Sound("手里剑投掷", 1.25f);
  }
  DashSelfBuff(12, 400012, "ATK_DMG(");
  DashSelfBuff(13, 400013, "MGC_DMG(");
  DashSelfBuff(14, 400014, nullptr);
  DashSelfBuff(15, 400015, nullptr);
  if (auto d = DashEffect(16)) TreasuresManager::DownSkillCD(1, DashPara(*d, 0, true));
  if (auto d = DashEffect(17)) TreasuresManager::DownSkillCD(0, DashPara(*d, 0, true));
  if (auto d = DashEffect(18)) {
    TreasuresManager::DownSkillCD(0, DashPara(*d, 0, true));
    TreasuresManager::DownSkillCD(1, DashPara(*d, 0, true));
  }
}

void DashThrough(const Targets& hit) {
  if (auto d = DashEffect(1))
    for (CharacterEntity* c : hit)
      if (c)
        if (auto b = Buff(*c, 1003)) Last(*b, DashPara(*d, 0, false));
  struct Debuff {
    int effect, buff;
    const char* before;
    float scale;
    const char* after;
  };
  static constexpr Debuff kDebuffs[] = {
      {2, 1009, "HP(-", 1, ")"}, {3, 1004, "BEDMG(", 100, "%)"}, {4, 1010, "DMG(-", 100, "%)"}};
  for (const Debuff& r : kDebuffs) {
    auto d = DashEffect(r.effect);
    if (!d) continue;
    for (CharacterEntity* c : hit) {
      if (!c) continue;
      auto b = Buff(*c, r.buff);
      if (!b) continue;
      b->duration = DashPara(*d, 1, false);
      Text(*b, NumberText(r.before, DashPara(*d, 0, true) * r.scale, r.after));
      b->UpDuration();
    }
  }
}

}  // namespace treasure_effects
