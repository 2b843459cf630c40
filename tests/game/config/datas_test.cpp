/*
 * Pins down the stat block: seven floats reachable by index, plus two damage floats and an
 * optional name that stay outside the indexed set. Index access, enumeration, the operators,
 * reading from JSON and the text form all cover the seven alone, and the tests check that the
 * other three members are left as they were. The index order is a contract that the helper below
 * and the text form both depend on.
 */
#include "game/config/datas.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/config/json_data.hpp"

namespace {

// The parameters follow index order 0 to 6, so Indexed(1, 2, 3, 4, 5, 6, 7) must give GetAttr(i)
// == i + 1. The damage floats and the name keep their defaults.
Datas Indexed(float atk, float mgc, float spd, float hpMax, float mpMax, float hp, float mp) {
  Datas d;
  d.atk = atk;
  d.mgc = mgc;
  d.spd = spd;
  d.hpMax = hpMax;
  d.mpMax = mpMax;
  d.hp = hp;
  d.mp = mp;
  return d;
}

TEST(Datas, ConstructorsSetEveryFloat) {
  Datas five(5);
  for (int i = 0; i < Datas::size; ++i) EXPECT_EQ(five.GetAttr(i), 5) << i;
  EXPECT_EQ(five.atkDMG, 5);
  EXPECT_EQ(five.mgcDMG, 5);
  EXPECT_EQ(five.name, std::optional<std::string>(""));
  Datas plain;
  EXPECT_EQ(plain.atk, 0);
  // The default constructor leaves the name unset, while the one-float constructor sets it to
  // empty text; the two states are distinct.
  EXPECT_FALSE(plain.name.has_value());
}

TEST(Datas, IndicesMapToTheirStats) {
  Datas d = Indexed(1, 2, 3, 4, 5, 6, 7);
  for (int i = 0; i < Datas::size; ++i) EXPECT_EQ(d.GetAttr(i), static_cast<float>(i + 1)) << i;
  EXPECT_EQ(d.GetAttr(7), 0);
  EXPECT_EQ(d.GetAttr(-1), 0);
  Datas before = d;
  EXPECT_EQ(d.SetAttr(9, 3), 0);
  EXPECT_EQ(d.SetAttr(-1, 3), 0);
  // ToString writes just the seven indexed stats, so equal texts show that no indexed stat was
  // changed by the out-of-range writes.
  EXPECT_EQ(d.ToString(), before.ToString());
  // The return value is 0 for a successful write too, so it cannot tell success from a bad index.
  EXPECT_EQ(d.SetAttr(3, 40), 0);
  EXPECT_EQ(d.hpMax, 40);
}

TEST(Datas, EnumerationIsASnapshot) {
  Datas d = Indexed(1, 2, 3, 4, 5, 6, 7);
  auto bodies = d.Enumerate();
  d.atk = 100;
  EXPECT_EQ(bodies[0].v, 1);
  for (int i = 0; i < Datas::size; ++i) EXPECT_EQ(bodies[static_cast<std::size_t>(i)].index, i);
}

TEST(Datas, OperatorsTouchOnlyIndexedStats) {
  Datas sum = Datas(5) + Datas(1);
  EXPECT_EQ(sum.atk, 6);
  EXPECT_EQ(sum.mp, 6);
  // The damage floats come from the left operand: 5 stays 5, where an added stat would be 5 + 1 =
  // 6.
  EXPECT_EQ(sum.atkDMG, 5);
  EXPECT_EQ(sum.mgcDMG, 5);
  EXPECT_EQ(sum.name, std::optional<std::string>(""));

  Datas product = Indexed(1, 2, 3, 4, 5, 6, 7) * Indexed(2, 2, 2, 2, 2, 2, 2);
  EXPECT_EQ(product.mp, 14);
  EXPECT_EQ(product.hpMax, 8);

  Datas scaled = Indexed(1, 2, 3, 4, 5, 6, 7) * 0.5f;
  EXPECT_EQ(scaled.mgc, 1);
  EXPECT_EQ(scaled.atkDMG, 0);

  Datas left(3);
  left.name = "kept";
  // An empty object reads as seven zeros, so using such a row as a factor wipes every indexed stat
  // instead of leaving it unchanged.
  Datas zeroed = left * Datas::SetJson(JsonData::Parse("{}").Value()).Value();
  for (int i = 0; i < Datas::size; ++i) EXPECT_EQ(zeroed.GetAttr(i), 0) << i;
  EXPECT_EQ(zeroed.atkDMG, 3);
  EXPECT_EQ(zeroed.mgcDMG, 3);
  EXPECT_EQ(zeroed.name, std::optional<std::string>("kept"));
}

TEST(Datas, SetJsonReadsEachStatWithDefaultZero) {
  auto row = JsonData::Parse(R"({"atk": 12.5, "mgc": "3", "hpMax": "", "mpMax": -2, "atkDMG": 9})").Value();
  auto d = Datas::SetJson(row);
  ASSERT_TRUE(d.Ok()) << d.Error().message;
  EXPECT_EQ(d.Value().atk, 12.5f);
  EXPECT_EQ(d.Value().mgc, 3);    // a numeric text reads as its number
  EXPECT_EQ(d.Value().hpMax, 0);  // the empty text is 0
  EXPECT_EQ(d.Value().mpMax, -2);
  EXPECT_EQ(d.Value().spd, 0);     // left out
  EXPECT_EQ(d.Value().atkDMG, 0);  // not read from the row
  EXPECT_FALSE(d.Value().name.has_value());
}

// A stat that is no number fails under its own column instead of reading as 0.
TEST(Datas, SetJsonRefusesAStatThatIsNoNumber) {
  struct Case {
    const char* row;
    const char* error;
  };
  // Each expected text starts with the column name, so a bad cell can be found in its table. 1e39
  // is a valid JSON double but lies above the float maximum of about 3.4e38, so it fails on range,
  // not on format.
  const Case cases[] = {
      {R"({"atk": 1, "spd": "fast"})", "column \"spd\": \"fast\" is not a number"},
      {R"({"hp": true})", "column \"hp\": \"True\" is not a number"},
      {R"({"mp": null})", "column \"mp\": the value is null"},
      {R"({"hpMax": [1]})", "column \"hpMax\""},
      {R"({"mpMax": 1e39})", "column \"mpMax\": \"1E+39\" is outside the float range"},
  };
  eng::LogCapture log;  // the array logs "Not numbers"
  for (const auto& c : cases) {
    auto d = Datas::SetJson(JsonData::Parse(c.row).Value());
    EXPECT_FALSE(d.Ok()) << c.row;
    EXPECT_NE(d.Error().message.find(c.error), std::string::npos) << c.row << ": " << d.Error().message;
  }
  EXPECT_EQ(Datas::SetJson(JsonData()).Error().kind, JsonErrorKind::NotObject);
}

TEST(Datas, ToStringWritesOneLinePerIndexedStat) {
  EXPECT_EQ(Datas(1).ToString(), ":1\n:1\n:1\n:1\n:1\n:1\n:1\n");
  // 1/3 is written with seven significant digits, and 1e8 switches to exponent form.
  EXPECT_EQ(Indexed(0.25f, 12.3f, 1.0f / 3.0f, 1e8f, -2, 0, 50).ToString(),
            ":0.25\n:12.3\n:0.3333333\n:1E+08\n:-2\n:0\n:50\n");
}

}  // namespace
