/*
 * Checks, field by field, the rectangle that a table of window sizes maps to.
 */
#include "engine/core/play_area.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PlayArea, APortraitOrNearSquareWindowPlaysInACentredLandscapeBand) {
  struct Case {
    int w, h;
    eng::PlayArea area;
  };
  // 799x600 is just narrower than 4:3, so it gets a 16:9 band: 799 * 9 / 16 = 449.4 gives height
  // 449, and (600 - 449) / 2 = 75.5 gives y 75.
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},    {2400, 1080, {0, 0, 2400, 1080}},
      {800, 600, {0, 0, 800, 600}},      {1024, 768, {0, 0, 1024, 768}},
      {1080, 2400, {0, 896, 1080, 608}}, {1000, 1000, {0, 218, 1000, 563}},
      {799, 600, {0, 75, 799, 449}},     {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const eng::PlayArea a = eng::PlayArea::In(c.w, c.h);
    EXPECT_EQ(a.x, c.area.x) << c.w << "x" << c.h;
    EXPECT_EQ(a.y, c.area.y) << c.w << "x" << c.h;
    EXPECT_EQ(a.w, c.area.w) << c.w << "x" << c.h;
    EXPECT_EQ(a.h, c.area.h) << c.w << "x" << c.h;
  }
}

}  // namespace
