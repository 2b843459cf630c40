/*
 * On F11, looks up the first living player and the first living non-player in the battle's entity
 * list and adds fixed buff ids to each. The player's attack and speed are formatted before and
 * after, so the text shows what the buffs changed.
 */
#include "game/devtools/buff_demo_keys.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/text_format.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/keys.hpp"
#include "game/combat/battle_manager.hpp"
#include "game/combat/character_entity.hpp"
#include "game/windows/ui_tips_text.hpp"

namespace {

constexpr int kPlayerBuffs[] = {13, 2106, 2105};       // sword soul, iron wall, haste
constexpr int kMonsterBuffs[] = {2103, 2101, 102001};  // poison, slow, mark

// Null when nobody living is left on that side, so callers must test the result.
CharacterEntity* First(bool player) {
  for (const auto& ref : BattleManager::entityList)
    if (CharacterEntity* c = ref.Get(); c && c->isPlayer() == player && !c->isDeath) return c;
  return nullptr;
}

std::string Stats(const CharacterEntity& c) {
  return "ATK " + eng::FormatFixed(c.atk(), 1) + ", SPD " + eng::FormatFixed(c.speed(), 1);
}

}  // namespace

void BuffDemoKeys::OnFrame() {
  if (eng::Keys::IsDown(eng::KeyCode::F11)) PutBuffs();
}

void BuffDemoKeys::PutBuffs() {
  CharacterEntity* player = First(true);
  CharacterEntity* monster = First(false);
  if (player) {
    // Taken before the loop below, which changes the values.
    const std::string before = Stats(*player);
    for (int id : kPlayerBuffs) player->AddBuff(id, true, player);
    const std::string text = "Buffs: " + before + " -> " + Stats(*player);
    eng::Log(text);
    if (UI_TipsText* tips = UI_TipsText::instance()) tips->Show(text, false, nullptr);
  }
  // The player may be null here and is still passed on.
  if (monster)
    for (int id : kMonsterBuffs) monster->AddBuff(id, true, player);
}
