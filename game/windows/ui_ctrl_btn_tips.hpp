#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/input/key_code.hpp"

namespace eng {
class SceneObject;
}

/// A key-hint label for devices with keys. It hides its own object when created and shows
/// nothing; while enabled it listens for device changes (GameInput::AddUpTipKey), without
/// acting on them.
class UI_CtrlBtnTips : public eng::Component {
 public:
  /// The binding whose key the hint would name.
  enum class KeyType {
    acceptKey = 0,
    interactKey = 1,
    cancelKey = 2,
    mapKey = 3,
    upArrow = 4,
    nextArrow = 5,
    extractKey = 6,
    ninjutshKey = 7,
    mujutsuKey = 8,
    jump = 9,
    attack = 10,
    shot = 11,
    dash = 12,
    Esc = 13,
  };

  bool isAutoInit = true;
  float plusLX = 0;
  KeyType keyType = KeyType::acceptKey;
  /// The gamepad icon, and the key codes shown last.
  eng::Ref<eng::SceneObject> padIcon;
  std::vector<eng::KeyCode> lastKeys;
  /// Used in the settings window.
  bool isSetingTips = false;

  /// Do nothing.
  void init(const std::vector<eng::KeyCode>& keyCodes, bool isSetingTips);
  void UpKey() {}

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
};
