#pragma once
#include <string>
#include <vector>

#include "engine/serial/dotnet_collections.hpp"

/// Attribute values of treasures by attribute id: one treasure's rolled set, the player's sums
/// or a preview. Held by shared pointer wherever it is saved; the sums are replaced by every
/// rebuild and every slot load, so nobody keeps a reference to them across either.
class TreasuresAttr {
 public:
  /// The attribute ids a new set holds, 0 to kCount - 1, each at 0.
  static constexpr int kCount = 30;

  /// One attribute for display: its name (text 1000 + id), id and value. Built on demand.
  struct DataBody {
    std::string name;
    int id = 0;
    float v = 0;
  };

  /// Attribute id → value; the saved form. Ids 0 to 29 come first, in order.
  eng::Dictionary<int, float> attrDic;

  TreasuresAttr();
  /// The value of attribute `i`; 0 when the set has no entry for it (nothing is added).
  float GetAttr(int i) const;
  /// Stores `v` under attribute `i` and returns `v`; an id the set lacks is added with `v`, and
  /// then 0 is returned.
  float SetAttr(int i, float v);
  /// Adds the right set into this one, id by id over this set's ids; returns this set.
  TreasuresAttr& operator+=(const TreasuresAttr& b);
  /// Subtracts the right set from this one, in place; returns this set.
  TreasuresAttr& operator-=(const TreasuresAttr& b);
  /// One record per attribute whose value is not 0, in id order.
  std::vector<DataBody> GetAttrDic() const;
  DataBody GetAttrBody(int id) const;
  /// "name:value\n" for every attribute that is not 0, in id order; "" when all are 0.
  std::string ToString() const;
  /// The values in id order, zeros included.
  std::vector<float> Values() const;
};
