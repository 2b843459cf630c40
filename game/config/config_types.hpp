#pragma once
#include <optional>
#include <string>
#include <vector>

namespace CFGName {

// Array columns: no value when the cell's first element is the empty text.
using IntArray = std::optional<std::vector<int>>;
using FloatArray = std::optional<std::vector<float>>;
using BoolArray = std::optional<std::vector<bool>>;
using TextArray = std::optional<std::vector<std::string>>;

/// Visits the parameter-slot block that several treasure tables end with, in its column order.
template <class V, class Row>
void VisitSlotBlock(V& v, Row& r) {
  v("typeA", r.typeA);
  v("typeB", r.typeB);
  v("typeC", r.typeC);
  v("typeD", r.typeD);
  v("paraA", r.paraA);
  v("paraB", r.paraB);
  v("paraC", r.paraC);
  v("paraD", r.paraD);
  v("upA", r.upA);
  v("upB", r.upB);
  v("upC", r.upC);
  v("upD", r.upD);
  v("maxA", r.maxA);
  v("maxB", r.maxB);
  v("maxC", r.maxC);
  v("maxD", r.maxD);
  v("checkA", r.checkA);
  v("checkB", r.checkB);
  v("checkC", r.checkC);
  v("checkD", r.checkD);
  v("showA", r.showA);
  v("showB", r.showB);
  v("showC", r.showC);
  v("showD", r.showD);
}

/// The fields of that block, for row structs to include.
struct SlotBlock {
  IntArray typeA, typeB, typeC, typeD;
  float paraA = 0, paraB = 0, paraC = 0, paraD = 0;
  float upA = 0, upB = 0, upC = 0, upD = 0;
  float maxA = 0, maxB = 0, maxC = 0, maxD = 0;
  int checkA = 0, checkB = 0, checkC = 0, checkD = 0;
  int showA = 0, showB = 0, showC = 0, showD = 0;
};

}  // namespace CFGName
