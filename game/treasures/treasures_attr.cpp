#include "game/treasures/treasures_attr.hpp"

TreasuresAttr::TreasuresAttr() {
  for (int i = 0; i < kCount; ++i) attrDic.Add(i, 0.0f);
}

float TreasuresAttr::GetAttr(int i) const {
  const float* v = attrDic.Find(i);
  return v ? *v : 0.0f;
}
