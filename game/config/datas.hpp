#pragma once
#include <array>
#include <optional>
#include <string>

#include "game/config/json_result.hpp"

class JsonData;

/// The stat block of a character: seven indexed stats (0 atk, 1 mgc, 2 spd, 3 hpMax, 4 mpMax, 5 hp,
/// 6 mp) plus two damage bonuses and a label that no index reaches. A plain value type; the field
/// order is its saved form.
class Datas {
 public:
  /// One indexed stat as a (value, index) pair.
  struct DataBody {
    float v = 0;
    int index = 0;
    DataBody() = default;
    DataBody(float _v, int _index) : v(_v), index(_index) {}
  };

  /// Number of indexed stats.
  static constexpr int size = 7;

  float atk = 0;
  float atkDMG = 0;
  float mgc = 0;
  float mgcDMG = 0;
  float spd = 0;
  float hp = 0;
  float mp = 0;
  float hpMax = 0;
  float mpMax = 0;
  /// Label; no value by default, the empty text after `Datas(i)`.
  std::optional<std::string> name;

  /// All floats 0, no label.
  Datas() = default;
  /// All nine floats `i` and the empty label; `Datas(0)` is the zero block that resets stats.
  explicit Datas(float i);

  /// The stat of index `i`; 0 for any other index.
  float GetAttr(int i) const;
  /// Sets the stat of index `i`; other indices change nothing. Always returns 0.
  float SetAttr(int i, float attr);

  /// A snapshot of the seven indexed stats as (value, index) pairs, in index order; later changes
  /// to the block are not seen by it.
  std::array<DataBody, size> Enumerate() const;

  /// A block read from a table row: atk, mgc, spd, hp, mp, hpMax and mpMax each from the row's
  /// column of that name by `ToFloat(0)`, 0 when the row lacks it; the damage bonuses 0, no label.
  /// A stat that is no number fails, naming its column ("column \"spd\": ..."), as does a row
  /// that is no object: a wrong cell is reported, never read as 0.
  static JsonResult<Datas> SetJson(const JsonData& json);

  /// ":" + value text + "\n" for each indexed stat in index order.
  std::string ToString() const;

  /// A copy of `a` whose indexed stats are a's plus b's; atkDMG, mgcDMG and name stay a's.
  friend Datas operator+(const Datas& a, const Datas& b);
  /// A copy of `a` whose indexed stats are a's times b's.
  friend Datas operator*(const Datas& a, const Datas& b);
  /// A copy of `a` whose indexed stats are multiplied by `p`.
  friend Datas operator*(const Datas& a, float p);

 private:
  template <class Self>
  static auto SlotOf(Self& self, int i) -> decltype(&self.atk);
};
