#pragma once
#include "game/config/char_tables.hpp"
#include "game/config/config_table.hpp"
#include "game/config/game_tables.hpp"
#include "game/config/treasure_tables.hpp"

/// One handle per configuration table. Handles hold no state: every handle of a row type shares
/// that type's document and row cache, and making them parses nothing.
struct Configs {
  static constexpr StubTable<CFGName::Achievement> achievement{};
  static constexpr ConfigTable<CFGName::Buffs> buffs{};
  static constexpr StubTable<CFGName::ConstConfig> constConfig{};
  static constexpr ConfigTable<CFGName::EndlessLevel> endlessLevel{};
  static constexpr StubTable<CFGName::Flags> flags{};
  static constexpr ConfigTable<CFGName::GameBalance> gameBalance{};
  static constexpr ConfigTable<CFGName::Hints> hints{};
  static constexpr ConfigTable<CFGName::InputSetings> inputSetings{};
  static constexpr ConfigTable<CFGName::Levels> levels{};
  static constexpr ConfigTable<CFGName::Scenes> scenes{};
  static constexpr ConfigTable<CFGName::Story> story{};
  static constexpr ConfigTable<CFGName::StoryText> storyText{};
  static constexpr ConfigTable<CFGName::TalentTree> talentTree{};
  static constexpr ConfigTable<CFGName::Text> text{};
  static constexpr StubTable<CFGName::Tiles> tiles{};
  static constexpr ConfigTable<CFGName::EnemyData> enemyData{};
  static constexpr ConfigTable<CFGName::MonsterAttr> monsterAttr{};
  static constexpr ConfigTable<CFGName::MonsterSkills> monsterSkills{};
  static constexpr ConfigTable<CFGName::PlayerData> playerData{};
  static constexpr ConfigTable<CFGName::Bullets> bullets{};
  static constexpr ConfigTable<CFGName::DashEffect> dashEffect{};
  static constexpr ConfigTable<CFGName::HitAction> hitAction{};
  static constexpr ConfigTable<CFGName::Treasures> treasures{};
  static constexpr ConfigTable<CFGName::TreasuresAttr> treasuresAttr{};
  static constexpr ConfigTable<CFGName::TreasuresAttrBase> treasuresAttrBase{};
  static constexpr ConfigTable<CFGName::TreasuresDash> treasuresDash{};
  static constexpr ConfigTable<CFGName::TreasuresPrice> treasuresPrice{};
  static constexpr ConfigTable<CFGName::TreasuresRate> treasuresRate{};
  static constexpr ConfigTable<CFGName::TreasuresSkill> treasuresSkill{};
  static constexpr ConfigTable<CFGName::Weapon> weapon{};

  /// Drops every parsed document and built row, so the next use reads the content again. For
  /// tests and tools that switch content roots; rows already handed out stay valid.
  static void Clear() { config_detail::ResetAll(); }
};
