// The SDL backend fed with events pushed into SDL's own queue (no window needed).
#include "engine/input/sdl/sdl_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/axes.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/platform/sdl/sdl_event_pump.hpp"

namespace {

using eng::KeyCode;

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    eng::InputSystem::ResetForTests();
    eng::Pointer::SetScreenSize(800, 600);
    eng::InputSystem::SetBackend(std::make_unique<eng::SdlInput>(pump));
  }
  void TearDown() override {
    eng::InputSystem::ResetForTests();
    SDL_Quit();
  }
  // One frame: SDL delivers its queue, then the Input phase.
  void Frame() {
    pump.Pump();
    eng::InputSystem::Update();
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    Push(e);
  }
  static void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    Push(e);
  }
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }

  eng::SdlEventPump pump;
};

TEST_F(SdlInputTest, KeysMapToTheSavedNumbering) {
  struct Case {
    SDL_Keycode sym;
    KeyCode code;
  };
  const Case cases[] = {
      {SDLK_j, KeyCode::J},           {SDLK_SPACE, KeyCode::Space},    {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_RETURN, KeyCode::Return}, {SDLK_0, KeyCode::Alpha0},       {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_UP, KeyCode::UpArrow},    {SDLK_F5, KeyCode::F5},          {SDLK_LGUI, KeyCode::LeftCommand},
      {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_LEFT, KeyCode::LeftArrow},
  };
  for (const Case& c : cases) {
    Key(SDL_KEYDOWN, c.sym);
    Frame();
    EXPECT_TRUE(eng::Keys::IsDown(c.code)) << eng::KeyCodeName(c.code);
    Key(SDL_KEYDOWN, c.sym, 1);  // key repeat
    Frame();
    EXPECT_FALSE(eng::Keys::IsDown(c.code)) << eng::KeyCodeName(c.code);
    EXPECT_TRUE(eng::Keys::IsHeld(c.code)) << eng::KeyCodeName(c.code);
    Key(SDL_KEYUP, c.sym);
    Frame();
    EXPECT_TRUE(eng::Keys::IsUp(c.code)) << eng::KeyCodeName(c.code);
  }
  Key(SDL_KEYDOWN, SDLK_VOLUMEUP);  // a key we do not list is ignored
  Frame();
  EXPECT_FALSE(eng::Keys::AnyDown());
}

TEST_F(SdlInputTest, TheMouseIsOneTouchAndFingersGetTheirOwnIds) {
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
  Frame();
  EXPECT_TRUE(eng::Keys::IsDown(KeyCode::Mouse0));
  EXPECT_TRUE(eng::Pointer::IsPressed());
  ASSERT_EQ(eng::Touches::Count(), 1);
  EXPECT_EQ(eng::Touches::Get(0)->fingerId, 0);
  EXPECT_FLOAT_EQ(eng::Touches::Get(0)->position.x, 40);

  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  // SDL's own copy of a touch as a mouse event moves the pointer but adds no second touch.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 150, SDL_TOUCH_MOUSEID);
  Frame();
  ASSERT_EQ(eng::Touches::Count(), 2);
  const auto finger = eng::Touches::Find(1);
  ASSERT_TRUE(finger);
  EXPECT_FLOAT_EQ(finger->position.x, 400);  // the screen's pixels
  EXPECT_FLOAT_EQ(finger->position.y, 150);

  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 41, 51);
  Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
  Frame();
  EXPECT_TRUE(eng::Keys::IsUp(KeyCode::Mouse0));
  EXPECT_TRUE(eng::Pointer::IsReleased());
  EXPECT_EQ(eng::Touches::Find(0)->phase, eng::TouchPhase::Ended);
  EXPECT_EQ(eng::Touches::Find(1)->phase, eng::TouchPhase::Ended);
  Frame();
  EXPECT_EQ(eng::Touches::Count(), 0);
}

TEST_F(SdlInputTest, LostFocusReleasesEverything) {
  Key(SDL_KEYDOWN, SDLK_k);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  Frame();
  EXPECT_TRUE(eng::Keys::IsUp(KeyCode::K));
  EXPECT_FALSE(eng::Keys::AnyHeld());
  EXPECT_FALSE(eng::Pointer::IsHeld());
  EXPECT_EQ(eng::Touches::Find(0)->phase, eng::TouchPhase::Canceled);
}

// A virtual pad through SDL's game controller layer: buttons in the layout its name picks,
// stick and d-pad on the named axes, and its slot emptied when it goes away.
TEST_F(SdlInputTest, VirtualGamepadsUseTheLayoutOfTheirName) {
  struct Case {
    const char* name = "";
    bool xbox = false;
    bool beforeBackend = false;  // already connected when the backend starts
  };
  for (const Case& c :
       {Case{.name = "Xbox Test Pad", .xbox = true}, Case{.name = "Test Wireless Controller", .beforeBackend = true}}) {
    if (!c.beforeBackend) eng::InputSystem::SetBackend(std::make_unique<eng::SdlInput>(pump));
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.nhats = 1;
    desc.name = c.name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    if (c.beforeBackend) eng::InputSystem::SetBackend(std::make_unique<eng::SdlInput>(pump));
    for (int i = 0; i < 5 && !eng::Pads::AnyConnected(); ++i) Frame();
    if (!eng::Pads::AnyConnected()) GTEST_SKIP() << "SDL did not offer the virtual joystick as a game controller";
    EXPECT_EQ(eng::Pads::Names()[0], c.name);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL maps an "Xbox" name with its own default mapping, whose d-pad is the hat.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_UP);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 3000);  // inside the dead zone
    Frame();
    Frame();
    // A is the bottom button: button 0 on an Xbox pad, cross (button 1) on the others.
    EXPECT_TRUE(eng::Keys::IsHeld(c.xbox ? KeyCode::JoystickButton0 : KeyCode::JoystickButton1)) << c.name;
    EXPECT_FLOAT_EQ(eng::Axes::Get("Horizontal"), 1.0f) << c.name;
    EXPECT_FLOAT_EQ(eng::Axes::Get("Vertical"), 0.0f) << c.name;
    EXPECT_FLOAT_EQ(eng::Axes::Get("7th Axis"), 1.0f) << c.name;
    EXPECT_FLOAT_EQ(eng::Axes::Get("PS4_8th_Axis"), 1.0f) << c.name;

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    for (int i = 0; i < 5 && eng::Pads::AnyConnected(); ++i) Frame();
    EXPECT_FALSE(eng::Pads::AnyConnected()) << c.name;
    EXPECT_FALSE(eng::Keys::AnyHeld()) << c.name;  // its buttons were let go with it
    EXPECT_FLOAT_EQ(eng::Axes::Get("Horizontal"), 0.0f) << c.name;
  }
}

}  // namespace
