/*
 * Keeps attribute values in a dictionary filled with zeros for the fixed ids at construction, so
 * walking it meets those ids in order. Sums and differences go through the left set's entries, and
 * the display functions build on the list of non-zero entries.
 */
#include "game/treasures/treasures_attr.hpp"

#include "game/config/cfg_text.hpp"
#include "game/config/number_text.hpp"

TreasuresAttr::TreasuresAttr() {
  attrDic.Reserve(kCount);  // every treasure and every loaded one builds this: grow once
  for (int i = 0; i < kCount; ++i) attrDic.Add(i, 0.0f);
}

float TreasuresAttr::GetAttr(int i) const {
  const float* v = attrDic.Find(i);
  return v ? *v : 0.0f;
}

float TreasuresAttr::SetAttr(int i, float v) {
  if (float* at = attrDic.Find(i)) {
    *at = v;
    return v;
  }
  attrDic.Add(i, v);
  return 0;
}

// Both walk the left set's entries in order; the right set reads 0 for an id it lacks.
TreasuresAttr& TreasuresAttr::operator+=(const TreasuresAttr& b) {
  // An id found only in the right set is dropped, not added.
  for (auto& [id, v] : attrDic) v += b.GetAttr(id);
  return *this;
}

TreasuresAttr& TreasuresAttr::operator-=(const TreasuresAttr& b) {
  for (auto& [id, v] : attrDic) v -= b.GetAttr(id);
  return *this;
}

std::vector<TreasuresAttr::DataBody> TreasuresAttr::GetAttrDic() const {
  std::vector<DataBody> out;
  // Negative values are kept; only exact zeros are left out.
  for (const auto& [id, v] : attrDic)
    if (v != 0) out.push_back(GetAttrBody(id));
  return out;
}

TreasuresAttr::DataBody TreasuresAttr::GetAttrBody(int id) const {
  // The name is looked up on each call: id 3 reads text 1003.
  return {CFG_Text::GetText(1000 + id), id, GetAttr(id)};
}

std::string TreasuresAttr::ToString() const {
  std::string out;
  for (const DataBody& d : GetAttrDic()) out += d.name + ":" + FloatText(d.v) + "\n";
  return out;
}

std::vector<float> TreasuresAttr::Values() const {
  std::vector<float> out;
  out.reserve(attrDic.size());
  // For the fixed ids the position equals the id.
  for (const auto& [id, v] : attrDic) out.push_back(v);
  return out;
}
