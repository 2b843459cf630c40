// Ending the main loop on purpose: a request from game code, and the window's close going
// through the game's handler, which may end the loop at once or after its own work.
#include "engine/app/quit_request.hpp"

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/support/headless_world.hpp"

namespace {

// Counts frames and asks to quit at frame `quitAt` (a safety stop for a loop that would not end).
class FrameCounter : public eng::Component {
 public:
  int frames = 0;
  int quitAt = 1000;
  void OnFrame() override {
    if (++frames >= quitAt) eng::QuitRequest::Request();
  }
};

class QuitRequestTest : public testing_support::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    counter = eng::SceneObject::Create("Counter")->Add<FrameCounter>();
  }
  void TearDown() override {
    eng::QuitRequest::Reset();
    HeadlessWorld::TearDown();
  }
  FrameCounter* counter = nullptr;
};

TEST_F(QuitRequestTest, ARequestEndsTheLoopOnceItsFrameIsDone) {
  counter->quitAt = 3;
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(counter->frames, 3);
}

TEST_F(QuitRequestTest, TheCloseGoesToTheHandlerOnceAndWaitsForItsRequest) {
  struct Case {
    const char* what;
    bool hasHandler, endsAtOnce;
    int requestAt;  // the frame at which the handler's work is done
    int frames;     // frames run before the loop ends
  };
  const Case cases[] = {
      {"no handler", false, false, 1000, 0},
      {"a handler that ends it at once", true, true, 1000, 0},
      {"a handler whose save takes five frames", true, false, 5, 5},
      {"a handler that never finishes", true, false, 1000, eng::QuitRequest::kCloseGraceFrames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int asked = 0;
    if (c.hasHandler)
      eng::QuitRequest::onClose = [&] {
        ++asked;
        return c.endsAtOnce;
      };
    counter->frames = 0;
    counter->quitAt = c.requestAt;
    events.quit = true;
    log->Clear();
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(counter->frames, c.frames);
    EXPECT_EQ(asked, c.hasHandler ? 1 : 0);
    EXPECT_EQ(log->HasError("closing anyway"), c.requestAt == 1000 && c.hasHandler && !c.endsAtOnce);
    eng::QuitRequest::Reset();
  }
}

}  // namespace
