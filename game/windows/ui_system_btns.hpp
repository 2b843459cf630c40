#pragma once
#include <string>

#include "engine/core/component.hpp"

/// The pause window's row of system buttons ("Reset", "Option", "Title", "Quit": the children
/// of its object from child 1 to the fifth from last). Thin until the system buttons are built:
/// a click logs once and does nothing else.
class UI_SystemBtns : public eng::Component {
 public:
  /// What the button named `keyName` would do; logs once.
  void OnDown(const std::string& keyName);

  /// Wires the buttons' clicks.
  void OnCreate() override;

  /// Allows the log line again (ResetGameState).
  static void ResetForTests() { logged_ = false; }

 private:
  static inline bool logged_ = false;
};
