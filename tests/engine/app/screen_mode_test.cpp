// Changing the window at run time through the screen: the null backend takes the size, a size
// the display cannot hold is cut to it (logged), a size of nothing is refused, and what follows
// the screen runs once per real change.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/input/pointer.hpp"
#include "engine/platform/event_pump.hpp"
#include "engine/render/null/null_renderer.hpp"
#include "engine/render/screen_mode.hpp"
#include "engine/ui/screen.hpp"

namespace {

struct Case {
  const char* what;
  eng::ScreenMode asked;
  bool accepted;
  int width, height;   // the screen afterwards
  const char* logged;  // "" for no line
};

TEST(ScreenModeTest, TheScreenFollowsTheSizeAskedForFittedToTheDisplay) {
  const Case cases[] = {
      {"a size that fits", {1600, 900, false}, true, 1600, 900, ""},
      {"wider and taller than the display",
       {4096, 2160, false},
       true,
       2560,
       1440,
       "screen: 4096x2160 does not fit the display 2560x1440; the window is 2560x1440"},
      {"one side too long", {1920, 1600, false}, true, 1920, 1440, "does not fit the display"},
      {"full screen takes the display", {1280, 720, true}, true, 2560, 1440, ""},
      {"no size", {0, 720, false}, false, 1280, 720, "screen: refused the window size 0x720"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::NullRenderer renderer(1280, 720);
    renderer.display = std::pair<int, int>(2560, 1440);
    eng::NullEventPump events;
    eng::AppOptions options;
    options.headless = true;
    eng::LogCapture log;
    int followed = 0;
    eng::Screen::onResized = [&followed] { ++followed; };
    {
      eng::App app(renderer, events, options);
      EXPECT_EQ(eng::Screen::SetResolution(c.asked.width, c.asked.height, c.asked.fullScreen), c.accepted);
      EXPECT_EQ(eng::Screen::width(), c.width);
      EXPECT_EQ(eng::Screen::height(), c.height);
      if (c.accepted) {
        EXPECT_EQ(eng::Pointer::screenWidth(), c.width) << "the pointer moves on the new screen";
      }
      EXPECT_EQ(followed, c.accepted ? 1 : 0) << "what follows the screen runs once per change";
      EXPECT_EQ(renderer.isFullScreen, c.accepted && c.asked.fullScreen);
      // The same size again changes nothing, so nothing follows.
      if (c.accepted) {
        EXPECT_TRUE(eng::Screen::SetResolution(c.asked.width, c.asked.height, c.asked.fullScreen));
        app.Frame(1.0f / 60);
        EXPECT_EQ(followed, 1);
      }
    }
    if (*c.logged) {
      EXPECT_TRUE(log.HasOrdinary(c.logged) || log.HasError(c.logged));
    } else {
      EXPECT_FALSE(log.HasOrdinary("screen:") || log.HasError("screen:"));
    }
    EXPECT_FALSE(eng::Screen::resolutionHandler) << "the app takes its handler away";
    eng::Screen::onResized = nullptr;
  }
}

}  // namespace
