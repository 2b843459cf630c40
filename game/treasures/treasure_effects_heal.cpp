// Effects of the player regaining health or MP: self-buffs, a gain of the other resource and
// cooldown cuts. Each entry starts its cooldown before anything that could raise it again.
#include <memory>

#include "game/combat/character_entity.hpp"
#include "game/treasures/hit_action_data.hpp"
#include "game/treasures/treasure_effects.hpp"
#include "game/treasures/treasures_manager.hpp"

namespace treasure_effects {

namespace {

void HealBuff(int id, int buff, const char* key, const char* sound, bool soundFirst) {
  auto h = Ready(id);
  if (!h) return;
  SelfBuff(buff, Base(*h, 1), NumberText(key, h->paraA() * 100, "%)"));
  if (soundFirst) {
    Sound(sound, 1.25f);
    Cooldown(*h);
  } else {
    Cooldown(*h);
    Sound(sound, 1.25f);
  }
}

void CutCooldown(int id, int index) {
  auto h = Ready(id);
  if (!h) return;
  TreasuresManager::DownSkillCD(index, h->paraA());
  Cooldown(*h);
  Sound("冲刺音", 1.25f);
}

}  // namespace

void HealHp() {
  CharacterEntity* player = Player();
  if (!player) return;
  HealBuff(5019, 500019, "ATK_DMG(", "泛用攻击力Buff音效", true);
  HealBuff(5020, 500020, "MGC_DMG(", "泛用防御力Buff音效", true);
  if (auto h = Ready(5021)) {
    Cooldown(*h);
    player->HealMP(static_cast<float>(static_cast<int>(h->paraA())));
    Sound("手里剑投掷", 1.25f);
  }
  CutCooldown(5022, 1);
  CutCooldown(5023, 1);
  CutCooldown(5024, 3);
}

void HealMp() {
  CharacterEntity* player = Player();
  if (!player) return;
  HealBuff(5025, 500025, "ATK_DMG(", "泛用攻击力Buff音效", false);
  HealBuff(5026, 500026, "MGC_DMG(", "泛用防御力Buff音效", false);
  if (auto h = Ready(5027)) {
    Cooldown(*h);
    player->Heal(static_cast<float>(static_cast<int>(h->paraA())));
    Sound("小恢复", 1.25f);
  }
  CutCooldown(5028, 1);
  CutCooldown(5029, 1);
  CutCooldown(5030, 3);
}

}  // namespace treasure_effects
