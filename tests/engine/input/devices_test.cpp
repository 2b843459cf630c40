// Device state across frames: edges last exactly one frame, held state lasts until released.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/axes.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"

namespace {

using eng::KeyCode;

// A backend that runs one scripted step per frame.
class StepBackend : public eng::InputBackend {
 public:
  // A null entry is a frame in which nothing happens.
  std::vector<std::function<void()>> frames;
  std::size_t next = 0;
  void Poll() override {
    // Past the end of the script the backend feeds nothing, so a test may update for longer than
    // its script runs.
    if (next < frames.size() && frames[next]) frames[next]();
    ++next;
  }
};

// Device state is static and shared by the whole test program, so it is reset on both sides of
// each test.
class Devices : public ::testing::Test {
 protected:
  void SetUp() override { eng::InputSystem::ResetForTests(); }
  void TearDown() override { eng::InputSystem::ResetForTests(); }
  StepBackend& Use(std::vector<std::function<void()>> frames) {
    auto b = std::make_unique<StepBackend>();
    b->frames = std::move(frames);
    // The input system takes ownership below. The reference is taken before the move and is good
    // only while this backend stays installed.
    StepBackend& ref = *b;
    eng::InputSystem::SetBackend(std::move(b));
    return ref;
  }
};

TEST_F(Devices, KeyEdgesAcrossFrames) {
  // What J and the whole keyboard report after a frame; only what is true is named.
  struct Expect {
    // The defaults are all false, so an empty row means that nothing at all is reported.
    bool down = false, held = false, up = false, anyDown = false, anyHeld = false;
  };
  struct Case {
    const char* name;
    std::vector<std::function<void()>> frames;
    std::vector<Expect> expect;  // after each frame
  };
  auto press = [] { eng::Keys::Press(KeyCode::J); };
  auto release = [] { eng::Keys::Release(KeyCode::J); };
  const Case cases[] = {
      {"press, hold, release",
       {press, nullptr, release, nullptr},
       {{.down = true, .held = true, .anyDown = true, .anyHeld = true},
        {.held = true, .anyHeld = true},
        {.up = true},
        {}}},
      {"press and release in one frame report both edges",
       {[] {
          eng::Keys::Press(KeyCode::J);
          // The key is up again when the frame ends, so it is not held, but both edges must still
          // show or a quick tap would be lost.
          eng::Keys::Release(KeyCode::J);
        },
        nullptr},
       {{.down = true, .up = true, .anyDown = true}, {}}},
      {"a repeated press is no new edge",
       {press, press, release},
       {{.down = true, .held = true, .anyDown = true, .anyHeld = true}, {.held = true, .anyHeld = true}, {.up = true}}},
      {"a release without a press is nothing", {release}, {{}}},
      {"release and press again in one frame: held, with both edges",
       {press,
        [] {
          // The order matters: the last event decides whether the key is held, while each of the
          // two leaves its own edge.
          eng::Keys::Release(KeyCode::J);
          eng::Keys::Press(KeyCode::J);
        }},
       {{.down = true, .held = true, .anyDown = true, .anyHeld = true},
        {.down = true, .held = true, .up = true, .anyDown = true, .anyHeld = true}}},
  };
  for (const Case& c : cases) {
    // One test body runs all the cases, so a key left held by one of them would spoil the next.
    eng::InputSystem::ResetForTests();
    Use(c.frames);
    for (std::size_t f = 0; f < c.expect.size(); ++f) {
      // One update runs one scripted step, and the row with the same index says what must hold
      // right after it.
      eng::InputSystem::Update();
      const Expect& e = c.expect[f];
      EXPECT_EQ(eng::Keys::IsDown(KeyCode::J), e.down) << c.name << ", frame " << f;
      EXPECT_EQ(eng::Keys::IsHeld(KeyCode::J), e.held) << c.name << ", frame " << f;
      EXPECT_EQ(eng::Keys::IsUp(KeyCode::J), e.up) << c.name << ", frame " << f;
      EXPECT_EQ(eng::Keys::AnyDown(), e.anyDown) << c.name << ", frame " << f;
      EXPECT_EQ(eng::Keys::AnyHeld(), e.anyHeld) << c.name << ", frame " << f;
    }
  }
}

TEST_F(Devices, ReleaseAllReportsUpsAndBackendChangeForgetsHeldKeys) {
  // A keyboard key and a pad button share one key set, so releasing everything must report both as
  // up.
  Use({[] {
         eng::Keys::Press(KeyCode::A);
         eng::Keys::Press(KeyCode::JoystickButton0);
       },
       [] { eng::Keys::ReleaseAll(); }});
  eng::InputSystem::Update();
  eng::InputSystem::Update();
  EXPECT_TRUE(eng::Keys::IsUp(KeyCode::A));
  EXPECT_TRUE(eng::Keys::IsUp(KeyCode::JoystickButton0));
  EXPECT_FALSE(eng::Keys::AnyHeld());

  Use({[] { eng::Keys::Press(KeyCode::A); }});
  eng::InputSystem::Update();
  EXPECT_TRUE(eng::Keys::IsHeld(KeyCode::A));
  // No update follows: changing the backend must drop the held key by itself.
  Use({});
  EXPECT_FALSE(eng::Keys::IsHeld(KeyCode::A));  // no key stays stuck from the old backend
}

// Finger 0 goes through began, stationary, moved and ended while finger 1 joins in the second
// frame and stays. The pointer is pressed along with finger 0, so its edges can be checked in the
// same frames.
TEST_F(Devices, TouchPhasesAndPointerEdges) {
  Use({[] {
         eng::Touches::Begin(0, {10, 20});
         eng::Pointer::MoveTo({10, 20});
         eng::Pointer::SetPrimary(true);
       },
       [] {
         eng::Touches::Begin(1, {300, 40});
       },
       [] {
         eng::Touches::Move(0, {15, 25});
       },
       [] {
         eng::Touches::End(0, {16, 26});
         eng::Pointer::SetPrimary(false);
       },
       nullptr});
  using P = eng::TouchPhase;
  eng::InputSystem::Update();
  // The lookups below return optionals that are read without a test, so a wrong count must stop
  // the test here.
  ASSERT_EQ(eng::Touches::Count(), 1);
  EXPECT_EQ(eng::Touches::Get(0)->phase, P::Began);
  EXPECT_TRUE(eng::Pointer::IsPressed());
  EXPECT_TRUE(eng::Pointer::IsHeld());

  eng::InputSystem::Update();
  ASSERT_EQ(eng::Touches::Count(), 2);
  // Find looks a touch up by its finger id, while Get takes its place in the list.
  EXPECT_EQ(eng::Touches::Find(0)->phase, P::Stationary);
  EXPECT_EQ(eng::Touches::Find(1)->phase, P::Began);
  // The button is still held, but the press edge lasted for the first frame only.
  EXPECT_FALSE(eng::Pointer::IsPressed());

  eng::InputSystem::Update();
  EXPECT_EQ(eng::Touches::Find(0)->phase, P::Moved);
  // The movement reported in this frame is already in the position, not held over for the next
  // one.
  EXPECT_FLOAT_EQ(eng::Touches::Find(0)->position.x, 15);

  eng::InputSystem::Update();
  EXPECT_EQ(eng::Touches::Count(), 2);  // a lifted finger stays for its last frame
  EXPECT_EQ(eng::Touches::Find(0)->phase, P::Ended);
  EXPECT_TRUE(eng::Pointer::IsReleased());
  EXPECT_FALSE(eng::Pointer::IsHeld());

  eng::InputSystem::Update();
  ASSERT_EQ(eng::Touches::Count(), 1);
  // With finger 0 gone, finger 1 moves up to place 0 but keeps its id.
  EXPECT_EQ(eng::Touches::Get(0)->fingerId, 1);
  // A place past the end or below zero gives no touch.
  EXPECT_EQ(eng::Touches::Get(1), std::nullopt);
  EXPECT_EQ(eng::Touches::Get(-1), std::nullopt);
  EXPECT_FALSE(eng::Pointer::IsReleased());
}

TEST_F(Devices, AxesClampAndPadSlots) {
  // Values are read back without an update. 3.0 is clamped to 1.0, a NaN reads as 0 rather than
  // spreading into later sums, and an unknown name reads as 0 too.
  eng::Axes::Set(eng::Axes::kHorizontal, 3.0f);
  eng::Axes::Set(eng::Axes::k6thAxis, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(eng::Axes::Get("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(eng::Axes::Get("6th Axis"), 0.0f);
  EXPECT_FLOAT_EQ(eng::Axes::Get("No Such Axis"), 0.0f);

  EXPECT_EQ(eng::Pads::Connect("Xbox Wireless Controller"), 0);
  EXPECT_EQ(eng::Pads::Connect("DualSense Wireless Controller"), 1);
  eng::Pads::Disconnect(0);
  // A disconnected pad leaves an empty name in its slot, so the pad in slot 1 keeps its number.
  EXPECT_EQ(eng::Pads::Names(), (std::vector<std::string>{"", "DualSense Wireless Controller"}));
  EXPECT_TRUE(eng::Pads::AnyConnected());
  eng::Pads::Disconnect(1);
  eng::Pads::Disconnect(7);                 // unknown slots are ignored
  EXPECT_FALSE(eng::Pads::AnyConnected());  // every name empty: no pad
  EXPECT_EQ(eng::Pads::Connect(""), 0);     // a nameless pad still takes a slot
  // An empty name marks a free slot, so a nameless pad is given a name that keeps its slot taken.
  EXPECT_EQ(eng::Pads::Names()[0], "Gamepad");

  struct Layout {
    const char* name;
    bool xbox;
  };
  // The match looks for the word anywhere in the name and ignores case, but a hyphen inside the
  // word breaks it.
  for (const Layout& l : {Layout{"Xbox 360 Controller", true}, Layout{"XBOX ONE pad", true}, Layout{"my xBoX", true},
                          Layout{"PS4 Controller", false}, Layout{"", false}, Layout{"X-Box", false}})
    EXPECT_EQ(eng::Pads::UsesXboxLayout(l.name), l.xbox) << l.name;
}

}  // namespace
