/*
 * Turns SDL events into changes of the keys, pointer, touches, gamepads and axes. The pump's
 * listener only copies events into a shared queue; Poll takes the whole queue, handles it in
 * arrival order, and then writes the axes from the stick and d-pad state the pads were left in.
 * Buttons, touches and the pointer therefore change event by event, while axes are a snapshot
 * taken once per Poll. Pads already plugged in are opened on the first Poll, before the queue is
 * handled, so that waiting button events find their pad.
 */
#include "engine/input/sdl/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/play_area.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/pads.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/touches.hpp"
#include "engine/platform/sdl/sdl_event_pump.hpp"

namespace eng {
namespace {

// Sticks rest a little off centre; inside this they read 0, so a pad on the desk does not
// claim to be in use.
constexpr float kStickDeadZone = 0.2f;
// Triggers count as pressed past half way, and as released below a third.
constexpr Sint16 kTriggerPress = 16384;
// The gap between the two limits keeps a trigger resting near one of them from flickering. A pull
// to 16400 presses, easing to 16000 keeps it pressed, 10923 releases it, and going back to 12000
// does not press it again.
constexpr Sint16 kTriggerRelease = 10923;
// Events kept while nobody polls (a window without a running loop).
constexpr std::size_t kMaxQueued = 8192;

// Events arrive through the pump's listener, which may outlive the backend.
struct Queue {
  std::vector<SDL_Event> events;
  // Set to false by the destructor; the listener checks it before storing an event.
  bool alive = true;
};

// SDL uses the ASCII value as the code of keys that have a character, and those are cast straight
// to KeyCode, so that enum must keep the ASCII values. Other keys have large codes built from the
// scancode and need the table. A key with no counterpart gives None.
KeyCode FromSdlKey(SDL_Keycode sym) {
  if (sym > 0 && sym < 128) {
    const auto code = static_cast<KeyCode>(sym);
    return IsKnownKeyCode(code) ? code : KeyCode::None;
  }
  switch (sym) {
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F4: return KeyCode::F4;
    case SDLK_F5: return KeyCode::F5;
    case SDLK_F6: return KeyCode::F6;
    case SDLK_F7: return KeyCode::F7;
    case SDLK_F8: return KeyCode::F8;
    case SDLK_F9: return KeyCode::F9;
    case SDLK_F10: return KeyCode::F10;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LGUI: return KeyCode::LeftCommand;
    case SDLK_RGUI: return KeyCode::RightCommand;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_PAUSE: return KeyCode::Pause;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button 2 and the right one 3, while here right comes before middle, so
// the codes cannot be computed from the button number.
KeyCode FromMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    case SDL_BUTTON_X1: return KeyCode::Mouse3;
    case SDL_BUTTON_X2: return KeyCode::Mouse4;
    default: return KeyCode::None;
  }
}

// The gamepad button number (0 to 15) of an SDL controller button, or -1.
int ButtonNumber(SDL_GameControllerButton b, bool xbox) {
  if (xbox) {
    switch (b) {
      case SDL_CONTROLLER_BUTTON_A: return 0;
      case SDL_CONTROLLER_BUTTON_B: return 1;
      case SDL_CONTROLLER_BUTTON_X: return 2;
      case SDL_CONTROLLER_BUTTON_Y: return 3;
      case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
      case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
      case SDL_CONTROLLER_BUTTON_BACK: return 6;
      case SDL_CONTROLLER_BUTTON_START: return 7;
      case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
      case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
      case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
      default: return -1;
    }
  }
  // SDL names buttons by position (A is the bottom one), so cross is A and square is X.
  switch (b) {
    case SDL_CONTROLLER_BUTTON_X: return 0;
    case SDL_CONTROLLER_BUTTON_A: return 1;
    case SDL_CONTROLLER_BUTTON_B: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    // Numbers 6 and 7 are left out here because they belong to the triggers, which SDL reports as
    // axis motion, not as buttons.
    case SDL_CONTROLLER_BUTTON_BACK: return 8;
    case SDL_CONTROLLER_BUTTON_START: return 9;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 10;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 11;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 12;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: return 13;
    default: return -1;
  }
}

float StickValue(Sint16 raw) {
  // The raw range is -32768 to 32767, so the lowest value would give slightly less than -1 without
  // the clamp. A raw 6000 is about 0.18 and reads 0; a raw 8000 is about 0.24 and passes
  // unchanged, so the result jumps from 0 to about 0.2 at the edge of the dead zone.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

// One opened controller and its last known state. SDL reports changes only, so stick and d-pad
// values have to be kept between events for UpdateAxes.
struct Pad {
  SDL_GameController* controller = nullptr;
  // The slot in Pads, which is separate from the SDL instance id that keys the map.
  int slot = -1;
  bool xbox = false;
  float leftX = 0, leftY = 0;
  bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
  bool leftTrigger = false, rightTrigger = false;
  // Codes this pad holds down. Pads share the same codes, so a release must first check the held
  // sets of the others.
  std::set<KeyCode> held;
};

}  // namespace

struct SdlInput::Impl {
  // Shared with the listener, whose copy of the pointer keeps the queue valid after this object is
  // gone.
  std::shared_ptr<Queue> queue = std::make_shared<Queue>();
  bool controllersStarted = false;
  // SDL announces pads only to the first user of its controller subsystem, so the first poll
  // also opens those already there (the announcements that do come are then ignored).
  bool padsListed = false;
  // Keyed by SDL's instance id, which button, axis and removal events carry. An added event
  // carries a device index instead, and AddPad translates it.
  std::map<SDL_JoystickID, Pad> pads;
  // Our finger ids for SDL's (touch device, finger) pairs.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
  // Id of the touch made by the left mouse button, or -1 while there is none.
  int mouseFinger = -1;

  // Mouse events use window units, which differ from pixels on high-density screens. In a window
  // 800 units and 1600 pixels wide whose play area starts at pixel 100, x 400 becomes 400 * 1600 /
  // 800 - 100 = 700. The result is not clamped: a point left of the play area comes out negative.
  Vec2 WindowToPixels(Uint32 windowId, float x, float y) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {x, y};
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    // A window without a size would make the division below divide by zero.
    if (w <= 0 || h <= 0) return {x, y};
    const PlayArea a = PlayArea::In(pw, ph);
    return {x * static_cast<float>(pw) / static_cast<float>(w) - static_cast<float>(a.x),
            y * static_cast<float>(ph) / static_cast<float>(h) - static_cast<float>(a.y)};
  }

  // Pixels of the play area the game draws in, as the renderer reports its size.
  Vec2 FingerToPixels(Uint32 windowId, float nx, float ny) const {
    // SDL gives finger positions as fractions of the window, so they scale by the pixel size
    // directly: 0.5 of 1600 pixels with the play area at 100 gives 700. The pointer's screen size
    // stands in when the window cannot be found.
    int pw = Pointer::screenWidth(), ph = Pointer::screenHeight();
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSizeInPixels(window, &pw, &ph);
    const PlayArea a = PlayArea::In(pw, ph);
    return {nx * static_cast<float>(pw) - static_cast<float>(a.x),
            ny * static_cast<float>(ph) - static_cast<float>(a.y)};
  }

  // Picks the lowest id that neither the mouse nor a finger uses: with the mouse on 0 and fingers
  // on 1 and 3 it returns 2. An id is free again as soon as its touch ends, even within the same
  // Poll.
  int FreeFingerId() const {
    for (int id = 0;; ++id) {
      bool used = id == mouseFinger;
      for (const auto& [key, f] : fingers) used = used || f == id;
      if (!used) return id;
    }
  }

  void UpdateScreenSize(Uint32 windowId) {
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
      int pw = 0, ph = 0;
      SDL_GetWindowSizeInPixels(window, &pw, &ph);
      // The size reported is that of the play area, to match the origin that the position
      // conversions subtract.
      const PlayArea a = PlayArea::In(pw, ph);
      Pointer::SetScreenSize(a.w, a.h);
    }
  }

  void PadButton(Pad& pad, int number, bool down) {
    // Buttons without a number in the pad's layout end here.
    if (number < 0) return;
    const KeyCode code = GamepadButton(number);
    if (down) {
      pad.held.insert(code);
      Keys::Press(code);
      return;
    }
    // This has to come before the scan, which covers this pad as well; its own entry would
    // otherwise block the release.
    pad.held.erase(code);
    for (const auto& [id, other] : pads)
      if (other.held.count(code)) return;  // another pad still holds it
    Keys::Release(code);
  }

  void AddPad(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
      LogError(std::string("SdlInput: cannot open gamepad: ") + SDL_GetError());
      return;
    }
    // Device indices shift as pads come and go, while the instance id stays with the pad for as
    // long as it is connected.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (pads.count(id)) {
      SDL_GameControllerClose(gc);  // already ours; opening again only added a reference
      return;
    }
    const char* name = SDL_GameControllerName(gc);
    Pad pad;
    pad.controller = gc;
    pad.slot = Pads::Connect(name ? name : "");
    // The name is read back from Pads because Connect replaces an empty one. A pad without a name
    // is stored as "Gamepad", which has no "xbox" in it and so gets the PlayStation numbering.
    pad.xbox = Pads::UsesXboxLayout(Pads::Names()[static_cast<std::size_t>(pad.slot)]);
    pads.emplace(id, std::move(pad));
  }

  void RemovePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    // Taken out of the map first, so the scan below sees only the remaining pads. If two pads hold
    // button 0 and one is unplugged, the key stays down until the other lets go. The next
    // UpdateAxes no longer counts the removed pad's sticks either.
    Pad pad = std::move(it->second);
    pads.erase(it);
    for (KeyCode code : pad.held) {
      bool stillHeld = false;
      for (const auto& [other, p] : pads) stillHeld = stillHeld || p.held.count(code) != 0;
      if (!stillHeld) Keys::Release(code);
    }
    Pads::Disconnect(pad.slot);
    SDL_GameControllerClose(pad.controller);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
        // The system's auto-repeat sends more key-down events while a key is held; they are not
        // new presses.
        if (!e.key.repeat) Keys::Press(FromSdlKey(e.key.keysym.sym));
        break;
      case SDL_KEYUP: Keys::Release(FromSdlKey(e.key.keysym.sym)); break;
      case SDL_MOUSEMOTION: {
        const Vec2 p =
            WindowToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Pointer::MoveTo(p);
        // Motion that SDL derives from a finger moves the pointer but must not drag the touch that
        // belongs to the real mouse.
        if (mouseFinger >= 0 && e.motion.which != SDL_TOUCH_MOUSEID) Touches::Move(mouseFinger, p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vec2 p =
            WindowToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Keys gets the button before the checks below, so right and middle clicks count there
        // too, as does a finger that SDL reports as a left click.
        const KeyCode code = FromMouseButton(e.button.button);
        if (down)
          Keys::Press(code);
        else
          Keys::Release(code);
        if (e.button.button != SDL_BUTTON_LEFT) break;
        Pointer::MoveTo(p);
        Pointer::SetPrimary(down);
        // SDL also reports touches as mouse events; those already arrive as fingers.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // The tests on mouseFinger keep begin and end paired: a second down starts no second
        // touch, and an up that follows a focus loss finds -1 and ends nothing.
        if (down && mouseFinger < 0) {
          mouseFinger = FreeFingerId();
          Touches::Begin(mouseFinger, p);
        } else if (!down && mouseFinger >= 0) {
          Touches::End(mouseFinger, p);
          mouseFinger = -1;
        }
        break;
      }
      case SDL_FINGERDOWN: {
        const auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
        // A repeated down for a known finger keeps the id it already has.
        if (fingers.count(key)) break;
        const int id = FreeFingerId();
        fingers[key] = id;
        Touches::Begin(id, FingerToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION: {
        auto it = fingers.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it != fingers.end())
          Touches::Move(it->second, FingerToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        auto it = fingers.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it == fingers.end()) break;
        Touches::End(it->second, FingerToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
        fingers.erase(it);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: AddPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: RemovePad(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        auto it = pads.find(e.cbutton.which);
        // Events from a pad that was not opened, or was already removed, are dropped.
        if (it == pads.end()) break;
        Pad& pad = it->second;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
        switch (b) {
          // The d-pad makes no key codes. It only sets flags that UpdateAxes reads once the queue
          // is done, so its axes show where it stands after the last event.
          case SDL_CONTROLLER_BUTTON_DPAD_UP: pad.dpadUp = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad.dpadDown = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad.dpadLeft = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad.dpadRight = down; break;
          default: PadButton(pad, ButtonNumber(b, pad.xbox), down); break;
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        auto it = pads.find(e.caxis.which);
        if (it == pads.end()) break;
        Pad& pad = it->second;
        const Sint16 v = e.caxis.value;
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: pad.leftX = StickValue(v); break;
          case SDL_CONTROLLER_AXIS_LEFTY: pad.leftY = StickValue(v); break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            // Only the PlayStation numbering gives the triggers buttons (6 and 7).
            if (pad.xbox) break;
            const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
            bool& state = left ? pad.leftTrigger : pad.rightTrigger;
            const bool now = state ? v > kTriggerRelease : v >= kTriggerPress;
            // Trigger motion arrives as a stream of values; PadButton is called only when the
            // pressed state flips.
            if (now != state) {
              state = now;
              PadButton(pad, left ? 6 : 7, now);
            }
            break;
          }
          default: break;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        // The shown event supplies a size before the window is ever resized.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
          UpdateScreenSize(e.window.windowID);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Releases never arrive for keys held while the window loses focus.
          Keys::ReleaseAll();
          // ReleaseAll has already released these codes. Left in the sets, they would count as
          // held and could block the release of the same button on another pad.
          for (auto& [id, pad] : pads) pad.held.clear();
          Pointer::SetPrimary(false);
          if (mouseFinger >= 0) {
            // A window event carries no position, so the touch ends where the pointer last was,
            // and as Canceled so that it can be told from a real lift.
            Touches::End(mouseFinger, Pointer::position(), true);
            mouseFinger = -1;
          }
        }
        break;
      default: break;
    }
  }

  void UpdateAxes() {
    // With several pads, the one pushed furthest wins each axis.
    auto strongest = [&](auto value) {
      // Values of 0.3 and -0.8 give -0.8, sign included. On equal strength the pad earlier in the
      // map stays, and with no pads the result is 0, so an axis falls back to rest when the last
      // pad leaves.
      float best = 0;
      for (const auto& [id, pad] : pads) {
        const float v = value(pad);
        if (std::fabs(v) > std::fabs(best)) best = v;
      }
      return best;
    };
    // Opposite directions pressed together cancel out to 0.
    auto dpadX = [](const Pad& p) { return (p.dpadRight ? 1.0f : 0.0f) - (p.dpadLeft ? 1.0f : 0.0f); };
    auto dpadY = [](const Pad& p) { return (p.dpadUp ? 1.0f : 0.0f) - (p.dpadDown ? 1.0f : 0.0f); };
    Axes::Set(Axes::kHorizontal, strongest([](const Pad& p) { return p.leftX; }));
    // SDL's stick y grows downwards; the sign is flipped so that up is positive, as it is for
    // dpadY.
    Axes::Set(Axes::kVertical, strongest([](const Pad& p) { return -p.leftY; }));
    Axes::Set(Axes::k6thAxis, strongest(dpadX));
    Axes::Set(Axes::k7thAxis, strongest(dpadY));
    // The vertical d-pad value goes out under two axis names whatever the pad's layout, so a
    // reader of either name finds it.
    Axes::Set(Axes::kPs4_8thAxis, strongest(dpadY));
  }
};

SdlInput::SdlInput(SdlEventPump& pump) : impl_(std::make_unique<Impl>()) {
  // The listener captures the queue and not this object, so a call after destruction touches only
  // memory it still shares.
  std::shared_ptr<Queue> queue = impl_->queue;
  pump.AddListener([queue](const SDL_Event& e) {
    // When the queue is full, new events are dropped and the older ones kept.
    if (queue->alive && queue->events.size() < kMaxQueued) queue->events.push_back(e);
  });
  // A failure here costs only the gamepads. controllersStarted stays false, which makes Poll skip
  // the listing and the destructor skip the matching quit.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    impl_->controllersStarted = true;
  else
    LogError(std::string("SdlInput: no gamepads: ") + SDL_GetError());
}

SdlInput::~SdlInput() {
  impl_->queue->alive = false;
  impl_->queue->events.clear();
  // Controllers are closed while their subsystem is still running.
  for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad.controller);
  impl_->pads.clear();
  if (impl_->controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Poll() {
  if (!impl_->padsListed && impl_->controllersStarted) {
    impl_->padsListed = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) impl_->AddPad(i);
  }
  std::vector<SDL_Event> events;
  // The swap leaves an empty queue for the listener, so an event that arrives during handling
  // waits for the next Poll and does not grow the vector being walked.
  events.swap(impl_->queue->events);
  for (const SDL_Event& e : events) impl_->Handle(e);
  impl_->UpdateAxes();
}

}  // namespace eng
