/*
 * Runs the MyMathf helpers on small inputs whose results were worked out by hand, covering a sort
 * that carries parallel lists along, angles in degrees, rounding to a multiple, look rotations and
 * float lists turned into vectors. Tables hold the inputs next to the expected results, and a loop
 * feeds them through the function. The sort works in place, so its tests pass local lists and then
 * inspect them. Where bad input has to be reported, a log capture is created before the call and
 * searched afterwards.
 */
#include "game/framework/my_mathf.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace {

using Letters = std::vector<std::string>;

// Defaults let a row name just what matters to it: leaving out isReverse means ascending order,
// and leaving out the lists means empty ones.
struct SortCase {
  std::vector<float> keys{};
  Letters items{};
  bool isReverse = false;
  std::vector<float> sortedKeys{};
  Letters sortedItems{};
};

TEST(MyMathfShellSort, SortsKeysAndMovesTheParallelList) {
  // The four-key row traced: gap 2 swaps positions 0 and 2, then 1 and 3, giving keys 1,0,2,1 with
  // items C,D,A,B. The last pass, over neighbours, gives 0,1,1,2 with D,C,B,A.
  const SortCase cases[] = {
      {.keys = {3, 1, 2}, .items = {"c", "a", "b"}, .sortedKeys = {1, 2, 3}, .sortedItems = {"a", "b", "c"}},
      {.keys = {3, 1, 2},
       .items = {"c", "a", "b"},
       .isReverse = true,
       .sortedKeys = {3, 2, 1},
       .sortedItems = {"c", "b", "a"}},
      {.isReverse = true},  // empty lists
      {.keys = {5}, .items = {"x"}, .isReverse = true, .sortedKeys = {5}, .sortedItems = {"x"}},
      {.keys = {2, 2}, .items = {"p", "q"}, .sortedKeys = {2, 2}, .sortedItems = {"p", "q"}},
      // Equal keys end as these exact passes leave them (gap 2 puts "C" ahead of "B"), not as a
      // stable sort would.
      {.keys = {2, 1, 1, 0},
       .items = {"A", "B", "C", "D"},
       .sortedKeys = {0, 1, 1, 2},
       .sortedItems = {"D", "C", "B", "A"}},
      {.keys = {-1.5f, 7, 0, -3, 7},
       .items = {"a", "b", "c", "d", "e"},
       .sortedKeys = {-3, -1.5f, 0, 7, 7},
       .sortedItems = {"d", "a", "c", "b", "e"}},
  };
  for (const auto& c : cases) {
    // The sort changes its arguments, so each round works on copies of the const row.
    std::vector<float> keys = c.keys;
    Letters items = c.items;
    MyMathf::ShellSortCorrect(keys, items, c.isReverse);
    EXPECT_EQ(keys, c.sortedKeys);
    EXPECT_EQ(items, c.sortedItems);
  }
}

TEST(MyMathfShellSort, MovesTwoListsInStepAndAllowsTheSecondToBeMissing) {
  std::vector<float> keys{0.5f, -2, 9, 1};
  std::vector<int> ids{10, 20, 30, 40};
  std::vector<bool> flags{true, false, true, false};
  // Descending order takes the old positions 2, 3, 0, 1, which is why the ids come out as 30, 40,
  // 10, 20.
  MyMathf::ShellSortCorrect(keys, ids, &flags, true);
  EXPECT_EQ(keys, (std::vector<float>{9, 1, 0.5f, -2}));
  EXPECT_EQ(ids, (std::vector<int>{30, 40, 10, 20}));
  EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false}));

  std::vector<float> keys2{2, 1};
  Letters items{"b", "a"};
  // The cast gives the null pointer an element type, which a bare nullptr could not supply to a
  // template parameter.
  MyMathf::ShellSortCorrect(keys2, items, static_cast<std::vector<int>*>(nullptr), false);
  EXPECT_EQ(items, (Letters{"a", "b"}));
}

TEST(MyMathfShellSort, IntegerKeysKeepEveryPairTogether) {
  std::vector<int> keys;
  std::vector<float> values;
  for (int i = 0; i < 97; ++i) {
    // Gives keys from -11 to 11, for example i = 1 gives 37 % 23 - 11 = 3. With 97 entries over 23
    // possible values, every key occurs at least four times.
    keys.push_back((i * 37) % 23 - 11);
    values.push_back(static_cast<float>(keys.back()) * 0.5f);
  }
  MyMathf::ShellSortCorrect(keys, values, false);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(keys[i - 1], keys[i]);
    }
    // The value is half its key, which a float holds exactly, so a pair can be checked without
    // knowing in which order equal keys ended.
    EXPECT_EQ(values[i], static_cast<float>(keys[i]) * 0.5f);
  }
}

// Three keys against two items: the lengths must be compared before the first swap, or the keys
// would already be out of step with the items.
TEST(MyMathfShellSort, ShortParallelListIsLoggedAndNothingMoves) {
  eng::LogCapture log;
  std::vector<float> keys{3, 1, 2};
  Letters items{"c", "a"};
  MyMathf::ShellSortCorrect(keys, items, true);
  EXPECT_EQ(keys, (std::vector<float>{3, 1, 2}));
  EXPECT_EQ(items, (Letters{"c", "a"}));
  EXPECT_TRUE(log.HasError("ShellSortCorrect"));
}

// A parallel list may be longer than the keys. These keys already stand in descending order, so
// the expected lists equal the input.
TEST(MyMathfShellSort, ExtraElementsPastTheKeysStayPut) {
  std::vector<float> keys{2, 1};
  Letters items{"b", "a", "tail"};
  MyMathf::ShellSortCorrect(keys, items, true);
  EXPECT_EQ(keys, (std::vector<float>{2, 1}));
  EXPECT_EQ(items, (Letters{"b", "a", "tail"}));
}

// plain is the signed angle in degrees, full the result when the last argument is true.
struct DirectionCase {
  eng::Vec3 target, self;
  float plain, full;
};

// The angle runs from self to target in the XY plane: {5, 8} seen from {5, 3} is straight up, 90.
// The last row differs in z by 11 and still gives 45. In the full form -135 becomes 225 and 0
// becomes 360.
TEST(MyMathf, GetDirectionB) {
  const DirectionCase cases[] = {
      {{0, -1, 0}, {0, 0, 0}, -90, 270}, {{1, 0, 0}, {0, 0, 0}, 0, 360},      {{-1, 0, 0}, {0, 0, 0}, 180, 180},
      {{5, 8, 0}, {5, 3, 0}, 90, 90},    {{-1, -1, 0}, {0, 0, 0}, -135, 225}, {{2, 2, 7}, {1, 1, -4}, 45, 45},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(MyMathf::GetDirectionB(c.target, c.self, false), c.plain, 1e-4f);
    EXPECT_NEAR(MyMathf::GetDirectionB(c.target, c.self, true), c.full, 1e-4f);
  }
}

// Values above 360 lose whole turns (725 gives 5), while zero and negative ones gain a single
// turn: 0 gives 360, -360 gives 0, and -500 gives -140. A caller can therefore still get a
// negative angle back.
TEST(MyMathf, Deg180To360) {
  const float cases[][2] = {{0, 360}, {-90, 270}, {90, 90},  {180, 180},   {360, 360},
                            {40, 40}, {725, 5},   {-360, 0}, {-500, -140}, {-0.5f, 359.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(MyMathf::Deg180To360(c[0]), c[1]) << c[0];
  // Values far out and non-finite ones return instead of looping.
  const float far = MyMathf::Deg180To360(1e30f);
  // Near 1e30 neighbouring floats lie much further apart than 360, so repeated subtraction would
  // leave the value unchanged.
  EXPECT_GT(far, 0.0f);
  EXPECT_LE(far, 360.0f);
  // NaN compares unequal even to itself, hence isnan rather than EXPECT_EQ.
  EXPECT_TRUE(std::isnan(MyMathf::Deg180To360(std::nanf(""))));
  EXPECT_EQ(MyMathf::Deg180To360(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

// The rows fit adding half to the quotient and cutting toward zero: 7.5 / 5 + 0.5 = 2 gives 10,
// and -8.5 / 5 + 0.5 = -1.2 gives -5. A step of zero gives 0 instead of a division.
TEST(MyMathf, GetMultipleOfFloats) {
  const float cases[][3] = {
      {7.5f, 5, 10}, {7.4f, 5, 5},       {12.5f, 5, 15},
      {0, 5, 0},     {2.4f, 0.5f, 2.5f}, {-8.5f, 5, -5},  // -1.7 multiples go toward zero
      {-2.4f, 5, 0}, {9, -5, 5},         {3, 0, 0},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(MyMathf::GetMultiple(c[0], c[1]), c[2]) << c[0] << " by " << c[1];
}

// The largest int must come back exactly; a float cannot hold 2147483647 and would round it up
// past the int range.
TEST(MyMathf, GetMultipleOfInts) {
  const int cases[][3] = {{35, 5, 35}, {37, 5, 35}, {38, 5, 40}, {-8, 5, -5}, {7, 0, 0}, {2147483647, 1, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(MyMathf::GetMultiple(c[0], c[1]), c[2]) << c[0] << " by " << c[1];
}

void ExpectNear(eng::Vec3 a, eng::Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// Forward points at the target; up is the world up made perpendicular to it, on both sides.
// A roll whose cosine is within 0.01 of 1 (about 8 degrees) is not made.
TEST(MyMathf, GetQuaternionLooksAtTheTargetKeepingUpUpright) {
  const struct {
    eng::Vec3 d;
    bool exact;
  } cases[] = {{{1, 0, 0}, true},   {{-1, 0, 0}, true},        {{1, 1, 0}, true},      {{-1, 1, 0}, true},
               {{-1, -1, 0}, true}, {{0.3f, -1, -0.2f}, true}, {{-3, 0.5f, -2}, true}, {{0, 0, 1}, true},
               {{0, -1, 4}, true},  {{1, 2, 3}, false}};
  // A self away from the origin makes the result depend on the difference of the two points, not
  // on the target alone.
  const eng::Vec3 self{2, -1, 0.5f};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.d.x) + "," + std::to_string(c.d.y) + "," + std::to_string(c.d.z);
    const eng::Quat q = MyMathf::GetQuaternion(self + c.d, self);
    const eng::Vec3 f = c.d.Normalized();
    ExpectNear(q * eng::Vec3{0, 0, 1}, f, what + " forward");
    // Takes from world up its part along f. For d = {1, 1, 0} that leaves {-0.5, 0.5, 0},
    // normalized to about {-0.707, 0.707, 0}. With f straight up nothing would be left to
    // normalize, so that direction is checked separately below.
    const eng::Vec3 wanted = (eng::Vec3{0, 1, 0} - f * f.y).Normalized();
    const eng::Vec3 up = q * eng::Vec3{0, 1, 0};
    if (c.exact)
      ExpectNear(up, wanted, what + " up");
    else
      EXPECT_GE(eng::Vec3::Dot(up, wanted), 0.99f - 1e-4f) << what;
  }
  // Straight up leaves no upright choice; the forward axis still points at the target.
  ExpectNear(MyMathf::GetQuaternion({0, 5, 0}, {0, 0, 0}) * eng::Vec3{0, 0, 1}, {0, 1, 0}, "straight up");
}

// No list gives zero, two numbers leave z at 0, and numbers after the third are ignored. A single
// number is an error that is logged and also gives zero.
TEST(MyMathf, Float2Vec3) {
  EXPECT_EQ(MyMathf::Float2Vec3(std::nullopt), eng::Vec3(0, 0, 0));
  EXPECT_EQ(MyMathf::Float2Vec3(std::vector<float>{1.5f, -2}), eng::Vec3(1.5f, -2, 0));
  EXPECT_EQ(MyMathf::Float2Vec3(std::vector<float>{1, 2, 3, 4}), eng::Vec3(1, 2, 3));
  eng::LogCapture log;
  EXPECT_EQ(MyMathf::Float2Vec3(std::vector<float>{7}), eng::Vec3(0, 0, 0));
  EXPECT_TRUE(log.HasError("Float2Vec3"));
}

}  // namespace
