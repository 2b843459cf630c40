#include "game/framework/game_input_bridge.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/input/axes.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/keys.hpp"
#include "game/framework/game_input.hpp"
#include "game/framework/system_seting_save_data.hpp"

using eng::KeyCode;

namespace {

enum class Phase { Down, Held };

// The codes the bridge has reported pressed and not yet released.
std::map<KeyCode, Phase>& Pressed() {
  static std::map<KeyCode, Phase> pressed;
  return pressed;
}

// The arrow keys press the move binding's entries, in its order (up, right, down, left), so
// they move the player and the menus the way the bound keys do.
constexpr std::array<KeyCode, 4> kArrows = {KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::DownArrow,
                                            KeyCode::LeftArrow};

// Whether the pad pushes toward entry `entry` of the move binding (up, right, down, left).
bool AxisPushes(int entry) {
  const float stickX = eng::Axes::Get(eng::Axes::kHorizontal);
  const float stickY = eng::Axes::Get(eng::Axes::kVertical);
  const float padX = eng::Axes::Get(eng::Axes::k6thAxis);
  const float padY = eng::Axes::Get(GameInput::isPS4Ctrl ? eng::Axes::kPs4_8thAxis : eng::Axes::k7thAxis);
  constexpr float p = GameInputBridge::kAxisPress;
  switch (entry) {
    case 0: return stickY > p || padY > p;
    case 1: return stickX > p || padX > p;
    case 2: return stickY < -p || padY < -p;
    case 3: return stickX < -p || padX < -p;
    default: return false;
  }
}

}  // namespace

void GameInputBridge::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::InputSystem::Install();  // the devices' hook first, so this one sees the frame's input
  eng::World::AddPhaseHook(eng::FramePhase::Input, [] { GameInputBridge::Update(); });
}

void GameInputBridge::Update() {
  const auto& settings = SystemSetingSaveData::body().inputSeting;
  using InputSeting = SystemSetingSaveData::InputSeting;

  // The codes bound now (read every frame: a rebinding counts at once), each once.
  // Kept from frame to frame (main thread only), so reading the bindings allocates nothing.
  static std::vector<KeyCode> codes;
  codes.clear();
  for (const InputSeting::Binding& b : InputSeting::Bindings())
    for (KeyCode code : settings.*b.field)
      if (code != KeyCode::None && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  std::array<bool, 4> pushed{}, arrowDown{};
  for (std::size_t entry = 0; entry < pushed.size(); ++entry) {
    arrowDown[entry] = eng::Keys::IsDown(kArrows[entry]);
    pushed[entry] = AxisPushes(static_cast<int>(entry)) || arrowDown[entry] || eng::Keys::IsHeld(kArrows[entry]);
  }

  auto& pressed = Pressed();
  for (KeyCode code : codes) {
    bool now = eng::Keys::IsHeld(code) || eng::Keys::IsDown(code);
    bool pressedNow = eng::Keys::IsDown(code);
    for (std::size_t entry = 0; entry < settings.moveKey.size() && entry < pushed.size(); ++entry) {
      if (settings.moveKey[entry] != code) continue;
      now = now || pushed[entry];
      pressedNow = pressedNow || arrowDown[entry];
    }
    auto it = pressed.find(code);
    if (!now) {
      if (it == pressed.end()) continue;
      GameInput::SetKeyUp(code, false);
      pressed.erase(it);
    } else if (it == pressed.end() || pressedNow) {
      // A new press, also one that follows a release within the same frame.
      GameInput::SetKeyDown(code);
      pressed[code] = Phase::Down;
    } else if (it->second == Phase::Down) {
      GameInput::SetKeyHold(code, false);
      it->second = Phase::Held;
    }
  }
  // A code unbound while pressed is released.
  for (auto it = pressed.begin(); it != pressed.end();) {
    if (std::find(codes.begin(), codes.end(), it->first) != codes.end()) {
      ++it;
      continue;
    }
    GameInput::SetKeyUp(it->first, false);
    it = pressed.erase(it);
  }
}

void GameInputBridge::ResetForTests() { Pressed().clear(); }
