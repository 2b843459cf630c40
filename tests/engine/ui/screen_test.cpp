#include "engine/ui/screen.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ScreenTest, SizeCentreAspectAndSafeArea) {
  eng::Screen::SetSize(2400, 1080);
  EXPECT_EQ(eng::Screen::centre(), (eng::Vec2{1200, 540}));
  EXPECT_FLOAT_EQ(eng::Screen::aspect(), 2400.0f / 1080.0f);
  EXPECT_EQ(eng::Screen::safeArea(), (eng::RectF{0, 0, 2400, 1080}));
  eng::Screen::SetSafeArea(eng::RectF{-10, 0, 2300, 2000});  // a notch on the right, held to the screen
  EXPECT_EQ(eng::Screen::safeArea(), (eng::RectF{0, 0, 2290, 1080}));
  eng::Screen::SetSafeArea(std::nullopt);
  eng::Screen::SetSize(-5, 0);  // a minimised window
  EXPECT_EQ(eng::Screen::width(), 0);
  EXPECT_EQ(eng::Screen::aspect(), 0);
}

}  // namespace
