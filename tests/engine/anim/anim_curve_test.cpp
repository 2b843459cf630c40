/*
 * Checks curve evaluation against values worked out by hand, then the reading of curves from JSON.
 * Both tests walk a table, and a failure prints the row's label or its JSON text. The JSON test
 * also checks that a refused read leaves the caller's curve as it was.
 */
#include "engine/anim/anim_curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::AnimCurve;
using eng::AnimKey;

struct CurveCase {
  const char* what;
  AnimCurve curve;
  float t;
  float expected;
};

TEST(AnimCurveTest, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Ease at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. The tangents row adds 0.125, from the
  // slope of 1 leaving the first key, to the 0.5 that the values alone give.
  const CurveCase cases[] = {
      {"no keys", AnimCurve(), 0.5f, 0},
      {"constant", AnimCurve::Constant(1), 0.3f, 1},
      {"linear midpoint", AnimCurve::Linear(0, 0, 1, 2), 0.5f, 1},
      {"linear quarter", AnimCurve::Linear(0, 0, 1, 2), 0.25f, 0.5f},
      {"ease midpoint", AnimCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease quarter", AnimCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"tangents", AnimCurve({{0, 0, 0, 1}, {1, 1, 0, 0}}), 0.5f, 0.625f},
      {"before the first key", AnimCurve::Linear(0.2f, 3, 1, 5), 0, 3},
      {"after the last key", AnimCurve::Linear(0, 0, 1, 2), 7, 2},
      {"NaN reads t = 0", AnimCurve::Linear(-1, -1, 1, 1), nan, 0},
      {"step holds the earlier value", AnimCurve({{0, 2, 0, inf}, {1, 5, 0, 0}}), 0.99f, 2},
      {"unsorted keys", AnimCurve({{1, 2, 2, 2}, {0, 0, 2, 2}}), 0.5f, 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}

TEST(AnimCurveTest, ReadsArrayAndObjectKeysAndRejectsBrokenOnes) {
  AnimCurve curve;
  ASSERT_TRUE(eng::ReadAnimCurve(eng::Json::parse(R"([[0, 0], {"time": 1, "value": 4, "inTangent": "step"}])"), curve));
  ASSERT_EQ(curve.keys().size(), 2u);
  EXPECT_TRUE(std::isinf(curve.keys()[1].inTangent));
  EXPECT_EQ(curve.Evaluate(0.5f), 0);  // a step into the second key

  const char* broken[] = {R"({"time": 0})", R"([[0]])", R"([[0, "x"]])", R"([[0, 1, 2]])", R"([{"value": 1}])"};
  for (const char* text : broken) {
    // Starts from a curve that is not the default, so a failed read that cleared or half filled it
    // would show.
    AnimCurve untouched = AnimCurve::Constant(9);
    EXPECT_FALSE(eng::ReadAnimCurve(eng::Json::parse(text), untouched)) << text;
    EXPECT_EQ(untouched, AnimCurve::Constant(9)) << text;
  }
}

}  // namespace
