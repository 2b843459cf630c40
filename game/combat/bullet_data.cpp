/*
 * Computes a shuriken's damage rate, stock and recharge time on demand from its table row, rank
 * and attributes. The row is looked up again at each call, so only the launch speed and offset are
 * copies made at construction.
 */
#include "game/combat/bullet_data.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "game/combat/player_data.hpp"
#include "game/config/configs.hpp"
#include "game/framework/my_mathf.hpp"
#include "game/treasures/talent_tree_save_data.hpp"
#include "game/treasures/treasures_data.hpp"

namespace {
const TreasuresAttr& AttrOr(const TreasuresAttr* attrs) { return attrs ? *attrs : PlayerData::treasuresAttr(); }
}  // namespace

BulletData::BulletData(int _id, int _lv) : lv(_lv), id(_id) {
  if (auto row = data()) {
    shotSpd = row->shotSpd;
    bulletPos = MyMathf::Float2Vec3(row->bulletPos);
  } else {
    eng::LogError("Bullets: no row for shuriken " + std::to_string(_id));
  }
}

std::shared_ptr<const CFGName::Bullets> BulletData::data() const { return Configs::bullets.Item(id); }

float BulletData::pct() const {
  auto row = data();
  return row ? row->pct + row->upPct * static_cast<float>(lv) : 0.0f;
}

float BulletData::GetPct(const TreasuresAttr* attrs) const { return pct() * (1 + AttrOr(attrs).GetAttr(19)); }

int BulletData::capacity() const {
  auto row = data();
  const float stock = row ? static_cast<float>(row->capacity) + row->capacityUp * static_cast<float>(lv) : 0.0f;
  // Each part is made whole before adding, so fractions never combine: a talent of 2.6 and a stock
  // of 3.6 give 2 + 3 = 5.
  return eng::SaturatingInt(TalentTreeSaveData::GetTalentData(206, 0)) + eng::SaturatingInt(stock);
}

int BulletData::GetCapacity(const TreasuresAttr* attrs) const {
  auto row = data();
  const int attr = row && row->type == 1 ? 9 : 23;
  // With a capacity of 5 and an attribute of 0.5 this is 7.5, cut to 7.
  const int n = eng::SaturatingInt((1 + AttrOr(attrs).GetAttr(attr)) * static_cast<float>(capacity()));
  return std::max(n, 1);
}

float BulletData::chargeTime() const {
  auto row = data();
  return row ? row->chargeTime : 0.0f;
}

// A chargeTime of 2 with attribute 1 gives 1 / (2 × 0.5) = 1 second. A chargeTime of 0 passes
// through infinity and comes out as 0.
float BulletData::GetChargeTime(const TreasuresAttr* attrs) const {
  // Written as the rate it is: one shuriken per (1 / chargeTime) seconds, sped up by attribute 10.
  return 1 / ((1 + AttrOr(attrs).GetAttr(10)) * (1 / chargeTime()));
}

std::string BulletData::templateName() const {
  auto row = data();
  return row ? row->template_ : std::string();
}
