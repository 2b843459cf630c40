/*
 * Builds the stat block's operations on one mapping from index to field, SlotOf. Reading, writing,
 * enumeration and the arithmetic operators all go through it, so a change to its cases changes
 * them together. SetJson stands apart and fills the fields by column name.
 */
#include "game/config/datas.hpp"

#include <utility>

#include "game/config/json_data.hpp"
#include "game/config/number_text.hpp"

Datas::Datas(float i)
    : atk(i), atkDMG(i), mgc(i), mgcDMG(i), spd(i), hp(i), mp(i), hpMax(i), mpMax(i), name(std::string()) {}

// The field of stat index `i`, or null; shared by the const and non-const readers.
template <class Self>
auto Datas::SlotOf(Self& self, int i) -> decltype(&self.atk) {
  // The index order is not the declaration order: 3 is hpMax, while hp is 5.
  switch (i) {
    case 0: return &self.atk;
    case 1: return &self.mgc;
    case 2: return &self.spd;
    case 3: return &self.hpMax;
    case 4: return &self.mpMax;
    case 5: return &self.hp;
    case 6: return &self.mp;
    default: return nullptr;
  }
}

float Datas::GetAttr(int i) const {
  const float* slot = SlotOf(*this, i);
  return slot ? *slot : 0.0f;
}

float Datas::SetAttr(int i, float attr) {
  if (float* slot = SlotOf(*this, i)) *slot = attr;
  return 0;
}

std::array<Datas::DataBody, Datas::size> Datas::Enumerate() const {
  std::array<DataBody, size> out;
  for (int i = 0; i < size; ++i) out[static_cast<std::size_t>(i)] = DataBody(GetAttr(i), i);
  return out;
}

JsonResult<Datas> Datas::SetJson(const JsonData& json) {
  if (!json.IsObject()) return eng::Fail(JsonError{JsonErrorKind::NotObject, "the row is no object"});
  Datas d;
  // The order here decides which column an error names when several cells are wrong, as reading
  // stops at the first.
  const std::pair<const char*, float Datas::*> stats[] = {
      {"atk", &Datas::atk}, {"mgc", &Datas::mgc},     {"spd", &Datas::spd},    {"hp", &Datas::hp},
      {"mp", &Datas::mp},   {"hpMax", &Datas::hpMax}, {"mpMax", &Datas::mpMax}};
  for (const auto& [column, field] : stats) {
    auto cell = json.Member(column);
    if (!cell) continue;  // a stat the row leaves out is 0
    auto value = cell.Value().ToFloat(0);
    if (!value) {
      JsonError e = value.Error();
      e.message = "column \"" + std::string(column) + "\": " + e.message;
      return eng::Fail(std::move(e));
    }
    d.*field = value.Value();
  }
  return d;
}

std::string Datas::ToString() const {
  std::string out;
  for (const DataBody& body : Enumerate()) {
    out += ':';
    out += FloatText(body.v);
    out += '\n';
  }
  return out;
}

Datas operator+(const Datas& a, const Datas& b) {
  // Starting from a copy keeps a's bonuses and label: atk 10 with atkDMG 2, plus atk 5 with atkDMG
  // 3, gives atk 15 and atkDMG 2.
  Datas r = a;
  for (const auto& body : a.Enumerate()) r.SetAttr(body.index, body.v + b.GetAttr(body.index));
  return r;
}

Datas operator*(const Datas& a, const Datas& b) {
  // Swapping the operands gives the same indexed stats but the other block's bonuses and label.
  Datas r = a;
  for (const auto& body : a.Enumerate()) r.SetAttr(body.index, body.v * b.GetAttr(body.index));
  return r;
}

Datas operator*(const Datas& a, float p) {
  Datas r = a;
  // With p 1.5, atk 10 becomes 15, while atkDMG and mgcDMG are not scaled.
  for (const auto& body : a.Enumerate()) r.SetAttr(body.index, body.v * p);
  return r;
}
