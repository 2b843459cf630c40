#pragma once
#include <string>
#include <vector>

/// A buff instance on a character. Thin until battle buffs are built: the fields the damage
/// pipeline reads (id, charges, the modifier entries KEY(VALUE) split by ";", the duration).
class BattleBuff {
 public:
  int id = 0;
  int exCount = 0;
  std::vector<std::string> datas;
  float time = 0;      // seconds left; -999 is permanent
  float duration = 0;  // seconds
  /// The first modifier entry, or "" when there is none.
  const std::string& FirstEntry() const {
    static const std::string none;
    return datas.empty() ? none : datas.front();
  }
};
