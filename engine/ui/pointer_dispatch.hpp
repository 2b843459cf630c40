#pragma once

namespace eng {

/// Engine internals of UiSystem::DispatchPointerEvents: one record per finger (the mouse's
/// primary button arrives as a finger), one for the mouse's hover and one each for its right and
/// middle buttons, each holding Refs to what it pressed, hovers and drags. The rules are on
/// UiPointerListener.
class PointerDispatch {
 public:
  static void Run();
  /// Forgets every record without sending anything (tests, backend changes).
  static void Reset();
};

}  // namespace eng
