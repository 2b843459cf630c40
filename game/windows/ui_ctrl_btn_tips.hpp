#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/input/key_code.hpp"

namespace eng {
class SceneObject;
}

/// A key-hint label: the label on its object (or its first child's) names the key or pad button
/// of a binding, following the device in use while enabled (GameInput::AddUpTipKey). With
/// `isAutoInit` it takes the binding of `keyType` when created; else `init` gives the codes.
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

  /// Shows `keyCodes`: one code as it stands, a binding (keyboard, "xbox" pad, other pad) by
  /// the device in use; in the settings window always the keyboard's.
  void init(const std::vector<eng::KeyCode>& keyCodes, bool isSetingTips);
  /// Relabels for the device in use.
  void UpKey();
  /// The binding `type` stands for.
  static std::vector<eng::KeyCode> KeysOf(KeyType type);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  /// The codes are read from `keyType`'s binding at every relabel, so a rebinding shows.
  bool followsBinding_ = false;
};
